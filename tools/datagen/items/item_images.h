// The pictures of the items: each variant's own texture (2 x 2 cells: main, accent, dark, bright;
// texture variant 2 is a second tint), the 64 x 64 inventory icon rendered from the item's shape
// with that texture, the ground shadow, and the DDS files they are stored in.
#pragma once

#include "image_io.h"
#include "items/item_content.h"

#include <cstdint>
#include <vector>

constexpr int kItemTextureSide = 64;
constexpr int kItemIconSide = 64;

// Texture variant `variant` (1..2) of an item.
Picture ItemTexture(const ItemVariantContent& item, int variant);
// The icon: the item's shape lit from the upper left on a transparent ground, with a dark outline.
Picture ItemIcon(const ItemVariantContent& item, const Picture& texture);
// A soft round shadow, black with alpha falling off to the rim.
Picture ItemShadow();
// A8R8G8B8, one level.
std::vector<uint8_t> PictureDds(const Picture& picture);
