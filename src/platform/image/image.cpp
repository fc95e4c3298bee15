#include "platform/image/image.h"

#include <climits>
#include <cstdio>
#include <cstring>

#define STBI_MAX_DIMENSIONS 8192 // kMaxImageSide
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace platform {

namespace {

uint32_t Le16(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8;
}
uint32_t Le32(const uint8_t* p) {
    return Le16(p) | Le16(p + 2) << 16;
}

struct BmpHeader {
    uint32_t width = 0, height = 0;
    bool alpha = false; // a bit-field BMP whose header gives an alpha mask
};

// The file and info headers of a BMP the decoder takes, checked in full before anything is
// decoded: a known header size, one plane, a bit depth its compression allows (run-length data is
// not taken), sides within maxSide, and every row of pixels inside the file (a file cut short would
// otherwise decode with black rows).
bool ReadBmpHeader(const uint8_t* p, size_t size, uint32_t maxSide, BmpHeader& out) {
    constexpr size_t kFileHeader = 14;
    if (size < kFileHeader + 12 || p[0] != 'B' || p[1] != 'M') return false;
    const uint32_t pixelOffset = Le32(p + 10), infoSize = Le32(p + 14);
    int64_t width = 0, height = 0;
    uint32_t planes = 0, bits = 0, compression = 0;
    if (infoSize == 12) {
        width = Le16(p + 18);
        height = Le16(p + 20);
        planes = Le16(p + 22);
        bits = Le16(p + 24);
    } else if (infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 108 || infoSize == 124) {
        if (size < kFileHeader + infoSize) return false;
        width = static_cast<int32_t>(Le32(p + 18));
        height = static_cast<int32_t>(Le32(p + 22));
        planes = Le16(p + 26);
        bits = Le16(p + 28);
        compression = Le32(p + 30);
    } else {
        return false;
    }
    constexpr uint32_t kRgb = 0, kBitFields = 3;
    const bool depthTaken = compression == kRgb
                                ? bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32
                                : compression == kBitFields && infoSize != 12 && (bits == 16 || bits == 32);
    if (planes != 1 || !depthTaken) return false;
    const uint64_t rows = static_cast<uint64_t>(height < 0 ? -height : height);
    if (width < 1 || rows < 1 || static_cast<uint64_t>(width) > maxSide || rows > maxSide) return false;
    // Bit-field masks follow a 40-byte header; longer headers hold them, from 56 bytes the alpha one.
    const uint64_t masksEnd = kFileHeader + infoSize + (compression == kBitFields && infoSize == 40 ? 12 : 0);
    const uint64_t pitch = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    if (pixelOffset < masksEnd || uint64_t{pixelOffset} + pitch * rows > size) return false;
    out.width = static_cast<uint32_t>(width);
    out.height = static_cast<uint32_t>(rows);
    out.alpha = compression == kBitFields && infoSize >= 56 && Le32(p + 66) != 0;
    return true;
}

bool IsJpeg(const uint8_t* p, size_t size) {
    return size >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF;
}

// stb_image's decode into `out`, four channels, alpha kept only when `alpha`.
bool Decode(const uint8_t* bytes, size_t size, bool alpha, Image& out) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels, 4);
    if (pixels == nullptr) return false;
    out.width = static_cast<uint32_t>(width);
    out.height = static_cast<uint32_t>(height);
    out.hasAlpha = alpha;
    out.argb.resize(size_t{out.width} * out.height);
    for (size_t i = 0; i < out.argb.size(); ++i) {
        const stbi_uc* p = pixels + i * 4;
        const uint32_t a = alpha ? p[3] : 255u;
        out.argb[i] = a << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
    stbi_image_free(pixels);
    return true;
}

} // namespace

bool DecodeImage(const void* bytes, size_t size, Image& out, uint32_t maxSide) {
    out = Image{};
    if (bytes == nullptr || size == 0 || size > static_cast<size_t>(INT_MAX)) return false;
    const auto* p = static_cast<const uint8_t*>(bytes);
    if (IsJpeg(p, size)) {
        // The size comes from the header, before any pixel is allocated.
        int width = 0, height = 0, channels = 0;
        if (!stbi_info_from_memory(p, static_cast<int>(size), &width, &height, &channels)) return false;
        if (width < 1 || height < 1 || static_cast<uint32_t>(width) > maxSide ||
            static_cast<uint32_t>(height) > maxSide)
            return false;
        return Decode(p, size, false, out);
    }
    BmpHeader header;
    if (!ReadBmpHeader(p, size, maxSide, header)) return false;
    // A 32-bit BMP without an alpha mask is X8R8G8B8: its fourth byte is not alpha.
    return Decode(p, size, header.alpha, out);
}

bool DecodePng(const void* bytes, size_t size, Image& out) {
    out = Image{};
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes == nullptr || size < sizeof kSignature || size > static_cast<size_t>(INT_MAX) ||
        std::memcmp(bytes, kSignature, sizeof kSignature) != 0)
        return false;
    return Decode(static_cast<const uint8_t*>(bytes), size, true, out);
}

bool WritePng(const char* path, uint32_t width, uint32_t height, const std::vector<uint32_t>& argb) {
    if (path == nullptr || width == 0 || height == 0 || argb.size() < size_t{width} * height) return false;
    if (width > 65535 || height > 65535) return false;
    std::vector<unsigned char> rgb(size_t{width} * height * 3);
    for (size_t i = 0; i < size_t{width} * height; ++i) {
        rgb[i * 3 + 0] = static_cast<unsigned char>(argb[i] >> 16);
        rgb[i * 3 + 1] = static_cast<unsigned char>(argb[i] >> 8);
        rgb[i * 3 + 2] = static_cast<unsigned char>(argb[i]);
    }
    return stbi_write_png(path, static_cast<int>(width), static_cast<int>(height), 3, rgb.data(),
                          static_cast<int>(width * 3)) != 0;
}

} // namespace platform
