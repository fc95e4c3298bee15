// The world collision and picking queries over stand-in creatures and static objects, and the
// terrain of a small hand-made area (64 x 64 pixels of 1 m, x and z from -32 to 32).
#include "app/input_state.h"
#include "area_fixture.h"
#include "creatures/enumerations.h"
#include "creatures/game_object.h"
#include "render/camera.h"
#include "world/landscape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kArea = 7;
const LandscapeParameters kParameters{64, 2, 32, 1.0f, 10.0f};
constexpr float kGround = 4.0f;

struct Creatures : ICreatureQuerySource {
    int QueryCreatureCount() const override { return static_cast<int>(slots.size()); }
    CGameObject* LivingCreature(int slot) const override {
        return slot < static_cast<int>(alive.size()) && alive[slot] ? slots[slot] : nullptr;
    }
    std::vector<CGameObject*> slots;
    std::vector<bool> alive;
};

// A static object as a sphere: enough to tell the order in which the queries try objects.
struct Ball : IQueryShape {
    Ball(const Vector3& at, float r, int32_t type) : centre(at), radius(r) { object.objectType = type; }
    CGameObject& QueryObject() override { return object; }
    bool RayHit(const Vector3& origin, const Vector3& end, Vector3& point, bool) override {
        return Hit(origin, Normalise(end - origin), 3.4e38f, point);
    }
    bool SegmentHit(const Vector3& origin, const Vector3& end, float maxDistance, Vector3& point) override {
        return Hit(origin, Normalise(end - origin), maxDistance, point);
    }
    bool Hit(const Vector3& origin, const Vector3& direction, float reach, Vector3& point) {
        const Vector3 toCentre = centre - origin;
        const float along = Dot(toCentre, direction);
        const float miss = Dot(toCentre, toCentre) - along * along;
        if (along < 0.0f || miss > radius * radius) return false;
        const float t = along - std::sqrt(radius * radius - miss);
        if (t > reach) return false;
        point = origin + direction * t;
        ++tests;
        return true;
    }
    CGameObject object;
    Vector3 centre;
    float radius;
    int tests = 0;
};

struct Statics : IStaticQuerySource {
    struct Part {
        std::vector<Ball*> trees, objects;
    };
    int QueryPartCount() const override { return static_cast<int>(parts.size()); }
    int QueryTreeCount(int part) const override { return static_cast<int>(parts[part].trees.size()); }
    IQueryShape* QueryTree(int part, int index) override { return parts[part].trees[index]; }
    int QueryObjectCount(int part) const override { return static_cast<int>(parts[part].objects.size()); }
    IQueryShape* QueryObject(int part, int index) override { return parts[part].objects[index]; }
    std::vector<Part> parts;
};

class WorldQueries : public ::testing::Test {
protected:
    void SetUp() override {
        fixture.WriteFlatArea(kArea, kParameters, kGround);
        ASSERT_EQ(landscape->LoadArea(kArea), 1);
        landscape->SetCreatureQuerySource(&creatures);
        landscape->SetStaticQuerySource(&statics);
    }
    CGameObject& AddCreature(const Vector3& centre, float radius, bool alive = true) {
        auto& c = *owned.emplace_back(std::make_unique<CGameObject>());
        c.objectClass = GCLASS_ALIVE;
        c.centre = centre;
        c.radius = radius;
        creatures.slots.push_back(&c);
        creatures.alive.push_back(alive);
        return c;
    }

    AreaFixture fixture;
    std::unique_ptr<CLandscape> landscape = std::make_unique<CLandscape>();
    std::vector<std::unique_ptr<CGameObject>> owned;
    Creatures creatures;
    Statics statics;
    const Vector3 origin = {0, 6, 0}, end = {20, 6, 0};
};

TEST_F(WorldQueries, ASegmentThroughTwoCreaturesReportsTheNearer) {
    AddCreature({-10, 6, 0}, 1.0f);                   // the hero, behind the origin
    CGameObject& far = AddCreature({12, 6, 0}, 1.0f); // slot 1
    CGameObject& near = AddCreature({5, 6, 0}, 1.0f); // slot 2
    Vector3 point;
    ASSERT_EQ(landscape->SegmentQuery(origin, end, point, 1), 1);
    EXPECT_EQ(point, near.centre); // a creature's hit point is its centre
    EXPECT_EQ(landscape->GetLastHit().object, &near);
    EXPECT_EQ(landscape->GetLastHit().objectClass, GCLASS_ALIVE);
    // Without the nearest flag the first creature in list order wins.
    ASSERT_EQ(landscape->SegmentQuery(origin, end, point, 0), 1);
    EXPECT_EQ(point, far.centre);
    EXPECT_EQ(landscape->GetLastHit().object, &far);
}

TEST_F(WorldQueries, TheHeroIsTestedLast) {
    CGameObject& hero = AddCreature({3, 6, 0}, 1.0f);
    CGameObject& monster = AddCreature({8, 6, 0}, 1.0f);
    Vector3 point;
    // The hero stands in front of the monster on the same line: the monster is found.
    ASSERT_EQ(landscape->SegmentQuery(origin, end, point, 1), 1);
    EXPECT_EQ(landscape->GetLastHit().object, &monster);
    // Off the line, or dead, the monster leaves the hero to be found.
    monster.centre = {8, 6, 5};
    ASSERT_EQ(landscape->SegmentQuery(origin, end, point, 1), 1);
    EXPECT_EQ(landscape->GetLastHit().object, &hero);
    monster.centre = {8, 6, 0};
    creatures.alive[1] = false;
    ASSERT_EQ(landscape->SegmentQuery(origin, end, point, 0), 1);
    EXPECT_EQ(landscape->GetLastHit().object, &hero);
}

TEST_F(WorldQueries, ACreatureIsHitWithin07OfItsRadius) {
    AddCreature({-50, 0, -50}, 1.0f); // the hero, far away
    CGameObject& monster = AddCreature({10, 6, 0}, 2.0f);
    landscape->Filters().terrain = false;
    for (const auto& [offset, hit] : {std::pair{0.0f, 1}, {1.39f, 1}, {1.41f, 0}, {1.9f, 0}, {-1.39f, 1}}) {
        monster.centre = {10, 6, offset};
        Vector3 point = {7, 7, 7};
        EXPECT_EQ(landscape->SegmentQuery(origin, end, point, 1), hit) << offset;
        EXPECT_EQ(point, hit ? monster.centre : Vector3(7, 7, 7)) << offset;
    }
}

TEST_F(WorldQueries, AMissLeavesTheOutputAndTheLastHitUnchanged) {
    CGameObject& hero = AddCreature({0, 6, 8}, 1.0f);
    Ball stone({10, 6, 9}, 1.0f, GTYPE_STONE);
    statics.parts.push_back({{}, {&stone}});
    Vector3 point;
    ASSERT_EQ(landscape->SegmentQuery({0, 6, 3}, {0, 6, 20}, point, 1), 1);
    ASSERT_EQ(landscape->GetLastHit().object, &hero);
    // Level above the flat ground, past everything: no creature, no object, no terrain.
    point = {1, 2, 3};
    EXPECT_EQ(landscape->SegmentQuery(origin, end, point, 1), 0);
    EXPECT_EQ(landscape->SegmentQuery(origin, end, point, 0), 0);
    EXPECT_EQ(landscape->RayQuery(origin, end, 50.0f, point), 0);
    EXPECT_EQ(point, (Vector3{1, 2, 3}));
    EXPECT_EQ(landscape->GetLastHit().object, &hero);
    // With the terrain switched off a line into the ground hits nothing either.
    landscape->Filters().terrain = false;
    EXPECT_EQ(landscape->SegmentQuery(origin, {20, -6, 0}, point, 1), 0);
    EXPECT_EQ(point, (Vector3{1, 2, 3}));
}

TEST_F(WorldQueries, SwitchedOffCreaturesAreNotTested) {
    AddCreature({5, 6, 0}, 1.0f);
    landscape->Filters().creatures = false;
    Vector3 point = {1, 2, 3};
    EXPECT_EQ(landscape->SegmentQuery(origin, end, point, 1), 0);
    EXPECT_EQ(point, (Vector3{1, 2, 3}));
}

TEST_F(WorldQueries, StaticObjectsByPartWithTheFilters) {
    Ball tree({14, 6, 0}, 1.0f, GTYPE_TREE), stone({6, 6, 0}, 1.0f, GTYPE_STONE);
    Ball building({9, 6, 0}, 1.0f, GTYPE_BUILDING), bridge({4, 6, 0}, 1.0f, GTYPE_BRIDGE);
    Ball fence({11, 6, 0}, 1.0f, GTYPE_FENCE);
    // Part 0: a tree, then a building nearer than it; part 1: the stone, the bridge, a fence.
    statics.parts.push_back({{&tree}, {&building}});
    statics.parts.push_back({{}, {&stone, &bridge, &fence}});
    struct Case {
        bool trees, stones, buildings;
        int nearest;
        const Ball* expected;
    };
    const Case cases[] = {
        // The first object hit in a part stands for the part, even when a later one is nearer.
        {true, true, true, 1, &stone},    {true, true, true, 0, &tree},     {false, true, true, 0, &building},
        {false, false, true, 1, &bridge}, {false, false, false, 1, &fence}, {true, false, false, 0, &tree},
        {true, false, false, 1, &fence},
    };
    for (const Case& c : cases) {
        landscape->Filters() = {true, c.stones, c.trees, c.buildings, true};
        Vector3 point;
        ASSERT_EQ(landscape->SegmentQuery(origin, end, point, c.nearest), 1);
        EXPECT_EQ(landscape->GetLastHit().object, &c.expected->object) << c.trees << c.stones << c.buildings;
        EXPECT_NEAR(point.x, c.expected->centre.x - 1.0f, 1e-4f);
    }
}

TEST_F(WorldQueries, CreaturesComeBeforeObjectsAndTheNearestOfBothIsKept) {
    AddCreature({-30, 6, -30}, 1.0f);
    CGameObject& monster = AddCreature({10, 6, 0}, 1.0f);
    Ball stone({5, 6, 0}, 1.0f, GTYPE_STONE);
    statics.parts.push_back({{}, {&stone}});
    Vector3 point;
    ASSERT_EQ(landscape->SegmentQuery(origin, end, point, 0), 1);
    EXPECT_EQ(landscape->GetLastHit().object, &monster);
    ASSERT_EQ(landscape->SegmentQuery(origin, end, point, 1), 1);
    EXPECT_EQ(landscape->GetLastHit().object, &stone.object);
    EXPECT_EQ(landscape->GetLastHit().objectType, GTYPE_STONE);
}

TEST_F(WorldQueries, RayQueryTakesTheFirstObjectWithinReachAndNoCreatures) {
    AddCreature({3, 6, 0}, 1.0f);
    Ball farStone({15, 6, 0}, 1.0f, GTYPE_STONE), nearStone({8, 6, 0}, 1.0f, GTYPE_STONE);
    statics.parts.push_back({{}, {&farStone}});
    statics.parts.push_back({{}, {&nearStone}});
    Vector3 point;
    ASSERT_EQ(landscape->RayQuery(origin, end, 20.0f, point), 1);
    EXPECT_EQ(landscape->GetLastHit().object, &farStone.object);
    ASSERT_EQ(landscape->RayQuery(origin, end, 10.0f, point), 1);
    EXPECT_EQ(landscape->GetLastHit().object, &nearStone.object);
    EXPECT_EQ(landscape->RayQuery(origin, end, 5.0f, point), 0);
}

TEST_F(WorldQueries, TheTerrainIsHitWhereTheLineCrossesIt) {
    Vector3 point;
    // Down through the ground: the first half-pixel step below it, lifted onto it.
    ASSERT_EQ(landscape->CoarseTerrainHit({2, 10, 3}, {2, -10, 3}, point), 1);
    EXPECT_EQ(point, (Vector3{2, kGround, 3}));
    EXPECT_EQ(landscape->GetLastHit().objectClass, GCLASS_LANDSCAPE);
    // A segment that starts below the ground reports where it comes out above it.
    ASSERT_EQ(landscape->CoarseTerrainHit({2, 1, 3}, {2, 9, 3}, point), 1);
    EXPECT_EQ(point, (Vector3{2, kGround, 3}));
    ASSERT_EQ(landscape->FineTerrainHit({2, 1, 3}, {2, 9, 3}, 10.0f, point), 1);
    EXPECT_NEAR(point.y, kGround, 1e-4f);
    // Level lines above or below never cross.
    EXPECT_EQ(landscape->CoarseTerrainHit({-20, 5, 0}, {20, 5, 0}, point), 0);
    EXPECT_EQ(landscape->FineTerrainHit({-20, 3, 0}, {20, 3, 0}, 40.0f, point), 0);
}

TEST_F(WorldQueries, TheTerrainMarchStopsAfter2000Metres) {
    // Gently down, crossing the ground 2100 m out (the edge height continues past the map).
    const Vector3 from = {0, kGround + 2.1f, 0};
    Vector3 point;
    EXPECT_EQ(landscape->CoarseTerrainHit(from, from + Vector3{3000.0f, -3.0f, 0}, point), 0);
    // The same slope crossing 1000 m out is found.
    ASSERT_EQ(landscape->CoarseTerrainHit(from, from + Vector3{3000.0f, -6.3f, 0}, point), 1);
    EXPECT_NEAR(point.x, 1000.0f, 1.0f);
}

TEST_F(WorldQueries, FineTerrainHitMarchesAPixelButReportsOnlyWithinReach) {
    const Vector3 from = {2.5f, kGround + 0.5f, 3.5f}, down = {2.5f, 0, 3.5f};
    for (const auto& [reach, hit] : {std::pair{0.3f, 0}, {0.55f, 1}, {5.0f, 1}, {NAN, 0}}) {
        Vector3 point = {9, 9, 9};
        EXPECT_EQ(landscape->FineTerrainHit(from, down, reach, point), hit) << reach;
        EXPECT_EQ(point, hit ? Vector3(2.5f, kGround, 3.5f) : Vector3(9, 9, 9)) << reach;
    }
}

TEST_F(WorldQueries, FineTerrainHitLandsOnSlopedGround) {
    std::vector<float> heights(size_t{kMaxLandscapePixels} * kMaxLandscapePixels, 0.0f);
    for (uint32_t r = 0; r < 64; ++r)
        for (uint32_t c = 0; c < 64; ++c)
            heights[r * kMaxLandscapePixels + c] = 2.0f + 0.3f * static_cast<float>(c) + 0.1f * static_cast<float>(r);
    fixture.WriteAltitude(kArea, heights);
    ASSERT_EQ(landscape->LoadArea(kArea), 1);
    for (const Vector3& target : {Vector3{-10.3f, 0, 7.6f}, Vector3{5.5f, 0, -12.2f}, Vector3{20.9f, 0, 20.1f}}) {
        const Vector3 eye = target + Vector3{-15, 40, -20};
        Vector3 point;
        ASSERT_EQ(landscape->FineTerrainHit(eye, target, 100.0f, point), 1);
        EXPECT_NEAR(point.y, landscape->GetHeight(point), 0.02f) << target.x;
    }
}

TEST_F(WorldQueries, PicksUnderTheCursor) {
    CCamera camera;
    camera.Init({0, 30, -20}, {5, kGround, 6}, 0.5236f, 4.0f / 3.0f, 1.0f, 500.0f);
    camera.SetView({0, 30, -20}, {5, kGround, 6});
    camera.UpdateView();
    g_Input.mouseX = 400;
    g_Input.mouseY = 300;
    Vector3 point;
    ASSERT_EQ(landscape->PickTerrainUnderCursor(camera, point), 1);
    // The mouse's whole virtual pixel lies a few centimetres off the view's centre.
    EXPECT_NEAR(point.x, 5.0f, 0.1f);
    EXPECT_NEAR(point.y, kGround, 1e-3f);
    EXPECT_NEAR(point.z, 6.0f, 0.1f);
    // Nothing but ground under the mouse: no object, and the terrain switch is back on.
    EXPECT_EQ(landscape->PickObjectUnderCursor(camera, point), nullptr);
    EXPECT_TRUE(landscape->Filters().terrain);
    AddCreature({-30, 5, -30}, 1.0f);
    CGameObject& monster = AddCreature({5, kGround + 1.0f, 6}, 1.5f);
    EXPECT_EQ(landscape->PickObjectUnderCursor(camera, point), &monster);
    EXPECT_TRUE(landscape->Filters().terrain);
    // Looking at the sky there is no ground to pick.
    camera.SetView({0, 10, 0}, {0, 60, 5});
    camera.UpdateView();
    point = {1, 2, 3};
    EXPECT_EQ(landscape->PickTerrainUnderCursor(camera, point), 0);
    EXPECT_EQ(point, (Vector3{1, 2, 3}));
}

TEST(WorldQueriesEmpty, NoAreaMeansNoTerrainHit) {
    auto landscape = std::make_unique<CLandscape>();
    Vector3 point = {1, 2, 3};
    EXPECT_EQ(landscape->SegmentQuery({0, 5, 0}, {0, -5, 0}, point, 1), 0);
    EXPECT_EQ(landscape->RayQuery({0, 5, 0}, {0, -5, 0}, 10.0f, point), 0);
    EXPECT_EQ(point, (Vector3{1, 2, 3}));
}

} // namespace
