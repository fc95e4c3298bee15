// The way point map of each area as the data build writes it ("WayPointsMap.dat"):
// 1. the terrain's walkability (AreaTerrain::WayPoints: deep water, steep slopes and the border
//    blocked, bridge decks free);
// 2. the footprints of the area's static objects, stamped in by their layout;
// 3. the check: every point of area_plan::MustReachPoints lies on a free cell that a walk over free
//    cells (8 neighbours) from the hero's start reaches, or the data build fails naming the point;
// 4. every free cell that walk does not reach is blocked, so the map is one walkable region and
//    nothing that picks free cells (monster places, wandering, dropped items) lands where no path
//    leads.
// Built once per area on first use, safely from any thread, and shared by every generator of the run.
#pragma once

#include "area_plan.h"
#include "area_terrain.h"

#include <cstdint>
#include <span>
#include <vector>

// The finished map of area 1, 2 or 3 (640 x 640 cells). Throws std::runtime_error when a point the
// hero must reach cannot be reached.
const std::vector<uint8_t>& WayPointsOf(int area);

// Steps 3 and 4 on a map: throws std::runtime_error("area N: NAME cannot be reached on foot from
// the start") for the first point of `mustReach` off the start's region, else blocks every free
// cell outside that region.
void KeepStartRegion(const AreaTerrain& terrain, std::span<const area_plan::NamedPoint> mustReach,
                     std::vector<uint8_t>& wayPoints);

// Free cells of the map, and the regions they form (8 neighbours): how many and the largest's size.
struct RegionCount {
    int regions = 0;
    int largest = 0;
};
RegionCount CountRegions(const std::vector<uint8_t>& wayPoints);
