// The textures of the static objects: the building atlas (16 materials in a 4 x 4 grid, see
// object_meshes.h), the twelve stone textures the game picks by serial number, and the bark of the
// trees with its four variants side by side in the top quarter.
#include "landscape/image_files.h"
#include "objects/object_kinds.h"
#include "objects/object_meshes.h"

#include <stb_perlin.h>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using object_meshes::Cell;

constexpr int kAtlasSize = 512, kCellSize = kAtlasSize / object_meshes::kAtlasColumns;

float Noise(float x, float y, int seed, int octaves = 4) {
    return stb_perlin_fbm_noise3(x, y, static_cast<float>(seed) * 3.7f, 2.0f, 0.5f, octaves);
}

// A pattern of one cell: pixel (x, y) in 0..cell size.
using Painter = std::function<Rgb(int x, int y)>;

Rgb Logs(int x, int y, Rgb wood) {
    const int log = y / 16, within = y % 16;
    const float round = std::sin(static_cast<float>(within) / 16.0f * 3.14159f);
    const float grain = Noise(x * 0.05f, y * 0.4f, log) * 0.25f;
    Rgb c = Shade(wood, 0.55f + 0.45f * round + grain);
    if (within == 0) c = Shade(wood, 0.3f);
    return c;
}

Rgb Planks(int x, int y, Rgb wood) {
    const int plank = x / 21, within = x % 21;
    const float grain = Noise(x * 0.4f, y * 0.03f, plank) * 0.3f;
    Rgb c = Shade(wood, 0.85f + grain + 0.05f * static_cast<float>(plank % 3));
    if (within == 0) c = Shade(wood, 0.35f);
    return c;
}

Rgb Blocks(int x, int y, Rgb stone, int seed, float moss) {
    const int row = y / 16, offset = (row % 2) * 14, column = (x + offset) / 28;
    const bool joint = y % 16 == 0 || (x + offset) % 28 == 0;
    const float n = Noise(x * 0.08f, y * 0.08f, seed + row * 7 + column) * 0.3f;
    Rgb c = Shade(stone, 0.85f + n);
    const float m = Noise(x * 0.04f, y * 0.04f, seed + 99);
    if (m > 0.3f - moss) c = Mix(c, Rgb{70, 105, 55}, std::min(1.0f, (m - 0.3f + moss) * 3.0f) * moss * 2.0f);
    return joint ? Shade(stone, 0.45f) : c;
}

Rgb Straw(int x, int y, Rgb base) {
    const float streak = Noise(x * 0.6f, y * 0.05f, 5) * 0.35f;
    return Shade(base, 0.8f + streak + ((y % 12) < 2 ? -0.25f : 0.0f));
}

Painter CellPainter(Cell cell) {
    switch (cell) {
    case object_meshes::kLogs:
        return [](int x, int y) { return Logs(x, y, {128, 88, 52}); };
    case object_meshes::kPlanks:
        return [](int x, int y) { return Planks(x, y, {150, 110, 68}); };
    case object_meshes::kThatch:
        return [](int x, int y) { return Straw(x, y, {186, 158, 92}); };
    case object_meshes::kShingles:
        return [](int x, int y) {
            const int row = y / 12, column = (x + (row % 2) * 8) / 16;
            const float n = Noise(static_cast<float>(column), static_cast<float>(row), 11) * 0.3f;
            return Shade(Rgb{112, 90, 74}, (y % 12 < 2 ? 0.5f : 0.85f) + n);
        };
    case object_meshes::kDoor:
        return [](int x, int y) {
            Rgb c = Planks(x, y, {110, 72, 40});
            if (y % 40 < 5) c = Rgb{60, 58, 58}; // iron bands
            return c;
        };
    case object_meshes::kDarkWood:
        return [](int x, int y) { return Planks(y, x, {86, 60, 38}); };
    case object_meshes::kGreyStone:
        return [](int x, int y) { return Blocks(x, y, {150, 148, 140}, 1, 0.0f); };
    case object_meshes::kIron:
        return [](int x, int y) { return Shade(Rgb{70, 72, 78}, 0.8f + 0.3f * Noise(x * 0.1f, y * 0.1f, 3)); };
    case object_meshes::kCanvas:
        return [](int x, int y) {
            return Shade(Rgb{196, 180, 150},
                         0.9f + 0.1f * Noise(x * 0.3f, y * 0.3f, 8) - ((x + y) % 9 == 0 ? 0.1f : 0));
        };
    case object_meshes::kMossStone:
        return [](int x, int y) { return Blocks(x, y, {120, 124, 116}, 2, 0.35f); };
    case object_meshes::kBasalt:
        return [](int x, int y) { return Blocks(x, y, {58, 52, 56}, 3, 0.0f); };
    case object_meshes::kGlowRune:
        return [](int x, int y) {
            const float d = std::hypot(static_cast<float>(x - 64), static_cast<float>(y - 64)) / 64.0f;
            const float ring = std::fabs(std::sin(d * 9.0f));
            return Mix(Rgb{255, 170, 60}, Rgb{120, 30, 10}, std::min(1.0f, d * 0.7f + ring * 0.3f));
        };
    case object_meshes::kRunePad:
        return [](int x, int y) {
            const float d = std::hypot(static_cast<float>(x - 64), static_cast<float>(y - 64)) / 64.0f;
            Rgb c = Shade(Rgb{140, 142, 150}, 0.85f + 0.2f * Noise(x * 0.1f, y * 0.1f, 4));
            if (std::fabs(d - 0.8f) < 0.04f || std::fabs(d - 0.55f) < 0.03f) c = Rgb{90, 150, 210};
            return c;
        };
    case object_meshes::kAshStone:
        return [](int x, int y) { return Blocks(x, y, {92, 72, 66}, 4, 0.0f); };
    case object_meshes::kDarkTiles:
        return [](int x, int y) { return Shade(Rgb{60, 34, 36}, y % 10 < 2 ? 0.5f : 0.9f + 0.2f * Noise(x, y, 6)); };
    case object_meshes::kShutter:
        return [](int x, int y) {
            Rgb c = Planks(x, y, {70, 96, 70});
            if (x < 6 || x > 121 || y < 6 || y > 121) c = Rgb{60, 40, 26};
            return c;
        };
    }
    return [](int, int) { return Rgb{255, 0, 255}; };
}

RgbImage Atlas() {
    RgbImage image(kAtlasSize, kAtlasSize);
    for (int cell = 0; cell < 16; ++cell) {
        const Painter paint = CellPainter(static_cast<Cell>(cell));
        const int x0 = cell % 4 * kCellSize, y0 = cell / 4 * kCellSize;
        for (int y = 0; y < kCellSize; ++y)
            for (int x = 0; x < kCellSize; ++x)
                image.At(x0 + x, y0 + y) = paint(x, y);
    }
    return image;
}

// Grey, mossy, sandy, dark and reddish stones, each in a lighter and a darker variant.
RgbImage StoneTexture(int number) {
    const Rgb bases[] = {{132, 130, 124}, {112, 118, 104}, {150, 134, 108},
                         {84, 80, 82},    {120, 96, 86},   {104, 108, 114}};
    const Rgb base = Shade(bases[(number - 1) % 6], number > 6 ? 0.8f : 1.0f);
    RgbImage image(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const float n = Noise(x / 24.0f, y / 24.0f, number, 5),
                        cracks = std::fabs(Noise(x / 9.0f, y / 9.0f, number + 40, 2));
            Rgb c = Shade(base, 0.85f + 0.35f * n);
            if (cracks < 0.03f) c = Shade(base, 0.5f);
            if (number % 3 == 2 && Noise(x / 14.0f, y / 14.0f, number + 7) > 0.25f) c = Mix(c, Rgb{74, 104, 58}, 0.5f);
            image.At(x, y) = c;
        }
    return image;
}

// Four variants of one bark side by side in the top quarter (the rest repeats them): birch (white
// with black marks), pine (red-brown scales), grey fungus, charred black.
RgbImage Bark(int shape) {
    RgbImage image(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const int variant = x / 64, u = x % 64, v = y % 64;
            const float n = Noise(u / 6.0f, v / 20.0f, variant + 4 * shape, 3);
            Rgb c;
            if (shape == 0)
                c = std::fabs(Noise(u / 10.0f, v / 3.0f, 12 + variant)) > 0.35f
                        ? Rgb{40, 36, 34}
                        : Shade(Rgb{226, 222, 210}, 0.9f + 0.15f * n);
            else if (shape == 1)
                c = Shade(Rgb{120, 70, 44}, 0.75f + 0.4f * std::fabs(n));
            else if (shape == 2)
                c = Shade(Rgb{150, 140, 150}, 0.8f + 0.3f * n);
            else
                c = Shade(Rgb{48, 40, 36}, 0.7f + 0.5f * std::fabs(n));
            image.At(x, y) = Shade(c, 0.9f + 0.05f * static_cast<float>(variant));
        }
    return image;
}

} // namespace

void WriteObjectTextures(DataTree& tree) {
    WriteBmpAndJpeg(tree, "Data/Static/Buildings/Atlas.bmp", Atlas());
    for (int number = 1; number <= 12; ++number) {
        char path[64];
        std::snprintf(path, sizeof path, "Data/Static/Stones/Stone%02d.bmp", number);
        WriteBmpAndJpeg(tree, path, StoneTexture(number));
    }
    for (int shape = 0; shape < kTreeShapes; ++shape)
        WriteBmpAndJpeg(tree, TreeBarkPath(shape), Bark(shape));
}
