// Line reads over text data with the line-end rules of the objects archive, so that every
// description-file parser can be driven by the pack manager in the game and by plain bytes in
// tests, fuzzers and the generator's self-checks. Readers never read past the bytes they were given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// One source of lines. ReadLine stores at most maximumLength - 1 characters without the line end,
// always terminates the target (when maximumLength > 0) and returns how many it stored (a stored
// byte may be 0). Past the end it yields empty lines.
// Parsers stop at their own end markers; AtEnd lets a loop that waits for a marker also stop when
// a damaged file has none, instead of reading empty lines forever.
class LineReader {
public:
    virtual ~LineReader() = default;
    virtual size_t ReadLine(char* target, size_t maximumLength) = 0;
    // True when no character is left to read.
    virtual bool AtEnd() = 0;
};

// The line scan of an in-memory text: from `cursor`, up to maximumLength - 1 characters or the
// first CR or LF. A line end is consumed together with one directly following CR or LF (so CR LF
// is one line end, and so is a doubled LF). Without a line end within the limit the line is the
// next maximumLength - 1 characters and a line end right after them is left for the next read.
// Returns the new cursor and, in `stored`, how many characters it stored; never reads past `bytes`.
size_t ScanLine(std::span<const uint8_t> bytes, size_t cursor, char* target, size_t maximumLength, size_t& stored);

// A LineReader over bytes the caller keeps alive.
class ByteLineReader final : public LineReader {
public:
    explicit ByteLineReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    size_t ReadLine(char* target, size_t maximumLength) override;
    bool AtEnd() override { return cursor_ >= bytes_.size(); }
    size_t Cursor() const { return cursor_; }

private:
    std::span<const uint8_t> bytes_;
    size_t cursor_ = 0;
};
