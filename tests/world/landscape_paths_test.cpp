// Way point queries, paths and footprints of CLandscape on small hand-made areas, loaded through the
// real loader: 64 x 64 pixels of 1 m, so 128 x 128 cells of 0.5 m, x and z from -32 to 32.
#include "area_fixture.h"
#include "math/game_random.h"
#include "world/landscape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int kArea = 7;
constexpr int kCells = 128;
const LandscapeParameters kParameters{64, 2, 32, 1.0f, 10.0f};

// The centre of cell (column, row), as the map defines it.
Vector3 Centre(int column, int row) {
    return {column * 0.5f - 32.0f + 0.25f, 0.0f, 32.0f - row * 0.5f - 0.25f};
}

class LandscapePaths : public ::testing::Test {
protected:
    void SetUp() override { Load(); }
    void Block(int column, int row) { map[size_t(row) * kWayPointsSide + column] = 1; }
    void BlockSquare(int column0, int row0, int side) {
        for (int row = row0; row < row0 + side; ++row)
            for (int column = column0; column < column0 + side; ++column)
                Block(column, row);
    }
    void Load() {
        fixture.WriteParameters(kArea, kParameters);
        fixture.WriteAltitude(kArea, std::vector<float>(size_t{kMaxLandscapePixels} * kMaxLandscapePixels, 4.0f));
        fixture.Write(kArea, "WayPointsMap.dat", map);
        ASSERT_EQ(landscape->LoadArea(kArea), 1);
    }
    int BlockedAround(int column, int row, int half) const {
        int blocked = 0;
        for (int r = row - half; r <= row + half; ++r)
            for (int c = column - half; c <= column + half; ++c)
                blocked += landscape->WayPoint(r, c) != 0;
        return blocked;
    }
    int BlockedCells() const {
        int blocked = 0;
        for (int r = 0; r < kCells; ++r)
            for (int c = 0; c < kCells; ++c)
                blocked += landscape->WayPoint(r, c) != 0;
        return blocked;
    }

    AreaFixture fixture;
    std::string map = std::string(kWayPointsMapBytes, '\0');
    std::unique_ptr<CLandscape> landscape = std::make_unique<CLandscape>();
    CreaturePath path;
};

TEST(LandscapePathsEmpty, WithNoAreaEveryCellIsBlocked) {
    auto landscape = std::make_unique<CLandscape>();
    EXPECT_EQ(landscape->GetWayPointValue({0, 0, 0}), 1);
    CreaturePath path;
    EXPECT_EQ(landscape->BuildPath(path, {0, 0, 0}, {1, 0, 1}, nullptr, 0.5f, 1), 0);
    EXPECT_EQ(path.count, 0);
    Vector3 out;
    EXPECT_EQ(landscape->RandomFreePoint({0, 0, 0}, out, 0.0f), 0);
    OccupancyBuffer occupancy;
    landscape->OccupyCells({0, 0, 0}, occupancy, 1.0f);
    EXPECT_EQ(occupancy.mapSerial, 0u);
}

TEST_F(LandscapePaths, WayPointValueOfPointsInsideAndOutside) {
    Block(10, 20);
    map[size_t(30) * kWayPointsSide + 31] = 7;  // any byte but 0 is blocked
    map[size_t(30) * kWayPointsSide + 300] = 0; // the margin beyond 2L is blocked whatever the file says
    Load();
    EXPECT_EQ(landscape->GetWayPointValue(Centre(10, 20)), 1);
    EXPECT_EQ(landscape->GetWayPointValue(Centre(11, 20)), 0);
    EXPECT_EQ(landscape->GetWayPointValue(Centre(31, 30)), 1);
    EXPECT_EQ(landscape->WayPoint(30, 31), 1);
    EXPECT_EQ(landscape->WayPoint(30, 300), 1);
    // Cells of points: the corner cells and the cell borders.
    EXPECT_EQ(landscape->CellOf({-32.0f, 0, 32.0f}), (PathCell{0, 0}));
    EXPECT_EQ(landscape->CellOf({31.99f, 0, -31.99f}), (PathCell{127, 127}));
    EXPECT_EQ(landscape->CellOf({-31.5f, 0, 31.49f}), (PathCell{1, 1}));
    const Vector3 outside[] = {{-32.1f, 0, 0}, {32.0f, 0, 0}, {0, 0, 32.1f},
                               {0, 0, -32.0f}, {NAN, 0, 0},   {0, 0, 1e30f}};
    for (const Vector3& p : outside) {
        EXPECT_EQ(landscape->GetWayPointValue(p), 1) << p.x << "," << p.z;
        const PathCell c = landscape->CellOf(p);
        EXPECT_TRUE(c.column >= 0 && c.column < kCells && c.row >= 0 && c.row < kCells);
    }
}

TEST_F(LandscapePaths, NeighbouringCellsGiveTheStartCentreAndTheExactTarget) {
    const Vector3 from = Centre(20, 20) + Vector3{0.1f, 0, -0.05f}, to = Centre(21, 20) + Vector3{0.1f, 2.5f, 0.1f};
    ASSERT_EQ(landscape->BuildPath(path, from, to, nullptr, 0.5f, 1), 1);
    ASSERT_EQ(path.count, 2);
    EXPECT_EQ(path.points[0], Centre(20, 20));
    EXPECT_EQ(path.points[1], to);
}

TEST_F(LandscapePaths, SameCellIsNoPath) {
    EXPECT_EQ(landscape->BuildPath(path, Centre(20, 20), Centre(20, 20) + Vector3{0.1f, 0, 0}, nullptr, 0.5f, 1), 0);
    EXPECT_EQ(path.count, 0);
}

TEST_F(LandscapePaths, AClearLineStraightensThePathToTwoPoints) {
    const Vector3 from = Centre(10, 10), to = Centre(40, 30);
    ASSERT_EQ(landscape->BuildPath(path, from, to, nullptr, 0.5f, 0), 1);
    EXPECT_GT(path.count, 3);
    ASSERT_EQ(landscape->BuildPath(path, from, to, nullptr, 0.5f, 1), 1);
    ASSERT_EQ(path.count, 2);
    EXPECT_EQ(path.points[0], from);
    EXPECT_EQ(path.points[1], to);
}

TEST_F(LandscapePaths, PathsRoundAWallKeepTheirCornersOffBlockedCells) {
    for (int row = 10; row < 50; ++row)
        Block(30, row);
    Load();
    ASSERT_EQ(landscape->BuildPath(path, Centre(25, 30), Centre(35, 30), nullptr, 0.5f, 1), 1);
    ASSERT_GE(path.count, 3);
    // The kept points are free and one of them turns round an end of the wall.
    bool turns = false;
    for (int i = 0; i < path.count; ++i) {
        const PathCell c = landscape->CellOf(path.points[i]);
        EXPECT_EQ(landscape->WayPoint(c.row, c.column), 0) << i;
        turns = turns || c.row < 10 || c.row >= 50;
    }
    EXPECT_TRUE(turns);
    EXPECT_EQ(path.points[path.count - 1], Centre(35, 30));
}

TEST_F(LandscapePaths, AFramesSearchWorkIsShared) {
    for (int row = 10; row < 50; ++row)
        Block(30, row);
    Load();
    const PathCell from = landscape->CellOf(Centre(25, 30)), to = landscape->CellOf(Centre(35, 30));
    ASSERT_EQ(landscape->FindPath(from, to), 1);
    const std::vector<PathCell> unlimited(landscape->FoundPath().begin(), landscape->FoundPath().end());
    // Enough work left: the same path, and the work it took is spent.
    landscape->StartSearchFrame(5000);
    ASSERT_EQ(landscape->FindPath(from, to), 1);
    EXPECT_EQ(std::vector<PathCell>(landscape->FoundPath().begin(), landscape->FoundPath().end()), unlimited);
    const int spent = 5000 - landscape->SearchCellsLeft();
    EXPECT_GT(spent, 20);
    // Too little left: no path in this frame, and nothing left for the next search either.
    landscape->StartSearchFrame(spent - 1);
    EXPECT_EQ(landscape->FindPath(from, to), 0);
    EXPECT_EQ(landscape->SearchCellsLeft(), 0);
    EXPECT_EQ(landscape->BuildPath(path, Centre(20, 20), Centre(21, 20), nullptr, 0.5f, 1), 0);
    // The next frame has its work again.
    landscape->StartSearchFrame(spent);
    EXPECT_EQ(landscape->FindPath(from, to), 1);
    landscape->StartSearchFrame(-1);
}

TEST_F(LandscapePaths, ABlockedStartCellIsNotAPoint) {
    // Another creature stands in the next cell; its 3 x 3 footprint covers the start cell.
    OccupancyBuffer other;
    landscape->OccupyCells(Centre(21, 20), other, 0.3f);
    ASSERT_EQ(landscape->GetWayPointValue(Centre(20, 20)), 1);
    ASSERT_EQ(landscape->BuildPath(path, Centre(20, 20), Centre(10, 20), nullptr, 0.5f, 0), 1);
    EXPECT_EQ(path.count, static_cast<int>(landscape->FoundPath().size()));
    EXPECT_EQ(path.points[0], Centre(19, 20));
    EXPECT_EQ(path.points[path.count - 1], Centre(10, 20));
}

TEST_F(LandscapePaths, AGoalInABlockedCellMovesToTheNearestAllowedCell) {
    BlockSquare(50, 50, 10);
    Load();
    // The nearest ring around cell (55, 55) with free cells is 5 out; of those, (50, 60) is nearest
    // to the walker coming from the west.
    const Vector3 from = Centre(40, 55), goal = Centre(55, 55);
    EXPECT_EQ(landscape->NearestAllowedCell(goal, from, 0), Centre(50, 60));
    ASSERT_EQ(landscape->BuildPath(path, from, goal, nullptr, 0.5f, 1), 1);
    EXPECT_EQ(path.points[path.count - 1], Centre(50, 60));
    // A free point is its own nearest allowed cell.
    EXPECT_EQ(landscape->NearestAllowedCell(from, goal, 0), from);
}

TEST_F(LandscapePaths, AGoalWithNoAllowedCellWithin199RingsIsNoPath) {
    const Vector3 farOutside = {500.0f, 0.0f, 0.0f};
    EXPECT_EQ(landscape->NearestAllowedCell(farOutside, Centre(20, 20), 0), farOutside);
    EXPECT_EQ(landscape->BuildPath(path, Centre(20, 20), farOutside, nullptr, 0.5f, 1), 0);
    EXPECT_EQ(path.count, 0);
    // Just outside the edge, the nearest inside cell is taken.
    ASSERT_EQ(landscape->BuildPath(path, Centre(120, 20), {33.0f, 0.0f, Centre(120, 20).z}, nullptr, 0.5f, 1), 1);
    EXPECT_EQ(path.points[path.count - 1], Centre(127, 20));
}

TEST_F(LandscapePaths, FootprintsAre3x3Or5x5ByRadius) {
    struct Case {
        float radius;
        int blocked;
    };
    // Half a pixel is 0.5 m: below one pixel of radius 3 x 3, from one pixel 5 x 5.
    for (const Case c : {Case{0.0f, 9}, Case{0.2f, 9}, Case{0.5f, 9}, Case{0.99f, 9}, Case{1.0f, 25}, Case{4.0f, 25},
                         Case{NAN, 9}, Case{-1.0f, 9}}) {
        OccupancyBuffer occupancy;
        landscape->OccupyCells(Centre(40, 40), occupancy, c.radius);
        EXPECT_EQ(BlockedCells(), c.blocked) << c.radius;
        EXPECT_EQ(BlockedAround(40, 40, c.blocked == 9 ? 1 : 2), c.blocked) << c.radius;
        landscape->VacateCells(occupancy);
        EXPECT_EQ(BlockedCells(), 0) << c.radius;
    }
}

TEST_F(LandscapePaths, VacatingFreesOnlyTheCellsItsOwnerBlocked) {
    Block(41, 40);
    Load();
    OccupancyBuffer first, second;
    landscape->OccupyCells(Centre(40, 40), first, 0.3f);
    landscape->OccupyCells(Centre(42, 40), second, 0.3f); // shares column 41 with the first
    EXPECT_EQ(BlockedCells(), 9 + 6);
    landscape->VacateCells(first);
    // The terrain cell and the cells the second creature blocked stay blocked; the cells of column
    // 41 it stands on were the first one's and are free again.
    EXPECT_EQ(landscape->WayPoint(40, 41), 1);
    EXPECT_EQ(BlockedAround(43, 40, 1), 6);
    EXPECT_EQ(BlockedCells(), 7);
    // Claiming again elsewhere without freeing first does not leave the old cells blocked.
    landscape->OccupyCells(Centre(60, 60), second, 1.0f);
    landscape->OccupyCells(Centre(80, 80), second, 1.0f);
    EXPECT_EQ(BlockedCells(), 1 + 25);
    EXPECT_EQ(BlockedAround(80, 80, 2), 25);
    landscape->VacateCells(second);
    EXPECT_EQ(BlockedCells(), 1);
}

TEST_F(LandscapePaths, FootprintsAtTheEdgeStayInsideTheMap) {
    OccupancyBuffer occupancy;
    landscape->OccupyCells({-40.0f, 0.0f, 40.0f}, occupancy, 2.0f); // clamped to the corner cell (0, 0)
    EXPECT_EQ(BlockedCells(), 9);
    EXPECT_EQ(BlockedAround(1, 1, 1), 9);
    landscape->VacateCells(occupancy);
    EXPECT_EQ(BlockedCells(), 0);
}

TEST_F(LandscapePaths, AFootprintFromTheAreaBeforeFreesNothingInTheNext) {
    OccupancyBuffer occupancy;
    landscape->OccupyCells(Centre(40, 40), occupancy, 1.0f);
    BlockSquare(38, 38, 5); // the next map has terrain where the footprint was
    Load();
    landscape->VacateCells(occupancy);
    EXPECT_EQ(BlockedAround(40, 40, 2), 25);
    EXPECT_EQ(occupancy.mapSerial, 0u);
}

TEST_F(LandscapePaths, BuildPathLeavesTheWalkerOnItsOwnFootprint) {
    OccupancyBuffer occupancy;
    const Vector3 from = Centre(40, 40), to = Centre(70, 40);
    landscape->OccupyCells(from, occupancy, 1.0f);
    ASSERT_EQ(landscape->BuildPath(path, from, to, &occupancy, 1.0f, 1), 1);
    EXPECT_EQ(path.points[0], from); // its own footprint did not block the start cell
    EXPECT_EQ(BlockedAround(40, 40, 2), 25);
    EXPECT_EQ(BlockedCells(), 25);
    // A failed build claims the footprint again too.
    EXPECT_EQ(landscape->BuildPath(path, from, Centre(40, 40), &occupancy, 1.0f, 1), 0);
    EXPECT_EQ(BlockedCells(), 25);
}

TEST_F(LandscapePaths, RandomFreePoint) {
    GameSrand(5);
    Vector3 out;
    const Vector3 centre = Centre(60, 60) + Vector3{0, 1.5f, 0};
    EXPECT_EQ(landscape->RandomFreePoint(centre, out, 0.0f), 1);
    EXPECT_EQ(out, centre);
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(landscape->RandomFreePoint(centre, out, 3.0f), 1);
        EXPECT_NEAR(std::hypot(out.x - centre.x, out.z - centre.z), 3.0f, 1e-4f);
        EXPECT_EQ(out.y, centre.y);
    }
    // Everything blocked but the centre: 49 tries, then 0 with the last try in `out`.
    map.assign(kWayPointsMapBytes, '\1');
    map[size_t(60) * kWayPointsSide + 60] = 0;
    Load();
    EXPECT_EQ(landscape->RandomFreePoint(centre, out, 0.0f), 1);
    EXPECT_EQ(landscape->RandomFreePoint(centre, out, 3.0f), 0);
    EXPECT_NEAR(std::hypot(out.x - centre.x, out.z - centre.z), 3.0f, 1e-4f);
}

TEST_F(LandscapePaths, DamagedMapsGiveBlockedCellsNotReadsOutsideTheMap) {
    // Short: the rows the file does not reach are blocked.
    fixture.Write(kArea, "WayPointsMap.dat", std::string(size_t{kWayPointsSide} * 10 + 5, '\0'));
    ASSERT_EQ(landscape->LoadArea(kArea), 1);
    EXPECT_EQ(landscape->WayPoint(9, 100), 0);
    EXPECT_EQ(landscape->WayPoint(10, 4), 0);
    EXPECT_EQ(landscape->WayPoint(10, 5), 1);
    EXPECT_EQ(landscape->WayPoint(50, 50), 1);
    // A goal in the blocked rows moves up to the nearest cell the file gave.
    ASSERT_EQ(landscape->BuildPath(path, Centre(50, 5), Centre(50, 50), nullptr, 0.5f, 1), 1);
    EXPECT_LE(landscape->CellOf(path.points[path.count - 1]).row, 10);
    // Empty: all blocked.
    fixture.Write(kArea, "WayPointsMap.dat", "");
    ASSERT_EQ(landscape->LoadArea(kArea), 1);
    EXPECT_EQ(BlockedCells(), kCells * kCells);
    // Random bytes, oversized: only 0 and 1 inside, a blocked margin, and every built path on free cells.
    std::mt19937 random(7);
    std::string bytes(kWayPointsMapBytes + 1000, '\0');
    for (char& b : bytes)
        b = random() % 4 == 0 ? static_cast<char>(random() % 256) : '\0';
    fixture.Write(kArea, "WayPointsMap.dat", bytes);
    ASSERT_EQ(landscape->LoadArea(kArea), 1);
    for (uint32_t r = 0; r < kWayPointsSide; ++r)
        for (uint32_t c = 0; c < kWayPointsSide; ++c)
            ASSERT_EQ(landscape->WayPoint(r, c), (r >= kCells || c >= kCells || bytes[r * kWayPointsSide + c]) ? 1 : 0);
    int built = 0;
    for (int i = 0; i < 200; ++i) {
        const Vector3 from = Centre(random() % kCells, random() % kCells);
        const Vector3 to = {static_cast<float>(random() % 80) - 40.0f, 0.0f, static_cast<float>(random() % 80) - 40.0f};
        if (!landscape->BuildPath(path, from, to, nullptr, 0.5f, 0)) continue;
        ++built;
        for (int k = 1; k < path.count; ++k)
            EXPECT_EQ(landscape->GetWayPointValue(path.points[k]), 0);
    }
    EXPECT_GT(built, 0);
}

} // namespace
