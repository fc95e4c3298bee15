// Decoding the picture files of the game and writing screenshots, and textures made from file
// images (on the null device, whose textures keep their levels on the CPU).
#include "formats/dds.h"
#include "platform/gfx/device.h"
#include "platform/image/image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}

// A bottom-up 24-bit BMP of 0xRRGGBB texels given top row first.
std::vector<uint8_t> Bmp24(uint32_t width, uint32_t height, const std::vector<uint32_t>& rgb) {
    const uint32_t pitch = (width * 3 + 3) & ~3u;
    std::vector<uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    Put32(b, 54 + pitch * height);
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, width);
    Put32(b, height);
    Put16(b, 1);
    Put16(b, 24);
    for (int i = 0; i < 6; ++i)
        Put32(b, 0);
    for (uint32_t row = 0; row < height; ++row) {
        const uint32_t y = height - 1 - row;
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t c = rgb[y * width + x];
            b.push_back(static_cast<uint8_t>(c));
            b.push_back(static_cast<uint8_t>(c >> 8));
            b.push_back(static_cast<uint8_t>(c >> 16));
        }
        for (uint32_t pad = width * 3; pad < pitch; ++pad)
            b.push_back(0);
    }
    return b;
}

// A bottom-up 32-bit BMP of 0xAARRGGBB texels (top row first) with the given info header size and
// compression; bit-field masks R, G, B (and A from a 56-byte header on) are written where they go.
std::vector<uint8_t> Bmp32(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb, uint32_t infoSize,
                           uint32_t compression, uint32_t alphaMask) {
    const uint32_t masks = compression == 3 && infoSize == 40 ? 12 : 0;
    const uint32_t offset = 14 + infoSize + masks;
    std::vector<uint8_t> b = {'B', 'M'};
    Put32(b, offset + width * height * 4);
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, infoSize);
    Put32(b, width);
    Put32(b, height);
    Put16(b, 1);
    Put16(b, 32);
    Put32(b, compression);
    for (int i = 0; i < 5; ++i)
        Put32(b, 0);
    if (compression == 3) {
        Put32(b, 0x00ff0000);
        Put32(b, 0x0000ff00);
        Put32(b, 0x000000ff);
        if (infoSize >= 56) Put32(b, alphaMask);
    }
    b.resize(offset, 0);
    for (uint32_t row = 0; row < height; ++row)
        for (uint32_t x = 0; x < width; ++x)
            Put32(b, argb[(height - 1 - row) * width + x]);
    return b;
}

} // namespace

TEST(ImageTest, ThirtyTwoBitBmpsHaveAlphaOnlyWithAnAlphaMask) {
    const std::vector<uint32_t> texels = {0x40102030, 0x80405060, 0xc0708090, 0x00a0b0c0};
    std::unique_ptr<gfx::Device> device = gfx::CreateNullDevice({});
    const struct Case {
        const char* name;
        uint32_t infoSize, compression, alphaMask;
        bool alpha;
    } cases[] = {
        {"plain 32-bit", 40, 0, 0, false},
        {"bit fields after a 40-byte header", 40, 3, 0, false},
        {"version 4 header with an alpha mask", 108, 3, 0xff000000, true},
        {"version 4 header without an alpha mask", 108, 3, 0, false},
        {"version 5 header, plain 32-bit", 124, 0, 0xff000000, false},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> file = Bmp32(2, 2, texels, c.infoSize, c.compression, c.alphaMask);
        platform::Image image;
        ASSERT_TRUE(platform::DecodeImage(file.data(), file.size(), image)) << c.name;
        EXPECT_EQ(image.hasAlpha, c.alpha) << c.name;
        for (size_t i = 0; i < texels.size(); ++i)
            EXPECT_EQ(image.argb[i], c.alpha ? texels[i] : texels[i] | 0xff000000u) << c.name << " " << i;
        const std::unique_ptr<gfx::Texture> texture =
            device->CreateTextureFromFileInMemory(file.data(), file.size(), 1);
        ASSERT_NE(texture, nullptr) << c.name;
        EXPECT_EQ(texture->GetFormat(), c.alpha ? gfx::FMT_A8R8G8B8 : gfx::FMT_X8R8G8B8) << c.name;
    }
}

TEST(ImageTest, BmpDecodesTopRowFirstWithoutAlpha) {
    const std::vector<uint32_t> rgb = {0xff0000, 0x00ff00, 0x0000ff, 0x123456, 0xffffff, 0x000000};
    const std::vector<uint8_t> file = Bmp24(3, 2, rgb);
    platform::Image image;
    ASSERT_TRUE(platform::DecodeImage(file.data(), file.size(), image));
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_FALSE(image.hasAlpha);
    for (size_t i = 0; i < rgb.size(); ++i)
        EXPECT_EQ(image.argb[i], 0xff000000u | rgb[i]) << i;
}

TEST(ImageTest, DamagedOrForeignBytesAreRefused) {
    std::vector<uint8_t> file = Bmp24(4, 4, std::vector<uint32_t>(16, 0x808080));
    platform::Image image;
    for (size_t size : {size_t{0}, size_t{2}, size_t{20}, size_t{54}, file.size() - 1}) {
        EXPECT_FALSE(platform::DecodeImage(file.data(), size, image)) << size;
    }
    // Headers that do not hold up, each a copy of the good file with one field changed.
    const struct Case {
        const char* name;
        size_t offset;
        uint32_t value;
        size_t bytes;
    } damaged[] = {
        {"unknown compression", 30, 7, 4},
        {"run-length compression", 30, 1, 4},
        {"two planes", 26, 2, 2},
        {"no planes", 26, 0, 2},
        {"bit depth 7", 28, 7, 2},
        {"unknown header size", 14, 44, 4},
        {"pixels inside the header", 10, 20, 4},
        {"pixels past the end", 10, 60, 4},
        {"no width", 18, 0, 4},
        {"no height", 22, 0, 4},
        {"width past the limit", 18, 16384, 4},
    };
    for (const Case& c : damaged) {
        std::vector<uint8_t> copy = file;
        for (size_t i = 0; i < c.bytes; ++i)
            copy[c.offset + i] = static_cast<uint8_t>(c.value >> (8 * i));
        EXPECT_FALSE(platform::DecodeImage(copy.data(), copy.size(), image)) << c.name;
    }
    // The formats the game does not use are not taken: 18 bytes would read as a huge TGA.
    const uint8_t tga[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0x3f, 0xff, 0x3f, 32, 0};
    EXPECT_FALSE(platform::DecodeImage(tga, sizeof tga, image));
    // The side limit is read from the header: a 54-byte file may not claim 16384 x 16384.
    std::vector<uint8_t> huge = Bmp24(1, 1, {0});
    huge.resize(54);
    for (const size_t offset : {size_t{18}, size_t{22}}) {
        huge[offset] = 0x00;
        huge[offset + 1] = 0x40;
    }
    EXPECT_FALSE(platform::DecodeImage(huge.data(), huge.size(), image));
    const char text[] = "not a picture at all";
    EXPECT_FALSE(platform::DecodeImage(text, sizeof text, image));
    EXPECT_FALSE(platform::DecodeImage(nullptr, 10, image));
}

TEST(ImageTest, PicturesBeyondTheSideLimitAreRefusedBeforeDecoding) {
    platform::Image image;
    const std::vector<uint8_t> wide = Bmp24(platform::kMaxImageSide + 1, 1, std::vector<uint32_t>(8193, 0));
    EXPECT_FALSE(platform::DecodeImage(wide.data(), wide.size(), image));
    const std::vector<uint8_t> widest = Bmp24(platform::kMaxImageSide, 1, std::vector<uint32_t>(8192, 0));
    EXPECT_TRUE(platform::DecodeImage(widest.data(), widest.size(), image));
    EXPECT_FALSE(platform::DecodeImage(widest.data(), widest.size(), image, 4096)) << "a device with smaller textures";

    std::ifstream in(EK_BUILD_DIR "/Data/Misc/White.jpg", std::ios::binary);
    const std::vector<uint8_t> jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(platform::DecodeImage(jpeg.data(), jpeg.size(), image)) << "the generated JPEG";
    EXPECT_FALSE(platform::DecodeImage(jpeg.data(), jpeg.size(), image, image.width - 1));

    std::unique_ptr<gfx::Device> device = gfx::CreateNullDevice({});
    EXPECT_EQ(device->GetCaps().maxTextureSide, gfx::kMaxTextureSide);
    EXPECT_EQ(device->CreateTextureFromFileInMemory(wide.data(), wide.size(), 1), nullptr);
}

TEST(ImageTest, PngScreenshotReadsBack) {
    const std::vector<uint32_t> argb = {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0x00ffffffu};
    const char* path = "image_test_screenshot.png";
    ASSERT_TRUE(platform::WritePng(path, 2, 2, argb));
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    platform::Image image;
    ASSERT_TRUE(platform::DecodePng(bytes.data(), bytes.size(), image));
    EXPECT_FALSE(platform::DecodeImage(bytes.data(), bytes.size(), image)) << "not a texture format";
    ASSERT_TRUE(platform::DecodePng(bytes.data(), bytes.size(), image));
    ASSERT_EQ(image.argb.size(), 4u);
    EXPECT_EQ(image.argb[0], 0xffff0000u);
    EXPECT_EQ(image.argb[3], 0xffffffffu) << "a screenshot is opaque";
    std::remove(path);
    EXPECT_FALSE(platform::WritePng(path, 3, 3, argb)) << "fewer pixels than the size needs";
}

TEST(ImageTest, TexturesFromFileImagesGetTheirLevels) {
    std::unique_ptr<gfx::Device> device = gfx::CreateNullDevice({});
    const std::vector<uint8_t> bmp = Bmp24(8, 4, std::vector<uint32_t>(32, 0x204060));
    std::unique_ptr<gfx::Texture> one = device->CreateTextureFromFileInMemory(bmp.data(), bmp.size(), 1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->GetFormat(), gfx::FMT_X8R8G8B8);
    EXPECT_EQ(one->LevelCount(), 1u);
    std::unique_ptr<gfx::Texture> chain = device->CreateTextureFromFileInMemory(bmp.data(), bmp.size(), 0);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->LevelCount(), 4u); // 8x4, 4x2, 2x1, 1x1
    const gfx::LockedRect last = chain->LockRect(3, gfx::LOCK_READONLY);
    ASSERT_NE(last.bits, nullptr);
    uint32_t texel = 0;
    std::memcpy(&texel, last.bits, 4);
    EXPECT_EQ(texel & 0xffffffu, 0x204060u) << "generated levels average the picture";

    // A DDS with one level asked for three: the missing two are generated (DXT through decoding).
    DdsImage dds;
    dds.format = DdsFormat::DXT1;
    dds.width = dds.height = 4;
    dds.data = {0x00, 0xf8, 0x00, 0xf8, 0, 0, 0, 0};
    dds.levels.push_back({4, 4, 0, 8});
    const std::vector<uint8_t> file = WriteDds(dds);
    std::unique_ptr<gfx::Texture> fromDds = device->CreateTextureFromFileInMemory(file.data(), file.size(), 3);
    ASSERT_NE(fromDds, nullptr);
    EXPECT_EQ(fromDds->LevelCount(), 3u);
    const gfx::LockedRect top = fromDds->LockRect(2, gfx::LOCK_READONLY);
    std::memcpy(&texel, top.bits, 4);
    EXPECT_EQ(texel, 0xffff0000u);
    // With exactly its levels the DDS keeps its own format.
    std::unique_ptr<gfx::Texture> asIs = device->CreateTextureFromFileInMemory(file.data(), file.size(), 1);
    ASSERT_NE(asIs, nullptr);
    EXPECT_EQ(asIs->GetFormat(), gfx::FMT_DXT1);
    EXPECT_EQ(device->CreateTextureFromFileInMemory(file.data(), 100, 1), nullptr);
}
