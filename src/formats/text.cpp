#include "formats/text.h"

#include <cstring>

bool SameName(std::string_view a, std::string_view b) {
    return a == b;
}

size_t BoundedCopy(char* target, size_t capacity, std::string_view source) {
    if (capacity == 0) return 0;
    const size_t count = source.size() < capacity - 1 ? source.size() : capacity - 1;
    std::memcpy(target, source.data(), count);
    target[count] = '\0';
    return count;
}

void ToForwardSlashes(char* path) {
    for (; *path != '\0'; ++path)
        if (*path == '\\') *path = '/';
}

namespace {
// The conversions of a format, each as its flags, width, precision, length and conversion letter.
std::string_view NextConversion(std::string_view format, size_t& at) {
    while (at < format.size()) {
        if (format[at++] != '%') continue;
        const size_t start = at;
        while (at < format.size() &&
               std::string_view("-+ #0123456789.*hlLqjzt").find(format[at]) != std::string_view::npos)
            ++at;
        if (at < format.size()) ++at;
        return format.substr(start, at - start);
    }
    return {};
}
} // namespace

bool SameFormatSpecifiers(std::string_view a, std::string_view b) {
    size_t atA = 0, atB = 0;
    for (;;) {
        const std::string_view ca = NextConversion(a, atA);
        const std::string_view cb = NextConversion(b, atB);
        if (ca != cb) return false;
        if (ca.empty()) return true; // both formats have no conversion left
    }
}
