#include "app/game_timer.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "creatures/character_formulas.h"
#include "creatures/creature_hits.h"
#include "creatures/creature_hooks.h"
#include "creatures/hero_statistics.h"
#include "creatures/spawn_points.h"
#include "formats/creature_file.h"
#include "math/game_random.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Padded(const char* action) {
    std::string label = action;
    label.resize(32, ' ');
    return label;
}

// A fighter without a mesh: the frame table is all the combat code needs.
CreatureFileData Fighter(const char* type) {
    CreatureFileData d;
    d.objectClass = "GCLASS_ALIVE";
    d.objectType = type;
    d.health = 40;
    d.mass = 50;
    d.walkSpeed = 2;
    d.dropChance = 0;
    d.actions = {{Padded("ACTION_STAY"), 0, 1.0f, 0, 3, "+"},
                 {Padded("ACTION_MOVE"), 0, 1.0f, 8, 15, ""},
                 {Padded("ACTION_ATTACK"), 0, 1.0f, 16, 20, "19"},
                 {Padded("ACTION_DAMAGE"), 0, 1.0f, 21, 23, "+"},
                 {Padded("ACTION_DEAD"), 0, 1.0f, 24, 29, ""}};
    return d;
}

struct Creature : CAliveObject {
    Creature(const char* type, const Vector3& at) {
        Apply(Fighter(type), -1);
        Place(at, at + Vector3{0, 0, 10}, 0);
        maxHealth = health = 40.0f;
        creatureRadius = 0.6f; // what the radius rule gives a man-sized mesh
    }
    ~Creature() { Release(); }
};

class CombatTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameSrand(1);
        g_GameTimer.Init();
        g_GameTimer.SetGameClock(100000);
        g_HeroStatistics = {};
        hero.playerControlled = 1;
        hero.level = 1;
        g_Hero = &hero;
    }
    void TearDown() override { g_Hero = nullptr; }

    // Before the creatures, so that it outlives them: a creature's release leaves its spawn point.
    SpawnPoint point;
    Creature hero{"GTYPE_ALIVE_HERO", {0, 0, 0}};
    Creature monster{"GTYPE_ALIVE_MONSTER_BUM", {0, 0, 1}};
};

// The hit that takes the last health gives the kill's experience; later hits on the corpse, melee or
// arrow, give nothing more.
TEST_F(CombatTest, ExperienceComesOnceFromTheKillingHit) {
    monster.experience = 120;
    ApplyHit(&hero, monster, 30.0f, HitKind::Melee);
    EXPECT_EQ(hero.experience, 0);
    ApplyHit(&hero, monster, 30.0f, HitKind::Melee);
    EXPECT_EQ(hero.experience, 120);
    ApplyHit(&hero, monster, 30.0f, HitKind::Melee);
    ApplyHit(&hero, monster, 30.0f, HitKind::Arrow, 30.0f);
    EXPECT_EQ(hero.experience, 120);
    EXPECT_EQ(g_HeroStatistics.experience, 120);
    EXPECT_EQ(monster.health, 0.0f);
    // A monster's kill gives the hero nothing.
    Creature other("GTYPE_ALIVE_MONSTER_BUM", {2, 0, 0});
    other.experience = 50;
    ApplyHit(&monster, other, 100.0f, HitKind::Melee);
    EXPECT_EQ(hero.experience, 120);
}

TEST_F(CombatTest, WhoFlinchesFromAHit) {
    hero.maxHealth = hero.health = 100.0f;
    struct Case {
        HitKind kind;
        float damage, arrowDamage;
        bool flinches;
    } cases[] = {
        {HitKind::Melee, 10.0f, 0.0f, false}, // a tenth of max health is not more than a tenth
        {HitKind::Melee, 10.01f, 0.0f, true},
        {HitKind::Arrow, 2.5f, 10.0f, false}, // arrows compare their maximum damage, not the roll
        {HitKind::Arrow, 2.5f, 10.5f, true},
    };
    for (const Case& c : cases) {
        hero.currentAction = ACTION_NONE;
        hero.SetAction(ACTION_STAY);
        hero.health = 100.0f;
        ApplyHit(&monster, hero, c.damage, c.kind, c.arrowDamage);
        EXPECT_EQ(hero.GetAction() == ACTION_DAMAGE, c.flinches) << c.damage << " " << c.arrowDamage;
        EXPECT_FLOAT_EQ(hero.health, 100.0f - c.damage);
    }
    // Any hit makes another creature flinch.
    ApplyHit(&hero, monster, 1.0f, HitKind::Melee);
    EXPECT_EQ(monster.GetAction(), ACTION_DAMAGE);
}

TEST_F(CombatTest, AHeroOutOfThePlayersHandsTakesNoBlowsButArrowsStillHurt) {
    hero.playerControlled = 0;
    ApplyHit(&monster, hero, 5.0f, HitKind::Melee);
    EXPECT_EQ(hero.health, 40.0f);
    ApplyHit(&monster, hero, 5.0f, HitKind::Arrow, 5.0f);
    EXPECT_EQ(hero.health, 35.0f);
}

TEST_F(CombatTest, AMonsterShotByTheHeroTurnsOnHim) {
    monster.currentAction = ACTION_NONE;
    monster.SetAction(ACTION_STAY);
    ApplyHit(&hero, monster, 1.0f, HitKind::Arrow, 1.0f);
    EXPECT_EQ(monster.interruptedAction, ACTION_ATTACK); // flinching now, then back at the hero
    EXPECT_EQ(monster.savedTargetCreature, &hero);
}

TEST_F(CombatTest, ExperienceRaisesTheHerosLevelWithItsPoints) {
    AddExperience(2000);
    EXPECT_EQ(hero.level, 4);
    EXPECT_EQ(g_HeroStatistics.freeParameterPoints, 15);
    EXPECT_EQ(g_HeroStatistics.freeSkillPoints, 0);
    AddExperience(static_cast<int32_t>(LevelThreshold(6)) + 1 - 2000);
    EXPECT_EQ(hero.level, 7);
    EXPECT_EQ(g_HeroStatistics.freeSkillPoints, 1);
    AddExperience(-5); // nothing to take away
    EXPECT_EQ(hero.experience, static_cast<int32_t>(LevelThreshold(6)) + 1);
}

// A killed monster marks its spawn point dead, falls, lies 15 s, sinks and fades for 5 s and is then
// handed to the manager to delete.
TEST_F(CombatTest, ACorpseLiesSinksFadesAndIsRemoved) {
    monster.spawnPoint = &point;
    monster.health = 0.0f;
    monster.currentAction = ACTION_NONE;
    monster.SetAction(ACTION_DEAD);
    ASSERT_TRUE(monster.IsDead());
    const float startHeight = monster.position.y;
    constexpr float kStep = 0.05f;
    float seconds = 0.0f;
    while (monster.removeRequest == 0 && seconds < 60.0f) {
        DeadHandler(monster, kStep);
        seconds += kStep;
        if (seconds > 5.0f && seconds < 15.0f) {
            EXPECT_EQ(monster.phase, 2);
        }
    }
    EXPECT_EQ(point.dead, 1);
    EXPECT_EQ(monster.removeRequest, 1);
    EXPECT_EQ(monster.phase, 4);
    EXPECT_NEAR(seconds, 0.6f + 15.0f + 5.0f, 0.3f); // the fall (6 frames at 10 per second), lying, sinking
    EXPECT_LT(monster.position.y, startHeight);
    EXPECT_EQ(monster.material.diffuse.a, 0.0f);
}

TEST_F(CombatTest, TheHerosDeathCostsAQuarterOfHisMoneyAndHalfTheRestFalls) {
    struct Case {
        int32_t before, after;
    } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {100, 38}};
    for (const Case& c : cases) {
        g_HeroStatistics.money = c.before;
        hero.currentAction = ACTION_NONE;
        hero.phase = 0;
        hero.health = 0.0f;
        hero.SetAction(ACTION_DEAD);
        DeadHandler(hero, 0.01f);
        EXPECT_EQ(g_HeroStatistics.money, c.after) << c.before;
    }
}

} // namespace
