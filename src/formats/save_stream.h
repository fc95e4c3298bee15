// The byte streams of a saved game: little-endian fields of fixed widths, written one by one (never
// a raw structure dump, so the layout does not depend on the compiler or on pointer sizes) and read
// back with every bound checked. A reader that runs short, or meets a value outside its range,
// fails for good: every later read also fails, so a loader checks `Ok()` once at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class CSaveWriter {
public:
    void Bytes(const void* data, size_t size);
    void Int32(int32_t value);
    void UInt32(uint32_t value);
    void Float(float value);
    // A text field of exactly `fieldSize` bytes: the text, a zero, then zero fill. Longer texts are
    // cut so the zero always fits.
    void Text(const char* text, size_t fieldSize);
    // A reference to another object: always four zero bytes, rebuilt after loading.
    void Reference() { UInt32(0); }

    const std::vector<unsigned char>& Data() const { return data; }
    size_t Size() const { return data.size(); }

private:
    std::vector<unsigned char> data;
};

class CSaveReader {
public:
    explicit CSaveReader(std::span<const unsigned char> bytes) : bytes(bytes) {}

    bool Bytes(void* target, size_t size);
    bool Skip(size_t size);
    bool Int32(int32_t& value);
    bool UInt32(uint32_t& value);
    // A value in [minimum, maximum]; anything else fails the reader.
    bool Int32InRange(int32_t& value, int32_t minimum, int32_t maximum);
    // Finite floats only: NaN and infinities fail the reader.
    bool Float(float& value);
    // A zero-terminated text inside a field of `fieldSize` bytes, copied into `target` (which holds
    // at least `fieldSize` bytes). A field without its zero fails the reader.
    bool Text(char* target, size_t fieldSize);
    // A reference field: four bytes, whatever they hold is ignored.
    bool Reference() { return Skip(4); }

    // Marks the stream as bad from outside (a field that parsed but makes no sense).
    void Fail() { failed = true; }
    bool Ok() const { return !failed; }
    size_t Remaining() const { return failed ? 0 : bytes.size() - position; }
    size_t Position() const { return position; }
    // True when every byte was read and nothing failed.
    bool Finished() const { return !failed && position == bytes.size(); }

private:
    std::span<const unsigned char> bytes;
    size_t position = 0;
    bool failed = false;
};
