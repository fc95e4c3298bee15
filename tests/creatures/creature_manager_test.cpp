// The creature manager in area 1 with generated creatures: spawning strictly below 24 m, despawning
// only when both distances exceed 34 m, bosses that stay and give up only far from home, followers
// of a dead leader, a full list, and removals that leave no reference behind.
#include "app/game_timer.h"
#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "creatures/creature_hooks.h"
#include "formats/text.h"
#include "math/game_random.h"
#include "platform/clock/clock.h"
#include "resources/pack_manager.h"
#include "world/landscape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr const char* kHeroFile = "Data/AliveObjects/Hero/Main.obj";
// A generated walking creature; the tests give it the type they need.
constexpr const char* kWalkerFile = "Data/AliveObjects/NPC/Villager/Main.obj";
// Open meadow of Ember Vale, east of the village.
const Vector3 kMeadow{-40.0f, 0.0f, -55.0f};

SavedSpawnPoint PointAt(int32_t id, const Vector3& at, int32_t code = 2, int32_t leaderId = -1) {
    SavedSpawnPoint p;
    p.code = code;
    p.id = id;
    p.position = {at.x, 0.0f, at.z};
    BoundedCopy(p.model.data(), p.model.size(), kWalkerFile);
    p.leaderId = leaderId;
    return p;
}

class CreatureManager : public ::testing::Test {
protected:
    void SetUp() override {
        g_PackManager.Open(false);
        ASSERT_EQ(g_Landscape.LoadArea(1), 1);
        platform::UseManualClock(50000);
        g_GameTimer.Init();
        GameSrand(5);
        ASSERT_EQ(g_AliveObjectManager.Init(), 1);
        hero = g_AliveObjectManager.Create(kHeroFile, kMeadow, kMeadow + Vector3{0, 0, 10}, 1, -1);
        ASSERT_NE(hero, nullptr);
        ASSERT_EQ(g_Hero, hero);
    }
    void TearDown() override {
        g_AliveObjectManager.ReleaseAll();
        g_Landscape.Release();
        platform::UseSystemClock();
        g_PackManager.Shutdown();
    }
    // One frame of `ms` milliseconds of the other creatures and the spawn check.
    void Frame(uint32_t ms = 20) {
        platform::AdvanceManualClock(ms);
        g_GameTimer.Update();
        g_AliveObjectManager.Update();
    }
    CAliveObject* Monster(const Vector3& at, int32_t type = GTYPE_ALIVE_MONSTER_BUM) {
        CAliveObject* c = g_AliveObjectManager.Create(kWalkerFile, at, at + Vector3{0, 0, 10}, 0, -1);
        c->objectType = type;
        c->viewRange = 15.0f;
        // The villager has no attack of its own: one variant on its first frames serves.
        c->variantCount[ACTION_ATTACK] = 1;
        return c;
    }
    int SpawnedCount() const {
        int n = 0;
        for (const SpawnPoint& p : g_AliveObjectManager.SpawnPoints().Points())
            n += p.creature != nullptr;
        return n;
    }
    CAliveObject* hero = nullptr;
};

TEST_F(CreatureManager, APointSpawnsOnlyStrictlyNearerThan24Metres) {
    const Vector3 exactly = kMeadow + Vector3{24.0f, 0, 0};
    ASSERT_TRUE(g_AliveObjectManager.LoadSpawnPoints(std::vector{PointAt(0, exactly)}));
    Frame();
    EXPECT_EQ(SpawnedCount(), 0);
    EXPECT_EQ(g_AliveObjectManager.Count(), 1);

    ASSERT_TRUE(g_AliveObjectManager.LoadSpawnPoints(std::vector{PointAt(0, kMeadow + Vector3{23.9f, 0, 0})}));
    Frame();
    ASSERT_EQ(SpawnedCount(), 1);
    const SpawnPoint& point = g_AliveObjectManager.SpawnPoints().Points()[0];
    EXPECT_EQ(point.creature->spawnPoint, &point);
    EXPECT_EQ(g_AliveObjectManager.Count(), 2);
}

TEST_F(CreatureManager, AGroupSpawnsWithItsLeaderAndAFullListLeavesThePointToBeTriedAgain) {
    const Vector3 near = kMeadow + Vector3{10, 0, 0};
    ASSERT_TRUE(g_AliveObjectManager.LoadSpawnPoints(std::vector{
        PointAt(0, near, 6), PointAt(1, near + Vector3{40, 0, 0}, 2, 0), PointAt(2, near + Vector3{45, 0, 0}, 2, 0)}));
    Frame();
    EXPECT_EQ(SpawnedCount(), 3) << "the followers far away come with their leader";

    // Full list: nothing spawns, the point stays empty and spawns once there is room again.
    g_AliveObjectManager.ReleaseAll();
    hero = g_AliveObjectManager.Create(kHeroFile, kMeadow, kMeadow + Vector3{0, 0, 10}, 1, -1);
    while (g_AliveObjectManager.Count() < CAliveObjectManager::kMaxCreatures)
        Monster(kMeadow + Vector3{-60, 0, 0}, GTYPE_ALIVE_NPC_WALKMAN);
    ASSERT_TRUE(g_AliveObjectManager.LoadSpawnPoints(std::vector{PointAt(0, near)}));
    Frame();
    EXPECT_EQ(SpawnedCount(), 0);
    g_AliveObjectManager.Remove(g_AliveObjectManager.At(5));
    for (int f = 0; f < 110; ++f)
        Frame(); // past the two seconds to the next check
    EXPECT_EQ(SpawnedCount(), 1);
}

// (hero to creature, hero to home) -> despawned? A monster boss never despawns.
TEST_F(CreatureManager, OnlyBumsAndAnimalsFarFromTheHeroWithTheHeroFarFromHomeDespawn) {
    const struct {
        float toCreature, toHome;
        int32_t type;
        bool despawns;
    } cases[] = {
        {30, 20, GTYPE_ALIVE_MONSTER_BUM, false},  {35, 20, GTYPE_ALIVE_MONSTER_BUM, false},
        {20, 35, GTYPE_ALIVE_MONSTER_BUM, false},  {35, 35, GTYPE_ALIVE_MONSTER_BUM, true},
        {40, 40, GTYPE_ALIVE_MONSTER_BOSS, false}, {40, 40, GTYPE_ALIVE_ANIMAL, true},
    };
    for (const auto& c : cases) {
        const Vector3 home = kMeadow + Vector3{c.toHome, 0, 0};
        ASSERT_TRUE(g_AliveObjectManager.LoadSpawnPoints(std::vector{PointAt(0, home)}));
        CAliveObject* monster = Monster(kMeadow + Vector3{0, 0, c.toCreature}, c.type);
        SpawnPoint& point = g_AliveObjectManager.SpawnPoints().Points()[0];
        point.creature = monster;
        monster->spawnPoint = &point;
        monster->secondDistance = c.toCreature;
        if (c.type == GTYPE_ALIVE_ANIMAL)
            ThinkAnimal(*monster, 0.02f);
        else
            ThinkMonster(*monster, 0.02f);
        EXPECT_EQ(monster->removeRequest != 0, c.despawns) << c.toCreature << " " << c.toHome << " type " << c.type;
        g_AliveObjectManager.Remove(monster);
        EXPECT_EQ(point.creature, nullptr);
    }
}

// A link between a point and its creature, as the spawner makes it.
void Link(SpawnPoint& point, CAliveObject& creature) {
    point.creature = &creature;
    creature.spawnPoint = &point;
}

TEST_F(CreatureManager, ABossGivesUpOnlyBeyond34MetresFromHomeAndNeverDespawns) {
    const Vector3 home = kMeadow + Vector3{0, 0, 5};
    ASSERT_TRUE(g_AliveObjectManager.LoadSpawnPoints(std::vector{PointAt(0, home, 11)}));
    CAliveObject* boss = Monster(home, GTYPE_ALIVE_MONSTER_BOSS);
    Link(g_AliveObjectManager.SpawnPoints().Points()[0], *boss);
    boss->SetAction(ACTION_ATTACK, hero);
    ASSERT_EQ(boss->GetAction(), ACTION_ATTACK);

    for (const float heroFromHome : {20.0f, 33.0f}) {
        hero->position = home + Vector3{heroFromHome, 0, 0};
        boss->secondDistance = 100.0f;
        ThinkMonster(*boss, 0.02f);
        EXPECT_EQ(boss->GetAction(), ACTION_ATTACK) << heroFromHome;
        EXPECT_EQ(boss->removeRequest, 0);
    }
    hero->position = home + Vector3{35.0f, 0, 0};
    boss->position = home + Vector3{20.0f, 0, 0};
    ThinkMonster(*boss, 0.02f);
    EXPECT_NE(boss->GetAction(), ACTION_ATTACK);
    EXPECT_EQ(boss->removeRequest, 0);
    // On its way home (or standing where no path leads there).
    EXPECT_FLOAT_EQ(boss->targetPosition.x, home.x);
    EXPECT_FLOAT_EQ(boss->targetPosition.z, home.z);
}

TEST_F(CreatureManager, FollowersOfADeadLeaderMakeTheirPlaceTheirHome) {
    const Vector3 leaderHome = kMeadow + Vector3{0, 0, 30};
    ASSERT_TRUE(g_AliveObjectManager.LoadSpawnPoints(
        std::vector{PointAt(0, leaderHome, 7), PointAt(1, leaderHome + Vector3{6, 0, 0}, 3, 0)}));
    auto points = g_AliveObjectManager.SpawnPoints().Points();
    ASSERT_EQ(points[1].leader, &points[0]);
    CAliveObject* leader = Monster(leaderHome);
    CAliveObject* follower = Monster(leaderHome + Vector3{8, 0, 3});
    Link(points[0], *leader);
    Link(points[1], *follower);
    hero->position = kMeadow + Vector3{0, 0, -60}; // far: nobody is noticed

    // While the leader lives, the follower's home is where the leader stands.
    leader->position = leaderHome + Vector3{1, 0, 1};
    EXPECT_FLOAT_EQ(CreatureHome(*follower).x, leader->position.x);
    ThinkMonster(*follower, 0.02f);
    EXPECT_EQ(points[1].leader, &points[0]);

    leader->currentAction = ACTION_DEAD;
    ThinkMonster(*follower, 0.02f);
    EXPECT_EQ(points[1].leader, nullptr);
    EXPECT_EQ(points[1].leaderId, -1);
    EXPECT_FLOAT_EQ(points[1].position.x, leaderHome.x + 8);
    EXPECT_FLOAT_EQ(points[1].position.z, leaderHome.z + 3);
    EXPECT_FLOAT_EQ(CreatureHome(*follower).x, leaderHome.x + 8);

    // A killed creature's point never spawns again.
    g_AliveObjectManager.Remove(leader);
    EXPECT_EQ(points[0].dead, 1);
    EXPECT_EQ(points[0].creature, nullptr);
}

// Removing a creature clears every reference the others keep: the attacker of a removed target
// stands, a flinch that would resume against it resumes standing, the NPC table forgets it.
TEST_F(CreatureManager, ARemovedCreatureLeavesNoReferenceBehind) {
    CAliveObject* target = Monster(kMeadow + Vector3{3, 0, 0});
    CAliveObject* attacker = Monster(kMeadow + Vector3{0, 0, 3});
    CAliveObject* flinching = Monster(kMeadow + Vector3{-3, 0, 0});
    attacker->SetAction(ACTION_ATTACK, target);
    ASSERT_EQ(attacker->targetCreature, target);
    flinching->SetAction(ACTION_ATTACK, target);
    flinching->SetAction(ACTION_DAMAGE);
    ASSERT_EQ(flinching->savedTargetCreature, target);

    g_AliveObjectManager.Remove(target);
    EXPECT_EQ(attacker->targetCreature, nullptr);
    EXPECT_EQ(attacker->GetAction(), ACTION_STAY);
    EXPECT_EQ(flinching->savedTargetCreature, nullptr);
    EXPECT_EQ(flinching->interruptedAction, ACTION_STAY);
    for (int i = 0; i < g_AliveObjectManager.Count(); ++i)
        EXPECT_NE(g_AliveObjectManager.At(i), target);

    // The hero: the global reference goes with him.
    g_AliveObjectManager.Remove(hero);
    EXPECT_EQ(g_Hero, nullptr);
}

TEST_F(CreatureManager, NpcTableEntriesOfRemovedCreaturesAreEmptied) {
    g_AliveObjectManager.ReleaseAll();
    g_Landscape.LoadNpcList();
    ASSERT_GE(g_Landscape.NpcCount(), 3u);
    CAliveObject* second = g_Landscape.Npc(1);
    g_AliveObjectManager.Remove(second);
    EXPECT_EQ(g_Landscape.Npc(1), nullptr);
    EXPECT_NE(g_Landscape.Npc(2), nullptr);

    // The area change: the kept hero takes the placeholder's slot and table entry, stands where the
    // placeholder stood and faces where it faced.
    CAliveObject* placeholder = g_Landscape.Npc(0);
    ASSERT_EQ(placeholder, g_Hero);
    const Vector3 where = placeholder->position;
    const float heading = placeholder->rotation.y;
    std::unique_ptr<CAliveObject> kept = g_AliveObjectManager.Detach(placeholder);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(g_Hero, nullptr);
    EXPECT_EQ(g_Landscape.Npc(0), nullptr);
    // The world of the next area, whose list creates a placeholder hero first.
    g_AliveObjectManager.ReleaseAll();
    g_Landscape.LoadNpcList();
    CAliveObject* keptHero = kept.get();
    keptHero->position = where + Vector3{50, 0, 50};
    g_AliveObjectManager.ReplaceHero(std::move(kept));
    EXPECT_EQ(g_Hero, keptHero);
    EXPECT_EQ(g_AliveObjectManager.At(0), keptHero);
    EXPECT_EQ(g_Landscape.Npc(0), keptHero);
    EXPECT_FLOAT_EQ(keptHero->position.x, where.x);
    EXPECT_FLOAT_EQ(keptHero->position.z, where.z);
    EXPECT_NEAR(keptHero->rotation.y, heading, 1e-4f);
}

} // namespace
