// Text helpers every subsystem uses on cp1251 byte strings: exact name comparison, bounded copies
// into fixed arrays, and path normalisation. Nothing here allocates.
#pragma once

#include <cstddef>
#include <string_view>

// 1 when both texts have the same length and the same bytes (case matters); every lookup of a
// resource or a name by text goes through it.
bool SameName(std::string_view a, std::string_view b);

// Copies at most capacity - 1 bytes of `source` into `target` and always terminates it (when
// capacity > 0). Returns the number of bytes copied. The one way texts enter fixed arrays.
size_t BoundedCopy(char* target, size_t capacity, std::string_view source);

template <size_t N> size_t BoundedCopy(char (&target)[N], std::string_view source) {
    return BoundedCopy(target, N, source);
}

// Replaces every backslash by a forward slash, in place.
void ToForwardSlashes(char* path);

// True when both printf formats hold the same conversions in the same order ("%d", "%s", "%%" ...),
// so that a translated format can stand in for the original with the same arguments.
bool SameFormatSpecifiers(std::string_view a, std::string_view b);
// The text of a fixed array up to its terminating zero, never past the array.
template <size_t N> std::string_view FixedText(const char (&text)[N]) {
    size_t length = 0;
    while (length < N && text[length] != '\0')
        ++length;
    return {text, length};
}
