// The generated monster places of the three areas, checked against the ground the game loads: one
// boss cell in the lair, groups and singles in the zones only, chickens in the village of area 1,
// every code on walkable way point cells and none within spawn reach of the start.
#include "formats/monster_place_map.h"
#include "resources/pack_manager.h"
#include "world/landscape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

extern CPackManager g_PackManager;

namespace {

std::vector<uint8_t> ReadPlaceMap(int area) {
    char path[96];
    std::snprintf(path, sizeof path, "Data/Landscape/Area%02d/MonstersPlaceMap.dat", area);
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Placed {
    uint8_t code;
    Vector3 at;
};

class MonsterPlaces : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        g_PackManager.Open(false);
        ASSERT_EQ(landscape->LoadArea(GetParam()), 1);
        const std::vector<uint8_t> map = ReadPlaceMap(GetParam());
        const uint32_t side = landscape->Parameters().sizePixels;
        ASSERT_EQ(map.size(), MonsterPlaceMapBytes(side));
        for (uint32_t row = 0; row < side; ++row)
            for (uint32_t column = 0; column < side; ++column)
                if (const uint8_t code = map[size_t(row) * side + column]; code != PLACE_CODE_NONE)
                    placed.push_back({code, MonsterPlaceCellCentre(row, column, landscape->SizeMetres(),
                                                                   landscape->Parameters().pixelSize)});
    }
    void TearDown() override { g_PackManager.Shutdown(); }

    static float Distance(const Vector3& a, float x, float z) { return std::hypot(a.x - x, a.z - z); }

    std::unique_ptr<CLandscape> landscape = std::make_unique<CLandscape>();
    std::vector<Placed> placed;
};

TEST_P(MonsterPlaces, CodesStandOnWalkableGroundAwayFromTheStart) {
    ASSERT_FALSE(placed.empty());
    int bosses = 0, groups = 0, singles = 0, chickens = 0;
    for (const Placed& p : placed) {
        // All four way point cells of the pixel are free.
        const uint32_t column = static_cast<uint32_t>((p.at.x + 160.0f) * 2.0f);
        const uint32_t row = static_cast<uint32_t>((160.0f - p.at.z) * 2.0f);
        for (uint32_t dy = 0; dy < 2; ++dy)
            for (uint32_t dx = 0; dx < 2; ++dx)
                EXPECT_EQ(landscape->WayPoint(row - row % 2 + dy, column - column % 2 + dx), kWayPointFree)
                    << "code " << int(p.code) << " at " << p.at.x << " " << p.at.z;
        EXPECT_GE(p.code, PLACE_CODE_RANDOM_BUM);
        EXPECT_LE(p.code, PLACE_CODE_BOSS);
        bosses += p.code == PLACE_CODE_BOSS;
        chickens += p.code == PLACE_CODE_CHICKEN;
        groups += p.code >= PLACE_CODE_GROUP_FIRST && p.code <= PLACE_CODE_GROUP_LAST;
        singles += p.code <= PLACE_CODE_SLOT_BUM_LAST;
        if (p.code != PLACE_CODE_CHICKEN) {
            EXPECT_GT(Distance(p.at, -128, -128), 34.0f);
        }
    }
    EXPECT_EQ(bosses, 1);
    EXPECT_GE(groups, 3);
    EXPECT_GE(singles, 30);
    EXPECT_EQ(chickens > 0, GetParam() == 1);
}

// Strength rises away from the village: the boss lies across the area, and the far half of the
// area holds at least as many monster places as the near half.
TEST_P(MonsterPlaces, TheBossAndMostMonstersLieFarFromTheStart) {
    int near = 0, far = 0;
    for (const Placed& p : placed) {
        const float fromStart = Distance(p.at, -128, -128);
        if (p.code == PLACE_CODE_BOSS) {
            EXPECT_GT(fromStart, 300.0f);
        }
        if (p.code != PLACE_CODE_CHICKEN) (fromStart < 180.0f ? near : far)++;
    }
    EXPECT_GE(far, near);
}

INSTANTIATE_TEST_SUITE_P(Areas, MonsterPlaces, ::testing::Values(1, 2, 3));

} // namespace
