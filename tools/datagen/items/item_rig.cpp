/*
 * Bundles the hero's skeleton, poses and atlas regions into one HeroRig, then uses it to turn an
 * armour piece's pattern into a picture laid out like the hero's own texture. ItemHeroRig is
 * called first and its result passed to ArmourOverlay, which picks one region group by shape and
 * tiles the pattern over its rectangles.
 */
#include "items/item_rig.h"

#include "creatures/creature_texture.h"
#include "creatures/hero_rig.h"
#include "items/item_images.h"

#include <algorithm>
#include <cmath>

HeroRig ItemHeroRig() {
    HeroRig rig;
    rig.height = kHeroHeight;
    rig.skeleton = HeroSkeleton();
    rig.frames = HeroPoses();
    rig.textureSide = kCreatureTextureSize;
    // The cells of the hero's texture atlas that each kind of armour covers.
    rig.torso = {CellRect(CELL_TUNIC), CellRect(CELL_SLEEVE)};
    rig.arms = {CellRect(CELL_SLEEVE)};
    rig.legs = {CellRect(CELL_TROUSERS)};
    rig.feet = {CellRect(CELL_LEATHER)};
    rig.hands = {HandRect()};
    return rig;
}

Picture ArmourOverlay(const ItemVariantContent& item, int variant, const HeroRig& rig) {
    // The torso is the fallback: a shape other than pants, boots or gloves paints the tunic and
    // sleeves.
    const std::vector<AtlasRect>* regions = &rig.torso;
    if (item.shape == ItemShape::Pants) regions = &rig.legs;
    if (item.shape == ItemShape::Boots) regions = &rig.feet;
    if (item.shape == ItemShape::Gloves) regions = &rig.hands;
    const Picture pattern = ItemTexture(item, variant);
    Picture overlay;
    overlay.width = overlay.height = rig.textureSide;
    overlay.argb.assign(static_cast<size_t>(rig.textureSide) * rig.textureSide, 0);
    for (const AtlasRect& r : *regions) {
        // The right and bottom pixels are exclusive, so two cells that share an edge do not paint
        // the same column or row.
        const int x0 = static_cast<int>(r.u0 * rig.textureSide), x1 = static_cast<int>(r.u1 * rig.textureSide);
        const int y0 = static_cast<int>(r.v0 * rig.textureSide), y1 = static_cast<int>(r.v1 * rig.textureSide);
        for (int y = std::max(0, y0); y < std::min(rig.textureSide, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(rig.textureSide, x1); ++x) {
                // The main cell of the item's texture, repeated over the region.
                const uint32_t texel = pattern.argb[static_cast<size_t>(y % (kItemTextureSide / 2)) * kItemTextureSide +
                                                    static_cast<size_t>(x % (kItemTextureSide / 2))];
                // Opaque alpha marks painted pixels; those left at 0 let the hero's own texture
                // show through.
                overlay.argb[static_cast<size_t>(y) * rig.textureSide + x] = texel | 0xFF000000u;
            }
    }
    return overlay;
}
