#include "items/item_rig.h"

#include "items/item_images.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kHeroHeight = 1.8f;
constexpr int kHeroTextureSide = 256;
} // namespace

HeroRig ItemHeroRig() {
    HeroRig rig;
    rig.height = kHeroHeight;
    rig.skeleton = MakeHumanoidSkeleton(kHeroHeight);
    for (int f = 0; f < 8; ++f)
        rig.frames.push_back(HumanoidWalk(rig.skeleton, static_cast<float>(f) / 8.0f));
    rig.textureSide = kHeroTextureSide;
    rig.torso = {AtlasCell(2, 2, 1)};
    rig.arms = {};
    rig.legs = {AtlasCell(2, 2, 2)};
    rig.feet = {};
    rig.hands = {};
    return rig;
}

Picture ArmourOverlay(const ItemVariantContent& item, int variant, const HeroRig& rig) {
    const std::vector<AtlasRect>* regions = &rig.torso;
    if (item.shape == ItemShape::Pants) regions = &rig.legs;
    if (item.shape == ItemShape::Boots) regions = &rig.feet;
    if (item.shape == ItemShape::Gloves) regions = &rig.hands;
    const Picture pattern = ItemTexture(item, variant);
    Picture overlay;
    overlay.width = overlay.height = rig.textureSide;
    overlay.argb.assign(static_cast<size_t>(rig.textureSide) * rig.textureSide, 0);
    for (const AtlasRect& r : *regions) {
        const int x0 = static_cast<int>(r.u0 * rig.textureSide), x1 = static_cast<int>(r.u1 * rig.textureSide);
        const int y0 = static_cast<int>(r.v0 * rig.textureSide), y1 = static_cast<int>(r.v1 * rig.textureSide);
        for (int y = std::max(0, y0); y < std::min(rig.textureSide, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(rig.textureSide, x1); ++x) {
                // The main cell of the item's texture, repeated over the region.
                const uint32_t texel = pattern.argb[static_cast<size_t>(y % (kItemTextureSide / 2)) * kItemTextureSide +
                                                    static_cast<size_t>(x % (kItemTextureSide / 2))];
                overlay.argb[static_cast<size_t>(y) * rig.textureSide + x] = texel | 0xFF000000u;
            }
    }
    return overlay;
}
