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

