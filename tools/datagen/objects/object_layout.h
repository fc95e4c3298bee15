// Where the static objects of each area stand, laid out from the area plan on the generated
// ground: the village or camp with its buildings, fences and gates, the bridges, teleports and
// restorers at their planned places, ruins and the citadel, trees in the planned woods and stones
// over the hills. Objects keep off roads, water, steep ground, the planned people, places and
// monster zones and each other; each stands on the lowest ground under its footprint (foundations
// reach below). Deterministic; built once per area, safely from any thread.
// StampObjectFootprints blocks the way point cells under every blocking footprint, so that paths go
// round buildings; the way point map's builder calls it before its reachability check.
#pragma once

#include "objects/object_kinds.h"

#include <cstdint>
#include <vector>

struct PlacedObject {
    const ObjectKind* kind;
    float x, y, z;
    float yaw; // radians; the object's z axis points along (sin yaw, 0, cos yaw)
};

struct AreaLayout {
    std::vector<ObjectKind> bridges; // the area's own bridge kinds, referenced by `objects`
    std::vector<PlacedObject> objects;
};

const AreaLayout& LayoutOf(int area);
// Blocks the cells (640 x 640) whose centres a blocking footprint of the area's objects covers;
// bridges, teleports and restorers stay walkable.
void StampObjectFootprints(int area, std::vector<uint8_t>& wayPoints);
