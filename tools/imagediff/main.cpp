// imagediff A.png B.png: compares two screenshots of the same size and prints how many pixels
// differ, the largest difference of one channel and where the differing pixels lie. Exit 0 when
// the pictures are the same, 1 when they differ, 2 when one cannot be read or the sizes differ.
#include "platform/image/image.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

bool ReadPng(const char* path, platform::Image& image) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return file.good() || file.eof() ? platform::DecodePng(bytes.data(), bytes.size(), image) : false;
}

int ChannelDifference(uint32_t a, uint32_t b, int shift) {
    return std::abs(static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: imagediff A.png B.png\n");
        return 2;
    }
    platform::Image a, b;
    if (!ReadPng(argv[1], a) || !ReadPng(argv[2], b)) {
        std::fprintf(stderr, "imagediff: cannot read %s\n", ReadPng(argv[1], a) ? argv[2] : argv[1]);
        return 2;
    }
    if (a.width != b.width || a.height != b.height) {
        std::fprintf(stderr, "imagediff: sizes differ: %ux%u and %ux%u\n", a.width, a.height, b.width, b.height);
        return 2;
    }
    size_t differing = 0;
    int largest = 0;
    uint32_t left = a.width, top = a.height, right = 0, bottom = 0;
    for (uint32_t y = 0; y < a.height; ++y)
        for (uint32_t x = 0; x < a.width; ++x) {
            const uint32_t pa = a.argb[size_t{y} * a.width + x], pb = b.argb[size_t{y} * b.width + x];
            if (pa == pb) continue;
            ++differing;
            for (int shift : {0, 8, 16})
                largest = std::max(largest, ChannelDifference(pa, pb, shift));
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    if (differing == 0) {
        std::printf("same: %ux%u\n", a.width, a.height);
        return 0;
    }
    std::printf("differ: %zu of %u pixels (%.3f %%), largest channel difference %d, within x %u..%u, y %u..%u\n",
                differing, a.width * a.height, 100.0 * static_cast<double>(differing) / (a.width * a.height), largest,
                left, right, top, bottom);
    return 1;
}
