// Building the spawn points of an area from a place map: kind slots, models and seeds of each code,
// groups with their followers, the bounded follower search, and the saved-game round trip.
#include "creatures/spawn_points.h"
#include "formats/monster_place_map.h"
#include "math/game_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string_view>

namespace {

constexpr uint32_t kSide = 64;

// Open ground of 64 m with 1 m pixels: every random free point is found at the distance asked.
SpawnGround OpenGround() {
    SpawnGround ground;
    ground.sizePixels = kSide;
    ground.sizeMetres = static_cast<float>(kSide);
    ground.pixelSize = 1.0f;
    ground.randomFreePoint = [](const Vector3& centre, Vector3& out, float distance) {
        const float angle = static_cast<float>(GameRand() % 360) * 0.0174533f;
        out = {centre.x + distance * std::cos(angle), 0.0f, centre.z + distance * std::sin(angle)};
        return 1;
    };
    return ground;
}

std::vector<uint8_t> MapWith(std::initializer_list<std::pair<uint32_t, uint8_t>> cells) {
    std::vector<uint8_t> map(MonsterPlaceMapBytes(kSide));
    for (const auto& [index, code] : cells)
        map[index] = code;
    return map;
}

constexpr uint32_t Cell(uint32_t row, uint32_t column) {
    return row * kSide + column;
}

TEST(SpawnList, KindSlotsFollowTheAreaRules) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        for (int32_t area = 1; area <= 3; ++area) {
            GameSrand(seed);
            CSpawnList list;
            list.Build(area, MapWith({}), OpenGround(), 7);
            std::set<int32_t> kinds(list.KindSlots().begin(), list.KindSlots().end());
            ASSERT_EQ(kinds.size(), 4u) << "distinct kinds, area " << area;
            if (area == 1) {
                EXPECT_EQ(kinds, (std::set<int32_t>{0, 1, 2, 4}));
            }
            if (area == 2) {
                EXPECT_TRUE(kinds.count(3));
            }
            if (area == 3) {
                EXPECT_TRUE(kinds.count(4));
                EXPECT_GE(*kinds.begin(), 4);
            }
            EXPECT_LE(*kinds.rbegin(), 12);
        }
    }
}

TEST(SpawnList, EachCodeGetsItsModelSeedAndPosition) {
    GameSrand(3);
    CSpawnList list;
    list.Build(2,
               MapWith({{Cell(0, 0), PLACE_CODE_CHICKEN},
                        {Cell(1, 5), PLACE_CODE_BOSS},
                        {Cell(2, 7), 3},
                        {Cell(3, 3), 12},
                        {Cell(3, 4), PLACE_CODE_RANDOM_BUM}}),
               OpenGround(), 77);
    const auto points = list.Points();
    ASSERT_EQ(points.size(), 4u) << "code 12 places nothing";
    EXPECT_EQ(std::string_view(points[0].model), kChickenModel);
    EXPECT_EQ(points[0].seed, -1);
    // Cell (0, 0) of a 64 m landscape is the north-west corner.
    EXPECT_FLOAT_EQ(points[0].position.x, -31.5f);
    EXPECT_FLOAT_EQ(points[0].position.z, 31.5f);
    EXPECT_EQ(std::string_view(points[1].model), BossModel(2));
    EXPECT_EQ(points[1].seed, 77);
    // Code 3: kind slot 1, either size.
    const int kind = list.KindSlots()[1];
    EXPECT_TRUE(std::string_view(points[2].model) == BumModel(kind, 0) ||
                std::string_view(points[2].model) == BumModel(kind, 1));
    EXPECT_EQ(points[3].code, PLACE_CODE_RANDOM_BUM);
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].id, static_cast<int32_t>(i));
        EXPECT_EQ(points[i].leader, nullptr);
        EXPECT_EQ(points[i].creature, nullptr);
    }
}

// Groups of area 1 have 2 to 4 followers, elsewhere 4 to 8; every follower shares the leader's
// texture variant, names the leader and stands 5 to 10 m from it on a cell without a code.
TEST(SpawnList, GroupsHaveTheirSizesAndShareTheLeadersVariant) {
    for (int32_t area = 1; area <= 3; ++area) {
        std::set<int> sizes;
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            GameSrand(seed);
            CSpawnList list;
            list.Build(area, MapWith({{Cell(32, 32), 7}}), OpenGround(), 5);
            const auto points = list.Points();
            ASSERT_GE(points.size(), 1u);
            const SpawnPoint& leader = points[0];
            EXPECT_TRUE(leader.IsGroupLeader());
            EXPECT_EQ(std::string_view(leader.model), BumModel(list.KindSlots()[1], 0));
            for (size_t i = 1; i < points.size(); ++i) {
                const SpawnPoint& f = points[i];
                EXPECT_EQ(f.code, 3);
                EXPECT_EQ(f.seed, leader.seed);
                EXPECT_EQ(f.leader, &leader);
                EXPECT_EQ(f.leaderId, leader.id);
                const float d = std::hypot(f.position.x - leader.position.x, f.position.z - leader.position.z);
                EXPECT_GE(d, 4.99f);
                EXPECT_LE(d, 10.01f);
            }
            sizes.insert(static_cast<int>(points.size()) - 1);
        }
        const std::set<int> expected = area == 1 ? std::set<int>{2, 3, 4} : std::set<int>{4, 5, 6, 7, 8};
        EXPECT_EQ(sizes, expected) << "area " << area;
    }
}

// A leader with no free ground round it: the search gives up after a bounded number of tries and
// the followers are dropped, instead of the area load drawing points for ever.
TEST(SpawnList, ABoxedInLeaderLosesItsFollowersInsteadOfHanging) {
    SpawnGround walled = OpenGround();
    int searches = 0;
    walled.randomFreePoint = [&searches](const Vector3& centre, Vector3& out, float) {
        ++searches;
        out = centre;
        return 0;
    };
    GameSrand(9);
    CSpawnList list;
    list.Build(2, MapWith({{Cell(10, 10), 6}}), walled, 1);
    EXPECT_EQ(list.Points().size(), 1u);
    EXPECT_LE(searches, 8 * CSpawnList::kFollowerAttempts);

    // Every drawn point lands on another code: the same.
    SpawnGround crowded = OpenGround();
    crowded.randomFreePoint = [](const Vector3&, Vector3& out, float) {
        out = {-31.5f, 0.0f, 31.5f}; // cell (0, 0), which holds a chicken
        return 1;
    };
    list.Build(2, MapWith({{Cell(0, 0), PLACE_CODE_CHICKEN}, {Cell(10, 10), 6}}), crowded, 1);
    EXPECT_EQ(list.Points().size(), 2u);
}

TEST(SpawnList, AMapOfTheWrongSizeGivesNoPoints) {
    CSpawnList list;
    std::vector<uint8_t> map = MapWith({{Cell(1, 1), 2}});
    map.pop_back();
    list.Build(1, map, OpenGround(), 1);
    EXPECT_TRUE(list.Points().empty());
}

TEST(SpawnList, SavedPointsComeBackWithLeadersAndWithoutCreatures) {
    GameSrand(4);
    CSpawnList list;
    list.Build(3, MapWith({{Cell(5, 5), 2}, {Cell(30, 30), 8}}), OpenGround(), 11);
    list.Points()[0].dead = 1;
    const std::vector<SavedSpawnPoint> saved = list.Save();
    ASSERT_EQ(saved.size(), list.Points().size());

    CSpawnList restored;
    ASSERT_TRUE(restored.Restore(saved));
    ASSERT_EQ(restored.Points().size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i) {
        const SpawnPoint& a = list.Points()[i];
        const SpawnPoint& b = restored.Points()[i];
        EXPECT_EQ(a.code, b.code);
        EXPECT_EQ(a.id, b.id);
        EXPECT_EQ(a.dead, b.dead);
        EXPECT_EQ(a.seed, b.seed);
        EXPECT_EQ(std::string_view(a.model), std::string_view(b.model));
        EXPECT_FLOAT_EQ(a.position.x, b.position.x);
        EXPECT_EQ(b.creature, nullptr);
        EXPECT_EQ(b.leader == nullptr, a.leader == nullptr);
        if (b.leader != nullptr) {
            EXPECT_EQ(b.leader->id, a.leader->id);
        }
    }

    // A leader id that names no point leaves an independent monster.
    std::vector<SavedSpawnPoint> broken = saved;
    broken.back().leaderId = 9999;
    ASSERT_TRUE(restored.Restore(broken));
    EXPECT_EQ(restored.Points().back().leader, nullptr);
    EXPECT_EQ(restored.Points().back().leaderId, -1);

    EXPECT_FALSE(restored.Restore(std::vector<SavedSpawnPoint>(CSpawnList::kMaxSpawnPoints + 1)));
    EXPECT_TRUE(restored.Points().empty());
}

} // namespace
