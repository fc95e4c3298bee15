// Device::CreateTextureFromFileInMemory: the image loader of the device, kept apart from the
// backends because it only uses the device's public creation and lock calls.
#include "formats/dds.h"
#include "platform/gfx/device.h"
#include "platform/image/image.h"

#include <algorithm>
#include <cstring>

namespace gfx {

namespace {

Format FromDds(DdsFormat format) {
    switch (format) {
    case DdsFormat::A8R8G8B8:
        return FMT_A8R8G8B8;
    case DdsFormat::X8R8G8B8:
        return FMT_X8R8G8B8;
    case DdsFormat::R8G8B8:
        return FMT_R8G8B8;
    case DdsFormat::R5G6B5:
        return FMT_R5G6B5;
    case DdsFormat::X1R5G5B5:
        return FMT_X1R5G5B5;
    case DdsFormat::A1R5G5B5:
        return FMT_A1R5G5B5;
    case DdsFormat::A4R4G4B4:
        return FMT_A4R4G4B4;
    case DdsFormat::A8:
        return FMT_A8;
    case DdsFormat::L8:
        return FMT_L8;
    case DdsFormat::A8L8:
        return FMT_A8L8;
    case DdsFormat::V8U8:
        return FMT_V8U8;
    case DdsFormat::DXT1:
        return FMT_DXT1;
    case DdsFormat::DXT3:
        return FMT_DXT3;
    case DdsFormat::DXT5:
        return FMT_DXT5;
    default:
        return FMT_UNKNOWN;
    }
}

// Copies tightly packed rows into a locked level whatever its pitch.
bool FillLevel(Texture& texture, uint32_t level, const uint8_t* rows, size_t size) {
    const LockedRect locked = texture.LockRect(level, LOCK_NONE);
    if (locked.bits == nullptr) return false;
    const Surface* surface = texture.SurfaceLevel(level);
    const Format format = texture.GetFormat();
    const uint32_t rowBytes = FormatRowPitch(format, surface->Width());
    const uint32_t rowCount = IsCompressed(format) ? (surface->Height() + 3) / 4 : surface->Height();
    if (size_t{rowBytes} * rowCount > size) {
        texture.UnlockRect(level);
        return false;
    }
    for (uint32_t row = 0; row < rowCount; ++row) {
        std::memcpy(static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(locked.pitch) * row,
                    rows + size_t{rowBytes} * row, rowBytes);
    }
    texture.UnlockRect(level);
    return true;
}

std::unique_ptr<Texture> FromPixels(Device& device, uint32_t width, uint32_t height, bool alpha,
                                    const std::vector<uint32_t>& argb, uint32_t levels) {
    std::unique_ptr<Texture> texture =
        device.CreateTexture(width, height, levels, USAGE_NONE, alpha ? FMT_A8R8G8B8 : FMT_X8R8G8B8);
    if (texture == nullptr) return nullptr;
    // 0xAARRGGBB words are the bytes B G R A on this little-endian machine, the A8R8G8B8 layout.
    if (!FillLevel(*texture, 0, reinterpret_cast<const uint8_t*>(argb.data()), argb.size() * 4)) return nullptr;
    if (texture->LevelCount() > 1) texture->GenerateMipSubLevels();
    return texture;
}

} // namespace

std::unique_ptr<Texture> Device::CreateTextureFromFileInMemory(const void* bytes, size_t size, uint32_t mipLevels) {
    if (bytes == nullptr || size < 4) return nullptr;
    // Sizes are checked against the device from the header, before anything is decoded.
    const uint32_t maxSide = GetCaps().maxTextureSide;
    if (std::memcmp(bytes, "DDS ", 4) != 0) {
        platform::Image image;
        if (!platform::DecodeImage(bytes, size, image, maxSide)) return nullptr;
        return FromPixels(*this, image.width, image.height, image.hasAlpha, image.argb, mipLevels);
    }
    DdsImage dds;
    if (!ReadDds(bytes, size, dds, nullptr) || dds.width > maxSide || dds.height > maxSide) return nullptr;
    const Format format = FromDds(dds.format);
    if (format == FMT_UNKNOWN) return nullptr;
    const uint32_t full = MipChainLength(dds.width, dds.height);
    uint32_t levels = mipLevels == 0 ? full : std::min(mipLevels, full);
    const auto inFile = static_cast<uint32_t>(dds.levels.size());
    if (inFile < levels) {
        if (IsCompressed(format)) {
            // Missing levels of block data are made from the decoded top level.
            std::vector<uint32_t> argb(size_t{dds.width} * dds.height);
            DecodeDxt(dds.format, dds.data.data() + dds.levels[0].offset, dds.width, dds.height, argb.data());
            return FromPixels(*this, dds.width, dds.height, true, argb, levels);
        }
        if (format != FMT_A8R8G8B8 && format != FMT_X8R8G8B8) levels = inFile;
    }
    std::unique_ptr<Texture> texture = CreateTexture(dds.width, dds.height, levels, USAGE_NONE, format);
    if (texture == nullptr) return nullptr;
    const uint32_t copied = std::min(levels, inFile);
    for (uint32_t level = 0; level < copied; ++level) {
        const DdsLevel& l = dds.levels[level];
        if (!FillLevel(*texture, level, dds.data.data() + l.offset, l.size)) return nullptr;
    }
    if (copied < texture->LevelCount()) texture->GenerateMipSubLevels();
    return texture;
}

} // namespace gfx
