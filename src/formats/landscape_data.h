// "LandscapeData.obj" of an area folder: the five landscape parameters, and the sizes of the three
// binary maps that sit beside it ("AltitudeMap.dat", "WayPointsMap.dat", "Map_Grass.dat"). The game
// reads the parameters and checks them before it trusts any map; the generator writes them.
#pragma once

#include "formats/line_reader.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The largest landscape: the altitude map is always stored with this row stride.
constexpr uint32_t kMaxLandscapePixels = 320;
// Way point cells: 2 x 2 per pixel.
constexpr uint32_t kWayPointsSide = 2 * kMaxLandscapePixels;
constexpr size_t kAltitudeMapBytes = size_t{kMaxLandscapePixels} * kMaxLandscapePixels * sizeof(float);
constexpr size_t kWayPointsMapBytes = size_t{kWayPointsSide} * kWayPointsSide;
constexpr size_t kGrassMapBytes = size_t{kMaxLandscapePixels} * kMaxLandscapePixels;
// The highest max altitude the game takes; a larger one is lowered to it (with a log line).
constexpr float kMaxAltitudeLimit = 1000.0f;
// Way point map values.
constexpr uint8_t kWayPointFree = 0;
constexpr uint8_t kWayPointBlocked = 1;

struct LandscapeParameters {
    uint32_t sizePixels = 0; // L
    uint32_t partsOnLine = 0;
    uint32_t partSizePixels = 0;
    float pixelSize = 0.0f;   // metres
    float maxAltitude = 0.0f; // metres
};

// The five lines in file order: a 25-character label, then the value (the rest of the line, at most
// 99 characters). Lines that are missing read as 0.
LandscapeParameters ReadLandscapeData(LineReader& lines);
// The same five lines with CR LF ends; reals with one decimal.
std::string WriteLandscapeData(const LandscapeParameters& parameters);

// Whether the parameters describe a landscape the game can hold: 1 <= L <= 320, the part grid
// inside the map (parts on line x part size <= L, both at least 1), a pixel of at least 1 m (the
// height and terrain-hit queries divide by whole metres and millimetres of it) and of at most
// 100 m, and a positive finite max altitude. Returns null when valid, else what is wrong.
const char* LandscapeParametersProblem(const LandscapeParameters& parameters);
