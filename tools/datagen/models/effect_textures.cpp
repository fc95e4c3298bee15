// The textures of the fire and blood effects: four blood splashes (grey, so the drop's own colour
// tints them, with ragged alpha) and the white flame blob that every flame particle tints.
#include "landscape/image_files.h"
#include "models/models.h"

#include "formats/dds.h"

#include <stb_perlin.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kBloodSide = 64;
constexpr int kFlameSide = 64;

std::vector<uint8_t> BloodSplash(int variant) {
    DdsImage image;
    image.format = DdsFormat::A8R8G8B8;
    image.width = image.height = kBloodSide;
    const size_t bytes = size_t(kBloodSide) * kBloodSide * 4;
    image.levels.push_back({image.width, image.height, 0, bytes});
    image.data.resize(bytes);
    const float seed = 3.7f * static_cast<float>(variant);
    for (int y = 0; y < kBloodSide; ++y)
        for (int x = 0; x < kBloodSide; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / kBloodSide * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / kBloodSide * 2.0f - 1.0f;
            const float noise = stb_perlin_noise3(u * 3.0f, v * 3.0f, seed, 0, 0, 0);
            const float edge = 0.75f + 0.25f * noise;
            const float r = std::sqrt(u * u + v * v);
            const float alpha = std::clamp((edge - r) * 6.0f, 0.0f, 1.0f);
            const float shade = 0.55f + 0.35f * stb_perlin_noise3(u * 9.0f, v * 9.0f, seed + 5.0f, 0, 0, 0);
            uint8_t* texel = &image.data[(size_t(y) * kBloodSide + x) * 4];
            const auto grey = static_cast<uint8_t>(std::clamp(shade, 0.0f, 1.0f) * 255.0f);
            texel[0] = texel[1] = texel[2] = grey; // B G R
            texel[3] = static_cast<uint8_t>(alpha * 255.0f);
        }
    return WriteDds(image);
}

// White at the heart, falling to black at the rim: drawn added to the scene, black adds nothing.
RgbImage FlameBlob() {
    RgbImage image(kFlameSide, kFlameSide);
    for (int y = 0; y < kFlameSide; ++y)
        for (int x = 0; x < kFlameSide; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / kFlameSide * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / kFlameSide * 2.0f - 1.0f;
            const float r = std::sqrt(u * u + v * v);
            const float flicker = 0.85f + 0.15f * stb_perlin_noise3(u * 4.0f, v * 4.0f, 1.3f, 0, 0, 0);
            const float glow = std::clamp(1.0f - r, 0.0f, 1.0f);
            const auto value = static_cast<uint8_t>(std::clamp(glow * glow * flicker, 0.0f, 1.0f) * 255.0f);
            image.At(x, y) = {value, value, value};
        }
    return image;
}

} // namespace

void WriteEffectTextures(DataTree& tree) {
    for (int variant = 1; variant <= 4; ++variant) {
        char path[64];
        std::snprintf(path, sizeof path, "Data/Effects/Bloods/Main%02d.dds", variant);
        tree.WriteFile(path, BloodSplash(variant));
    }
    WriteBmpAndJpeg(tree, "Data/Effects/Flames/FlameWhite.bmp", FlameBlob());
}
