#include "formats/save_stream.h"

#include <cmath>
#include <cstring>

void CSaveWriter::Bytes(const void* source, size_t size) {
    const auto* first = static_cast<const unsigned char*>(source);
    data.insert(data.end(), first, first + size);
}

void CSaveWriter::UInt32(uint32_t value) {
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    Bytes(bytes, sizeof(bytes));
}

void CSaveWriter::Int32(int32_t value) {
    UInt32(static_cast<uint32_t>(value));
}

void CSaveWriter::Float(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    UInt32(bits);
}

void CSaveWriter::Text(const char* text, size_t fieldSize) {
    if (fieldSize == 0) return;
    const size_t length = text == nullptr ? 0 : strnlen(text, fieldSize - 1);
    Bytes(text, length);
    data.insert(data.end(), fieldSize - length, 0);
}

bool CSaveReader::Bytes(void* target, size_t size) {
    if (failed || size > bytes.size() - position) {
        failed = true;
        return false;
    }
    if (size > 0) std::memcpy(target, bytes.data() + position, size);
    position += size;
    return true;
}

bool CSaveReader::Skip(size_t size) {
    if (failed || size > bytes.size() - position) {
        failed = true;
        return false;
    }
    position += size;
    return true;
}

bool CSaveReader::UInt32(uint32_t& value) {
    unsigned char raw[4];
    if (!Bytes(raw, sizeof(raw))) return false;
    value = static_cast<uint32_t>(raw[0]) | static_cast<uint32_t>(raw[1]) << 8 | static_cast<uint32_t>(raw[2]) << 16 |
            static_cast<uint32_t>(raw[3]) << 24;
    return true;
}

bool CSaveReader::Int32(int32_t& value) {
    uint32_t raw = 0;
    if (!UInt32(raw)) return false;
    value = static_cast<int32_t>(raw);
    return true;
}

bool CSaveReader::Int32InRange(int32_t& value, int32_t minimum, int32_t maximum) {
    if (!Int32(value)) return false;
    if (value < minimum || value > maximum) failed = true;
    return !failed;
}

bool CSaveReader::Float(float& value) {
    uint32_t raw = 0;
    if (!UInt32(raw)) return false;
    std::memcpy(&value, &raw, sizeof(value));
    if (!std::isfinite(value)) failed = true;
    return !failed;
}

bool CSaveReader::Text(char* target, size_t fieldSize) {
    if (failed || fieldSize == 0 || fieldSize > bytes.size() - position) {
        failed = true;
        return false;
    }
    const unsigned char* field = bytes.data() + position;
    if (std::memchr(field, 0, fieldSize) == nullptr) {
        failed = true;
        return false;
    }
    std::memcpy(target, field, fieldSize);
    position += fieldSize;
    return true;
}
