// The shapes of the items: each built in its own frame (its main axis along +y, the point where it
// is held or sits at the origin) for the icons, and placed on the hero's skeleton for the worn
// meshes (weapons in the right hand, bows in the left, shields on the left forearm, helmets on the
// head), so that baking them with the hero's poses gives meshes that follow his frames.
// Texture coordinates use the 2 x 2 cells of an item's own texture (item_textures.h).
#pragma once

#include "items/item_content.h"
#include "mesh/model_mesh.h"
#include "mesh/skeleton.h"

// The item alone, bone 0, for its icon (armour gets a display shape of its own).
ModelMesh ItemShapeMesh(ItemShape shape, float size);
// True for the shapes worn as a mesh (weapons, shields, helmets).
bool IsWornMesh(ItemShape shape);
// The worn mesh in the hero's rest pose, on his bones. `height` is the hero's height.
ModelMesh WornItemMesh(ItemShape shape, float size, const Skeleton& hero, float height);
