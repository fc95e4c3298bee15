#include "formats/line_reader.h"

namespace {
bool IsLineEnd(uint8_t c) {
    return c == '\n' || c == '\r';
}
} // namespace

size_t ScanLine(std::span<const uint8_t> bytes, size_t cursor, char* target, size_t maximumLength, size_t& stored) {
    stored = 0;
    if (maximumLength == 0) return cursor;
    if (cursor > bytes.size()) cursor = bytes.size();
    const size_t limit = maximumLength - 1;
    size_t length = 0;
    while (length < limit && cursor + length < bytes.size() && !IsLineEnd(bytes[cursor + length])) {
        target[length] = static_cast<char>(bytes[cursor + length]);
        ++length;
    }
    target[length] = '\0';
    stored = length;
    cursor += length;
    // A read that fills its limit leaves a following line end for the next read, as a stream
    // read of the same limit does; fixed-width field reads rely on it.
    if (length < limit && cursor < bytes.size()) {
        ++cursor;
        if (cursor < bytes.size() && IsLineEnd(bytes[cursor])) ++cursor;
    }
    return cursor;
}

size_t ByteLineReader::ReadLine(char* target, size_t maximumLength) {
    size_t stored = 0;
    cursor_ = ScanLine(bytes_, cursor_, target, maximumLength, stored);
    return stored;
}
