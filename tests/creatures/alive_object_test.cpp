#include "app/game_timer.h"
#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "formats/creature_file.h"
#include "math/game_random.h"
#include "render/mesh_container.h"
#include "resources/pack_manager.h"
#include "world/landscape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Padded(const char* action) {
    std::string label = action;
    label.resize(32, ' ');
    return label;
}

// A creature file without a mesh: the state machine and the animation need only the frame table.
CreatureFileData Walker() {
    CreatureFileData d;
    d.objectClass = "GCLASS_ALIVE";
    d.objectType = "GTYPE_ALIVE_MONSTER_BUM";
    d.health = 50;
    d.mass = 50;
    d.walkSpeed = 2;
    d.actions = {{Padded("ACTION_STAY"), 0, 1.0f, 0, 3, "+"},     {Padded("ACTION_STAY"), 1, 1.0f, 4, 7, "+"},
                 {Padded("ACTION_MOVE"), 0, 1.0f, 8, 15, ""},     {Padded("ACTION_ATTACK"), 0, 1.0f, 16, 20, "19"},
                 {Padded("ACTION_DAMAGE"), 0, 1.0f, 21, 23, "+"}, {Padded("ACTION_DEAD"), 0, 1.0f, 24, 29, ""}};
    return d;
}

CreatureFileData WithoutAction(CreatureFileData d, const char* action) {
    std::erase_if(d.actions, [&](const CreatureActionLine& l) { return l.label == Padded(action); });
    return d;
}

struct Creature : CAliveObject {
    explicit Creature(const CreatureFileData& d) {
        Apply(d, -1);
        Place({0, 0, 0}, {0, 0, 10}, 0);
    }
    ~Creature() { Release(); }
};

class AliveObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameSrand(1);
        g_GameTimer.Init();
        g_GameTimer.SetGameClock(100000);
    }
    void TearDown() override { g_Hero = nullptr; }
    void Advance(float seconds) {
        g_GameTimer.SetGameClock(g_GameTimer.GameClock() + static_cast<uint32_t>(seconds * 1000.0f));
    }
};

TEST_F(AliveObjectTest, ActionsWithoutLinesAreIgnored) {
    Creature noMove(WithoutAction(Walker(), "ACTION_MOVE"));
    const Vector3 there{5, 0, 5};
    noMove.SetAction(ACTION_MOVE, there);
    EXPECT_EQ(noMove.GetAction(), ACTION_STAY);

    Creature noDamage(WithoutAction(Walker(), "ACTION_DAMAGE"));
    noDamage.SetAction(ACTION_DAMAGE);
    EXPECT_EQ(noDamage.GetAction(), ACTION_STAY);
    EXPECT_FALSE(noDamage.IsDamaged());

    // Taking and talking need no animation.
    Creature talker(Walker());
    Creature partner(Walker());
    talker.SetAction(ACTION_TALK, &partner);
    EXPECT_EQ(talker.GetAction(), ACTION_TALK);
    EXPECT_EQ(talker.targetCreature, &partner);
}

TEST_F(AliveObjectTest, ABareActionNameIsNoAction) {
    CreatureFileData d = Walker();
    d.actions.push_back({"ACTION_MOVE", 1, 1.0f, 8, 15, ""});
    Creature c(d);
    EXPECT_EQ(c.variantCount[ACTION_MOVE], 1);
    EXPECT_EQ(c.variantCount[ACTION_NONE], 1);
}

TEST_F(AliveObjectTest, FlinchAndDeathIgnoreRequestsAndTheFlinchResumesTheInterruptedAction) {
    Creature c(Walker());
    Creature partner(Walker());
    c.SetAction(ACTION_TALK, &partner);
    c.SetAction(ACTION_DAMAGE);
    ASSERT_TRUE(c.IsDamaged());
    EXPECT_EQ(c.interruptedAction, ACTION_TALK);
    c.SetAction(ACTION_STAY);
    EXPECT_TRUE(c.IsDamaged());
    // Forward to the end, back to the start, then the talk goes on with the same partner.
    for (int i = 0; i < 100 && c.IsDamaged(); ++i)
        c.Flinch(0.02f);
    EXPECT_EQ(c.GetAction(), ACTION_TALK);
    EXPECT_EQ(c.targetCreature, &partner);

    c.currentAction = ACTION_NONE;
    c.SetAction(ACTION_DEAD);
    ASSERT_TRUE(c.IsDead());
    c.SetAction(ACTION_STAY);
    c.SetAction(ACTION_DAMAGE);
    EXPECT_TRUE(c.IsDead());
}

TEST_F(AliveObjectTest, DamageWithoutReturnResumesAtTheEndOfItsAnimation) {
    struct Case {
        const char* extra;
        int framesShownBack; // frames of the flinch seen after its end frame
    } cases[] = {{"-", 0}, {"+", 1}};
    for (const Case& k : cases) {
        CreatureFileData d = Walker();
        for (CreatureActionLine& l : d.actions)
            if (l.label == Padded("ACTION_DAMAGE")) l.extra = k.extra;
        Creature c(d);
        c.SetAction(ACTION_DAMAGE);
        bool reachedEnd = false, shownAfterEnd = false;
        for (int i = 0; i < 200 && c.IsDamaged(); ++i) {
            c.Flinch(0.01f);
            if (c.IsDamaged() && reachedEnd && c.currentFrame < 23) shownAfterEnd = true;
            if (c.currentFrame == 23) reachedEnd = true;
        }
        EXPECT_TRUE(reachedEnd) << k.extra;
        EXPECT_EQ(c.GetAction(), ACTION_STAY) << k.extra;
        EXPECT_EQ(shownAfterEnd, k.framesShownBack > 0) << k.extra;
    }
}

TEST_F(AliveObjectTest, IdlePingPongPausesAtBothEndsAndChangesVariantOnlyAtItsStart) {
    Creature c(Walker());
    std::vector<float> pauses;
    bool variantChangedElsewhere = false;
    float stillSince = -1.0f, t = 0.0f;
    float lastFrame = c.frame;
    int lastVariant = c.variant;
    for (int i = 0; i < 20000; ++i) {
        c.Stay(0.01f);
        Advance(0.01f);
        t += 0.01f;
        // A new variant only where the old one came back to its start (within one step of 0.03 frames).
        if (c.variant != lastVariant && lastFrame > static_cast<float>(c.StartFrame(ACTION_STAY, lastVariant)) + 0.031f)
            variantChangedElsewhere = true;
        if (c.frame == lastFrame) {
            if (stillSince < 0) stillSince = t;
        } else if (stillSince >= 0) {
            pauses.push_back(t - stillSince);
            stillSince = -1.0f;
        }
        lastFrame = c.frame;
        lastVariant = c.variant;
    }
    ASSERT_GE(pauses.size(), 6u);
    for (const float p : pauses) {
        EXPECT_GE(p, 0.99f);
        EXPECT_LE(p, 5.92f);
    }
    EXPECT_FALSE(variantChangedElsewhere);
}

TEST_F(AliveObjectTest, ALoopingIdleNeverPauses) {
    CreatureFileData d = Walker();
    d.actions[0].extra = "-";
    Creature c(d);
    EXPECT_EQ(c.stayPingPong, 0);
    float previous = c.frame;
    int stillFrames = 0;
    for (int i = 0; i < 1000; ++i) {
        c.Stay(0.02f);
        stillFrames += c.frame == previous ? 1 : 0;
        previous = c.frame;
    }
    EXPECT_EQ(stillFrames, 0);
}

TEST_F(AliveObjectTest, StayingTurnsTowardsTheWaypointWithTheWalkCycle) {
    Creature c(Walker());
    const Vector3 behind{-10, 0, -1};
    c.SetAction(ACTION_STAY, behind);
    c.Stay(0.05f);
    EXPECT_GE(c.currentFrame, c.StartFrame(ACTION_MOVE, 0));
    for (int i = 0; i < 2000; ++i)
        c.Stay(0.02f);
    const Vector3 local = c.ToOwnFrame(behind);
    EXPECT_GT(local.z, 0.0f);
    EXPECT_LE(std::fabs(local.x), local.z / 5.0f);
    // Facing it, the step is finished and the idle plays again.
    EXPECT_LE(c.currentFrame, c.EndFrame(ACTION_STAY, 1));
}

TEST_F(AliveObjectTest, RadiusRuleHalvesTheDiagonalAddsAMarginAndStopsAtTwo) {
    struct Case {
        Vector3 size;
        float radius;
    } cases[] = {{{0.6f, 1.8f, 0.8f}, 0.7f}, {{0, 3, 0}, 0.2f}, {{10, 1, 10}, 2.0f}, {{3.0f, 1, 4.0f}, 2.0f}};
    for (const Case& k : cases)
        EXPECT_NEAR(CreatureRadiusFor(k.size), k.radius, 1e-5f);
}

TEST_F(AliveObjectTest, BadValuesAreBroughtInsideTheirBounds) {
    CreatureFileData d = Walker();
    d.scale = {1e30f, -4.0f, 1.0f};
    d.mass = -50.0f; // would divide by zero when turning
    d.walkSpeed = 1e30f;
    d.dropChance = 400;
    d.skills[2] = 7;
    d.actions.push_back({Padded("ACTION_STAY"), 9, 1.0f, 0, 3, "+"});   // no such variant
    d.actions.push_back({Padded("ACTION_TIRED"), 0, 1.0f, 40, 20, ""}); // end before start
    for (int i = 0; i < 7; ++i)
        d.actions.push_back({Padded("ACTION_DEAD"), i % 5, 1.0f, 24, 29, ""});
    d.phrases.assign(30, {"a", "b", ""});
    Creature c(d);
    EXPECT_EQ(c.mass, 0.0f);
    EXPECT_LE(c.walkSpeed, 100.0f);
    EXPECT_EQ(c.dropChance, 100);
    EXPECT_EQ(c.skills[2], 1);
    EXPECT_EQ(c.variantCount[ACTION_STAY], 2);
    EXPECT_EQ(c.variantCount[ACTION_DEAD], 5);
    EXPECT_EQ(c.EndFrame(ACTION_TIRED, 0), 40);
    EXPECT_EQ(c.phraseCount, 24);
    c.TurnTowards({10, 0, 0}, 1.0f, 0.02f);
    EXPECT_TRUE(std::isfinite(c.rotation.y));
}

TEST_F(AliveObjectTest, FrameRangesBeyondTheMeshAreKeptInsideItAndTheRadiusFollowsTheScale) {
    // The generated test creature: 12 frames, about 1.2 m tall.
    g_PackManager.Open(true);
    CreatureFileData d = Walker();
    d.mesh = "Data/Tests/Creature/Main.msh";
    d.actions = {{Padded("ACTION_STAY"), 0, 1.0f, 0, 3, "+"},
                 {Padded("ACTION_MOVE"), 0, 1.0f, 10, 40, ""},
                 {Padded("ACTION_DEAD"), 0, 1.0f, 90, 95, ""}};
    struct Sized : CAliveObject {
        Sized(const CreatureFileData& file, float scale) {
            CreatureFileData scaled = file;
            scaled.scale = {scale, scale, scale};
            Apply(scaled, -1);
        }
        ~Sized() { Release(); }
    };
    Sized c(d, 1.0f);
    ASSERT_NE(c.mesh, nullptr) << "run the data target first";
    EXPECT_EQ(c.EndFrame(ACTION_MOVE, 0), 11);
    EXPECT_EQ(c.StartFrame(ACTION_DEAD, 0), 11);
    EXPECT_EQ(c.EndFrame(ACTION_DEAD, 0), 11);
    c.Place({0, 0, 0}, {0, 0, 5}, 0);
    c.SetAction(ACTION_DEAD);
    for (int i = 0; i < 50; ++i)
        c.AnimateForward(ACTION_DEAD, 0, 0.5f);
    EXPECT_EQ(c.currentFrame, 11);
    // The radius rule on the scaled mesh: twice the size, a radius 0.2 + twice the half-diagonal.
    Sized big(d, 2.0f);
    EXPECT_NEAR(big.creatureRadius - 0.2f, 2.0f * (c.creatureRadius - 0.2f), 1e-4f);
    EXPECT_NEAR(c.creatureRadius, CreatureRadiusFor(c.size), 1e-6f);
    g_PackManager.Shutdown();
}

TEST_F(AliveObjectTest, AMissingFileLeavesAnEmptyCreatureThatIsPlacedAndNeverActs) {
    CAliveObject c;
    EXPECT_FALSE(c.Load("Data/AliveObjects/Nobody/Main.obj", -1));
    EXPECT_STREQ(c.sourcePath, "Data/AliveObjects/Nobody/Main.obj");
    c.Place({3, 0, 4}, {3, 0, 10}, 0);
    EXPECT_EQ(c.position.x, 3.0f);
    EXPECT_EQ(c.GetAction(), ACTION_NONE);
    c.SetAction(ACTION_MOVE, Vector3{8, 0, 8});
    c.SetAction(ACTION_ATTACK);
    EXPECT_EQ(c.GetAction(), ACTION_NONE);
    c.Release();
}

TEST_F(AliveObjectTest, HeroRecordRestoresTheSameBytesAndStateAndRefusesADamagedOne) {
    CreatureFileData d = Walker();
    d.objectType = "GTYPE_ALIVE_HERO";
    Creature hero(d);
    hero.startPosition = {-128, 0, -128};
    hero.rotation = {0, 1.25f, 0};
    hero.experience = 4321;
    hero.level = 7;
    for (int i = 0; i < kParameterCount; ++i)
        hero.parameters[i] = 20 + i;
    hero.skills[3] = 1;
    hero.weaponType = WEAPON_TYPE_AXE;
    for (int i = 0; i < kDialogStateBytes; ++i)
        hero.dialogState[i] = static_cast<uint8_t>(i * 3);
    std::vector<uint8_t> saved;
    hero.SaveHero(saved);
    ASSERT_EQ(saved.size(), kHeroRecordBytes);

    Creature loaded(d);
    loaded.startPosition = {10, 0, 20};
    EXPECT_EQ(loaded.RestoreHero(std::span(saved).first(kHeroRecordBytes - 1)), 0u);
    EXPECT_EQ(loaded.level, 0);
    std::vector<uint8_t> damaged = saved;
    const float nan = std::nanf("");
    std::memcpy(damaged.data() + 12, &nan, 4);
    EXPECT_EQ(loaded.RestoreHero(damaged), 0u);
    EXPECT_EQ(loaded.experience, 0);

    EXPECT_EQ(loaded.RestoreHero(saved), kHeroRecordBytes);
    EXPECT_EQ(loaded.level, 7);
    EXPECT_EQ(loaded.experience, 4321);
    EXPECT_EQ(loaded.weaponType, WEAPON_TYPE_AXE);
    EXPECT_EQ(loaded.skills[3], 1);
    // The position is the start of the area the hero was created in; the rotation is restored.
    EXPECT_EQ(loaded.position.x, 10.0f);
    EXPECT_FLOAT_EQ(loaded.rotation.y, 1.25f);
    EXPECT_NEAR(Distance(loaded.targetPosition, loaded.position), 100.0f, 1e-3f);
    std::vector<uint8_t> again;
    loaded.startPosition = hero.startPosition;
    loaded.SaveHero(again);
    EXPECT_EQ(again, saved);
}

} // namespace

namespace {

// The manager is the creature list of the world queries: the living creatures of its slots, the
// hero (slot 0) tested only when no other is hit, the dead never.
TEST_F(AliveObjectTest, TheManagerFeedsTheWorldQueriesItsLivingCreatures) {
    ASSERT_EQ(g_AliveObjectManager.Init(), 1);
    CAliveObject* hero = g_AliveObjectManager.Create("Data/AliveObjects/Nobody/Main.obj", {0, 0, 3}, {0, 0, 9}, 1, -1);
    CAliveObject* monster =
        g_AliveObjectManager.Create("Data/AliveObjects/Nobody/Main.obj", {0, 0, 8}, {0, 0, 0}, 0, -1);
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(g_AliveObjectManager.QueryCreatureCount(), 2);
    for (CAliveObject* c : {hero, monster}) {
        c->centre = c->position + Vector3{0, 1, 0};
        c->radius = 1.0f;
    }
    Vector3 point;
    ASSERT_EQ(g_Landscape.SegmentQuery({0, 1, 0}, {0, 1, 20}, point, 1), 1);
    EXPECT_EQ(g_Landscape.GetLastHit().object, monster);
    monster->currentAction = ACTION_DEAD;
    EXPECT_EQ(g_AliveObjectManager.LivingCreature(1), nullptr);
    ASSERT_EQ(g_Landscape.SegmentQuery({0, 1, 0}, {0, 1, 20}, point, 1), 1);
    EXPECT_EQ(g_Landscape.GetLastHit().object, hero);
    g_AliveObjectManager.ReleaseAll();
    EXPECT_EQ(g_Landscape.SegmentQuery({0, 1, 0}, {0, 1, 20}, point, 1), 0);
}

} // namespace
