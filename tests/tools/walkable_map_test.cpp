// The generator's way point map: the check that refuses an area whose planned places cannot be
// reached on foot, the blocking of every cell no path from the start reaches, and the plan's list
// of points that must be reached.
#include "area_plan.h"
#include "area_terrain.h"
#include "walkable_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

size_t Index(const WayPointCell& cell) {
    return size_t(cell.row) * kWayPointsSide + cell.column;
}

// Blocks a ring of cells between radius `inner` and `outer` metres round a point.
void BlockRing(const AreaTerrain& terrain, std::vector<uint8_t>& cells, area_plan::Point at, float inner, float outer) {
    for (float dz = -outer; dz <= outer; dz += 0.25f)
        for (float dx = -outer; dx <= outer; dx += 0.25f) {
            const float d = std::hypot(dx, dz);
            if (d >= inner && d <= outer) cells[Index(CellOf(terrain, at.x + dx, at.z + dz))] = kWayPointBlocked;
        }
}

TEST(WalkableMap, EveryAreaIsOneRegionHoldingEveryPointToReach) {
    for (int area = 1; area <= area_plan::kAreaCount; ++area) {
        const std::vector<uint8_t>& cells = WayPointsOf(area);
        EXPECT_EQ(CountRegions(cells).regions, 1) << area;
        for (const area_plan::NamedPoint& p : area_plan::MustReachPoints(area_plan::PlanOf(area)))
            EXPECT_EQ(cells[Index(CellOf(TerrainOf(area), p.at.x, p.at.z))], kWayPointFree) << area << " " << p.name;
    }
}

TEST(WalkableMap, APlaceCutOffFromTheStartFailsTheArea) {
    const AreaTerrain& terrain = TerrainOf(1);
    const area_plan::AreaPlan& plan = terrain.Plan();
    const auto mustReach = area_plan::MustReachPoints(plan);
    // A wall round the lair makes it an island.
    std::vector<uint8_t> cells = terrain.WayPoints();
    BlockRing(terrain, cells, plan.bossLair.at, 12.0f, 13.0f);
    try {
        KeepStartRegion(terrain, mustReach, cells);
        FAIL() << "an unreachable lair was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  std::string("area 1: ") + plan.bossLair.name + " cannot be reached on foot from the start");
    }
    // A person standing in a blocked cell fails too, by his name.
    cells = terrain.WayPoints();
    cells[Index(CellOf(terrain, plan.people[1].at.x, plan.people[1].at.z))] = kWayPointBlocked;
    EXPECT_THROW(KeepStartRegion(terrain, mustReach, cells), std::runtime_error);
}

TEST(WalkableMap, CellsNoPathReachesAreBlocked) {
    const AreaTerrain& terrain = TerrainOf(1);
    std::vector<uint8_t> cells = terrain.WayPoints();
    // An island of free ground far from every planned point (a ring round free ground in the south-east).
    const area_plan::Point island = {130.0f, -130.0f};
    BlockRing(terrain, cells, island, 4.0f, 5.0f);
    const WayPointCell centre = CellOf(terrain, island.x, island.z);
    ASSERT_EQ(cells[Index(centre)], kWayPointFree);
    ASSERT_GE(CountRegions(cells).regions, 2);
    KeepStartRegion(terrain, area_plan::MustReachPoints(terrain.Plan()), cells);
    EXPECT_EQ(cells[Index(centre)], kWayPointBlocked);
    EXPECT_EQ(CountRegions(cells).regions, 1);
}

TEST(WalkableMap, TalkPointsLieInFrontOfEachPerson) {
    for (int area = 1; area <= area_plan::kAreaCount; ++area) {
        const area_plan::AreaPlan& plan = area_plan::PlanOf(area);
        for (size_t i = 0; i < plan.people.size(); ++i) {
            const area_plan::Point at = plan.people[i].at, talk = area_plan::TalkPoint(plan, i);
            const area_plan::Point facing = area_plan::PersonFacing(plan, i);
            EXPECT_NEAR(std::hypot(talk.x - at.x, talk.z - at.z), area_plan::kTalkDistance, 1e-4f);
            // On the line towards where he looks.
            const float cross = (talk.x - at.x) * (facing.z - at.z) - (talk.z - at.z) * (facing.x - at.x);
            EXPECT_NEAR(cross, 0.0f, 1e-2f);
        }
    }
}

} // namespace
