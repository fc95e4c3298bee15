// FNV-1a, for signatures that tell whether something changed since the last frame and for hash
// tables. Not for anything stored: Mix takes a whole word per step, so values depend on how the
// caller splits its input.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

class FnvHash {
public:
    // One step for the whole value: quicker than its bytes one by one, and as good for telling
    // states apart.
    constexpr void Mix(uint64_t value) { hash_ = (hash_ ^ value) * kPrime; }
    void MixFloat(float value) { Mix(std::bit_cast<uint32_t>(value)); }
    void MixFloats(const float* values, size_t count) {
        for (size_t i = 0; i < count; ++i)
            MixFloat(values[i]);
    }
    // The standard byte-wise FNV-1a.
    void MixBytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i)
            Mix(bytes[i]);
    }
    constexpr uint64_t Value() const { return hash_; }

private:
    static constexpr uint64_t kOffsetBasis = 14695981039346656037ull;
    static constexpr uint64_t kPrime = 1099511628211ull;
    uint64_t hash_ = kOffsetBasis;
};
