// Decoded pictures and the image files of the game: BMP and JPEG (through stb_image), DDS (our own
// reader in src/formats/dds.h) and PNG screenshots, which only tests and tools read back. An Image owns its pixels;
// decoding never reads past the bytes it is given and answers false for anything it cannot take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// 32-bit pixels as 0xAARRGGBB, top row first, width x height of them.
struct Image {
    uint32_t width = 0;
    uint32_t height = 0;
    bool hasAlpha = false; // false: every alpha is 255 and means nothing (BMP and JPEG without alpha)
    std::vector<uint32_t> argb;
};

// The largest side a picture may have (as the DDS reader's): 8192 x 8192 ARGB is 256 MB.
constexpr uint32_t kMaxImageSide = 8192;

// The picture formats of the game's textures: BMP and JPEG. false for anything else, a damaged
// file, a BMP whose header does not hold up (run-length BMPs included), or a picture with a side
// above maxSide, which is read from the header before anything is decoded. A BMP has alpha only
// when its header gives an alpha mask (a 32-bit BMP without one is X8R8G8B8).
bool DecodeImage(const void* bytes, size_t size, Image& out, uint32_t maxSide = kMaxImageSide);
// PNG, for reading back screenshots (tests and tools); alpha as stored.
bool DecodePng(const void* bytes, size_t size, Image& out);

// Writes the pixels as a PNG file (alpha dropped: a screenshot shows what the player sees).
// false when the file cannot be written or argb holds fewer than width x height pixels.
bool WritePng(const char* path, uint32_t width, uint32_t height, const std::vector<uint32_t>& argb);

} // namespace platform
