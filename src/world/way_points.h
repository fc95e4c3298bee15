// What a creature keeps for moving over the way points map: the path `CLandscape::BuildPath` builds
// for it, and the occupancy buffer that remembers which map cells its footprint blocked. Both are
// plain values the creature owns; the landscape only reads and writes them inside its calls.
#pragma once

#include "math/vector.h"
#include "world/path_search.h"

#include <array>
#include <cstdint>

// A creature's path: up to 100 points, the first where it starts walking, the last its goal.
struct CreaturePath {
    static constexpr int kCapacity = 100;
    std::array<Vector3, kCapacity> points = {};
    int32_t count = 0;
};

// The cells a creature's footprint set to blocked: a 5 x 5 square around the cell it stood in when
// it claimed them, 1 where this creature blocked a free cell. It also remembers that cell and the
// map it was claimed in, so freeing always frees exactly these cells, wherever the creature is
// by then, and never cells of an area loaded since (whose terrain obstacles would open up).
struct OccupancyBuffer {
    static constexpr int kSide = 5;
    std::array<uint8_t, kSide* kSide> cells = {};
    PathCell centre;
    uint32_t mapSerial = 0; // 0: nothing claimed
};
