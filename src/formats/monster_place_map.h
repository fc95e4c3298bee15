// "MonstersPlaceMap.dat" of an area folder: one spawn code per landscape pixel, L x L bytes,
// row-major, row 0 north and column 0 west, no header. The creature manager builds the area's spawn
// points from it; the generator writes it from the area plan. Codes other than those below mean
// nothing.
#pragma once

#include "math/vector.h"

#include <cstddef>
#include <cstdint>

enum : uint8_t {
    PLACE_CODE_NONE = 0,
    PLACE_CODE_RANDOM_BUM = 1,
    PLACE_CODE_SLOT_BUM_FIRST = 2, // 2..5: one bum of kind slot (code - 2)
    PLACE_CODE_SLOT_BUM_LAST = 5,
    PLACE_CODE_GROUP_FIRST = 6, // 6..9: a group led by the large model of kind slot (code - 6)
    PLACE_CODE_GROUP_LAST = 9,
    PLACE_CODE_CHICKEN = 10,
    PLACE_CODE_BOSS = 11,
};

// Followers of a group are stored with the leader's code minus this: codes 2..5, the singles of the
// same kind slot.
constexpr uint8_t kPlaceCodeFollowerOffset = 4;

// Bytes of the map of a landscape L pixels wide.
constexpr size_t MonsterPlaceMapBytes(uint32_t sizePixels) {
    return size_t{sizePixels} * sizePixels;
}

// The centre of cell (row, column), at height 0, on a landscape of `sizeMetres` with pixels of
// `pixelSize` metres.
inline Vector3 MonsterPlaceCellCentre(uint32_t row, uint32_t column, float sizeMetres, float pixelSize) {
    return {-sizeMetres / 2 + static_cast<float>(column) * pixelSize + pixelSize / 2, 0.0f,
            sizeMetres / 2 - static_cast<float>(row) * pixelSize - pixelSize / 2};
}
