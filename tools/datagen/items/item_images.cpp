/*
 * Paints the item textures, renders the inventory icons and the ground shadow, and packs pictures
 * into DDS bytes. ItemTexture fills four cells from an item's two colours, and ItemIcon expects
 * such a picture, because the shape it gets from ItemShapeMesh has its texture coordinates laid
 * out for those cells. The icon is rendered enlarged on a transparent ground, averaged down and
 * then outlined, in that order, since both later steps read the alpha left by the one before.
 * Noise comes from a hash of the texel position, so a rebuild gives the same texture.
 */
#include "items/item_images.h"

#include "formats/dds.h"
#include "items/item_meshes.h"
#include "mesh/key_framed_model.h"
#include "mesh_raster.h"

#include <algorithm>
#include <cmath>

namespace {
// Samples per icon texel along each axis: 2 means a 128 x 128 render and four samples per texel.
constexpr int kIconSupersampling = 2;

// Blue sits in the lowest byte and alpha in the highest; the averaging in ItemIcon and the byte
// order in PictureDds depend on it.
uint32_t Argb(Rgb c, uint8_t alpha = 0xFF) {
    return uint32_t{alpha} << 24 | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
}

// A repeatable per-texel noise in 0..1.
float Hash(int x, int y, int salt) {
    // The casts come before the products so that they wrap as unsigned values; signed overflow
    // would be undefined.
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                 static_cast<uint32_t>(salt) * 83492791u;
    // Only the low 16 bits are returned, so the shifts fold the higher bits down into them.
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

// Colour alone decides: {120, 120, 130} passes with a spread of 10, {200, 150, 60} passes as gold,
// {120, 80, 40} fails both tests. Texel asks this per cell, so one item can mix both looks.
bool IsMetal(Rgb c) {
    const int spread = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
    return spread < 40 || (c.r > 160 && c.g > 120); // greys, steel, gold and bronze
}

// One cell: metal gets brushed streaks and a bright edge, everything else a woven or grained look.
Rgb Texel(Rgb base, int x, int y, int cell, int salt) {
    const float n = Hash(x, y, salt);
    if (IsMetal(base)) {
        // The row is fixed at 0, so a whole column shares one value and the streaks run
        // vertically.
        const float streak = Hash(x, 0, salt + cell) * 0.15f;
        // 32 is the side of one cell, so the bright edge is the first two rows and columns of
        // each; it has to follow kItemTextureSide.
        const float edge = y % 32 < 2 || x % 32 < 2 ? 1.25f : 1.0f;
        return Shade(base, (0.88f + streak + 0.08f * n) * edge);
    }
    // Halving the coordinates makes a checkerboard of 2 x 2 texel blocks.
    const bool weave = ((x / 2) + (y / 2)) % 2 == 0;
    // Four neighbouring columns share a phase, which breaks the bands along y into short offset
    // steps about 7 texels apart.
    const float grain = 0.08f * std::sin(static_cast<float>(y) * 0.9f + Hash(x / 4, 0, salt) * 6.0f);
    return Shade(base, (weave ? 0.95f : 0.85f) + grain + 0.08f * n);
}
} // namespace

Picture ItemTexture(const ItemVariantContent& item, int variant) {
    Picture picture;
    picture.width = picture.height = kItemTextureSide;
    picture.argb.resize(static_cast<size_t>(kItemTextureSide) * kItemTextureSide);
    // The second variant is a darker, warmer tint of the same item.
    const Rgb tint = variant == 2 ? Rgb{255, 225, 190} : Rgb{255, 255, 255};
    // Integer scaling: white leaves a channel unchanged, while a green of 200 under 225 becomes
    // 176.
    auto tinted = [&](Rgb c) {
        return Rgb{static_cast<uint8_t>(c.r * tint.r / 255), static_cast<uint8_t>(c.g * tint.g / 255),
                   static_cast<uint8_t>(c.b * tint.b / 255)};
    };
    // The order must match the cell indices 0 to 3 that the item meshes map their parts to.
    const Rgb cells[4] = {tinted(item.main), tinted(item.accent), Shade(tinted(item.main), 0.6f),
                          Shade(tinted(item.main), 1.3f)};
    const int half = kItemTextureSide / 2;
    for (int y = 0; y < kItemTextureSide; ++y)
        for (int x = 0; x < kItemTextureSide; ++x) {
            // Row times two plus column: texel (40, 10) falls in cell 1, texel (10, 40) in cell 2.
            const int cell = (y / half) * 2 + x / half;
            picture.argb[static_cast<size_t>(y) * kItemTextureSide + x] =
                Argb(Texel(cells[cell], x, y, cell, variant * 31 + static_cast<int>(item.shape)));
        }
    return picture;
}

Picture ItemIcon(const ItemVariantContent& item, const Picture& texture) {
    ModelMesh shape = ItemShapeMesh(item.shape, item.size);
    // Long things lie across the icon's diagonal.
    const bool longShape = item.shape == ItemShape::Sword || item.shape == ItemShape::Mace ||
                           item.shape == ItemShape::Hammer || item.shape == ItemShape::Axe ||
                           item.shape == ItemShape::Bow;
    // Shields show their face and bows their curve to the viewer.
    if (item.shape == ItemShape::RoundShield || item.shape == ItemShape::KiteShield)
        shape.Transform(MatrixRotationY(1.5708f));
    if (item.shape == ItemShape::Bow) shape.Transform(MatrixRotationY(1.5708f));
    // Shapes are built upright along y, so an eighth of a turn about z leans them; for the bow
    // this has to follow the turn that brings its curve into view.
    if (longShape) shape.Transform(MatrixRotationZ(-0.785f));
    ViewedMesh viewed{ToMeshFile(StaticModel(shape)), texture};
    ViewSettings view;
    view.yaw = longShape ? 0.25f : 0.5f;
    view.pitch = item.shape == ItemShape::Coins ? 0.7f : 0.3f;
    view.transparentBackground = true;
    const int big = kItemIconSide * kIconSupersampling;
    Picture large;
    large.width = large.height = big;
    large.argb.assign(static_cast<size_t>(big) * big, 0);
    RenderFrame(std::span<const ViewedMesh>(&viewed, 1), 0, view, large, 0, 0, big);

    Picture icon;
    icon.width = icon.height = kItemIconSide;
    icon.argb.assign(static_cast<size_t>(kItemIconSide) * kItemIconSide, 0);
    for (int y = 0; y < kItemIconSide; ++y)
        for (int x = 0; x < kItemIconSide; ++x) {
            uint32_t sum[4] = {};
            for (int sy = 0; sy < kIconSupersampling; ++sy)
                for (int sx = 0; sx < kIconSupersampling; ++sx) {
                    const uint32_t c = large.argb[static_cast<size_t>(y * kIconSupersampling + sy) * big +
                                                  static_cast<size_t>(x * kIconSupersampling + sx)];
                    for (int k = 0; k < 4; ++k)
                        sum[k] += c >> (8 * k) & 0xFF;
                }
            // With two of four samples covered, sum[3] is 510: alpha becomes 127 and the colours
            // are divided by 2, not 4. An empty texel divides by 1 instead of 0.
            constexpr uint32_t n = kIconSupersampling * kIconSupersampling;
            const uint32_t alpha = sum[3] / n;
            // Colours average over the covered samples only, so edges do not darken.
            const uint32_t covered = std::max<uint32_t>(1, sum[3] / 255);
            uint32_t c = alpha << 24;
            for (int k = 0; k < 3; ++k)
                c |= std::min<uint32_t>(255, sum[k] / covered) << (8 * k);
            icon.argb[static_cast<size_t>(y) * kItemIconSide + x] = c;
        }
    // A dark outline where an empty texel touches the item, so icons read on any ground.
    Picture outlined = icon;
    // Reads icon but writes outlined, so a fresh outline texel never counts as a neighbour and the
    // line stays one texel wide.
    for (int y = 0; y < kItemIconSide; ++y)
        for (int x = 0; x < kItemIconSide; ++x) {
            if ((icon.argb[static_cast<size_t>(y) * kItemIconSide + x] >> 24) != 0) continue;
            bool touches = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= kItemIconSide || ny >= kItemIconSide) continue;
                    // The threshold leaves out faint edges: two opaque samples of four give 127
                    // and draw no outline, three give 191 and do.
                    touches = touches || (icon.argb[static_cast<size_t>(ny) * kItemIconSide + nx] >> 24) > 128;
                }
            if (touches) outlined.argb[static_cast<size_t>(y) * kItemIconSide + x] = 0xC0100C08u;
        }
    return outlined;
}

Picture ItemShadow() {
    constexpr int side = 64;
    Picture picture;
    picture.width = picture.height = side;
    picture.argb.resize(static_cast<size_t>(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Texel centres are mapped to -1..1, which keeps the disc symmetrical on an even side.
            const float dx = (static_cast<float>(x) + 0.5f) / (side / 2.0f) - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / (side / 2.0f) - 1.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Without the lower clamp the corners, where d exceeds 1, would go negative and turn
            // visible again when squared.
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            picture.argb[static_cast<size_t>(y) * side + x] = static_cast<uint32_t>(a * a * 170.0f) << 24;
        }
    return picture;
}

std::vector<uint8_t> PictureDds(const Picture& picture) {
    DdsImage image;
    image.format = DdsFormat::A8R8G8B8;
    image.width = static_cast<uint32_t>(picture.width);
    image.height = static_cast<uint32_t>(picture.height);
    const size_t texels = picture.argb.size();
    // The single level starts at offset 0 and takes its size from argb, which must therefore hold
    // width x height texels.
    image.levels.push_back({image.width, image.height, 0, texels * 4});
    image.data.resize(texels * 4);
    for (size_t i = 0; i < texels; ++i)
        for (int k = 0; k < 4; ++k) // bytes B G R A
            image.data[4 * i + static_cast<size_t>(k)] = static_cast<uint8_t>(picture.argb[i] >> (8 * k));
    return WriteDds(image);
}
