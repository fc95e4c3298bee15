// What the items share with the hero's model: his skeleton, height and key frames (the worn meshes
// are baked with the same poses, so they follow him frame by frame) and the regions of his texture
// that each armour piece paints over (the overlays are drawn as a second pass of his mesh).
#pragma once

#include "image_io.h"
#include "items/item_content.h"
#include "mesh/model_mesh.h"
#include "mesh/skeleton.h"

#include <vector>

struct HeroRig {
    Skeleton skeleton;
    std::vector<Pose> frames;
    float height = 0.0f;
    int textureSide = 0;
    // Regions of the hero's texture, in texture coordinates.
    std::vector<AtlasRect> torso, arms, legs, feet, hands;
};

HeroRig ItemHeroRig();
// The hero's texture size with the armour's region painted and everything else transparent.
Picture ArmourOverlay(const ItemVariantContent& item, int variant, const HeroRig& rig);
