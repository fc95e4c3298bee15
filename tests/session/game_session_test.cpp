#include "app/app_state.h"
#include "app/configuration.h"
#include "app/game_timer.h"
#include "app/globals.h"
#include "platform/clock/clock.h"
#include "resources/pack_manager.h"
#include "session/game_session.h"
#include "world/landscape.h"

#include "../platform/temp_folder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<FrameStep> g_steps;
void RecordStep(FrameStep step) {
    g_steps.push_back(step);
}

class SessionFrame : public ::testing::Test {
protected:
    void SetUp() override {
        platform::UseManualClock(1000);
        g_Config = GameConfig{};
        g_appActive = 1;
        g_gameRunning = 0;
        g_currentSaveSlot = -1;
        // The generated archives of the build folder, so a new game loads its real area.
        g_PackManager.Open(false);
        session.SetStepObserver(RecordStep);
        ASSERT_EQ(session.Init(), 1);
        g_steps.clear();
    }
    void TearDown() override {
        session.Release();
        g_PackManager.Shutdown();
        platform::UseSystemClock();
        g_gameRunning = 0;
    }
    std::vector<FrameStep> FrameAfter(uint32_t milliseconds) {
        platform::AdvanceManualClock(milliseconds);
        g_steps.clear();
        session.Frame();
        return g_steps;
    }
    static std::vector<FrameStep> Only(const std::vector<FrameStep>& steps, FrameStep first, FrameStep last) {
        std::vector<FrameStep> picked;
        std::copy_if(steps.begin(), steps.end(), std::back_inserter(picked),
                     [&](FrameStep s) { return s >= first && s <= last; });
        return picked;
    }
    CGameSession session;
};

TEST_F(SessionFrame, NothingHappensWhileTheWindowIsInactive) {
    session.NewGame(1);
    g_appActive = 0;
    const uint32_t clock = g_GameTimer.RealClock();
    EXPECT_TRUE(FrameAfter(20).empty()); // no update, no drawing, no present
    EXPECT_EQ(g_GameTimer.RealClock(), clock);
    g_appActive = 1;
    EXPECT_FALSE(FrameAfter(20).empty());
}

TEST_F(SessionFrame, UpdatesRunInTheFixedOrderThenTheSceneIsDrawnAndPresented) {
    session.NewGame(1);
    const std::vector<FrameStep> steps = FrameAfter(16);
    const std::vector<FrameStep> expected = {
        STEP_BEGIN_BATCH,
        STEP_HERO_UPDATE,
        STEP_CAMERA_UPDATE,
        STEP_GAME_SCREEN_UPDATE,
        STEP_MENU_UPDATE,
        STEP_SUN_UPDATE,
        STEP_LIGHTS_UPDATE,
        STEP_LANDSCAPE_UPDATE,
        STEP_CREATURES_UPDATE,
        STEP_BLOOD_AND_FLAMES_UPDATE,
        STEP_PROJECTILES_UPDATE,
        STEP_ITEMS_UPDATE,
        STEP_SCENE_DIRECTOR_UPDATE,
        STEP_END_BATCH,
        STEP_AUDIO_UPDATE,
        STEP_AUTOSAVE,
        STEP_BEGIN_SCENE,
        STEP_SHADOW_PASS,
        STEP_CLEAR,
        STEP_DRAW_TERRAIN,
        STEP_DRAW_STATIC_OBJECTS_FIRST,
        STEP_DRAW_TRUNKS,
        STEP_DRAW_CREATURES,
        STEP_DRAW_GRASS,
        STEP_DRAW_WATER,
        STEP_DRAW_PROJECTILES,
        STEP_DRAW_BLOOD,
        STEP_DRAW_ITEM_SHADOWS,
        STEP_DRAW_STATIC_OBJECTS_SECOND,
        STEP_DRAW_ITEMS,
        STEP_DRAW_FLAMES,
        STEP_DRAW_LEAVES,
        STEP_DRAW_BATCH,
        STEP_DRAW_GAME_SCREEN,
        STEP_DRAW_MENU,
        STEP_DRAW_SCREEN_EFFECTS,
        STEP_DRAW_FADE,
        STEP_END_SCENE,
        STEP_PRESENT,
    };
    EXPECT_EQ(steps, expected);
}

TEST_F(SessionFrame, AZeroGameStepSkipsTheWorldButStillDraws) {
    session.NewGame(1);
    const std::vector<FrameStep> steps = FrameAfter(0);
    EXPECT_TRUE(Only(steps, STEP_BEGIN_BATCH, STEP_AUTOSAVE).empty());
    EXPECT_EQ(steps.front(), STEP_BEGIN_SCENE);
    EXPECT_EQ(steps.back(), STEP_PRESENT);
    g_GameTimer.SetSpeed(0.0f); // the final sequence stops game time
    EXPECT_TRUE(Only(FrameAfter(20), STEP_BEGIN_BATCH, STEP_AUTOSAVE).empty());
}

TEST_F(SessionFrame, WithoutShadowsThereIsNoShadowPass) {
    session.NewGame(1);
    g_Config.shadows = 0;
    const std::vector<FrameStep> steps = FrameAfter(16);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), STEP_SHADOW_PASS), 0);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), STEP_CLEAR), 1);
}

TEST_F(SessionFrame, BeforeAnyGameOnlyTheMenuAndCursorAreDrawn) {
    const std::vector<FrameStep> steps = FrameAfter(16);
    EXPECT_EQ(
        Only(steps, STEP_BEGIN_SCENE, STEP_PRESENT),
        (std::vector<FrameStep>{STEP_BEGIN_SCENE, STEP_DRAW_MENU, STEP_DRAW_CURSOR, STEP_END_SCENE, STEP_PRESENT}));
}

TEST_F(SessionFrame, NewGameStartsTheAreaAndRunsTheGame) {
    session.NewGame(2);
    EXPECT_EQ(session.CurrentArea(), 2);
    // The area itself is loaded, not only its number set: its landscape is there and streams.
    EXPECT_EQ(g_Landscape.AreaNumber(), 2);
    EXPECT_STREQ(g_Landscape.AreaFolder(), "Data/Landscape/Area02");
    EXPECT_GT(g_Landscape.SizeMetres(), 0.0f);
    EXPECT_GT(g_Landscape.NpcCount(), 0u);
    FrameAfter(20);
    EXPECT_GT(g_Landscape.InnerPartCount(), 0u);
    EXPECT_EQ(session.BossDefeated(), 0);
    EXPECT_GE(session.WorldSeed(), 123);
    EXPECT_LE(session.WorldSeed(), 32767 + 123);
    EXPECT_EQ(g_gameRunning, 1);
}

TEST_F(SessionFrame, AfterReleaseAreaFramesRunAsBeforeTheFirstGame) {
    const std::vector<FrameStep> beforeAnyGame = FrameAfter(16);
    session.NewGame(1);
    FrameAfter(16);
    session.ReleaseArea();
    EXPECT_EQ(session.CurrentArea(), 0);
    EXPECT_EQ(FrameAfter(16), beforeAnyGame);
    session.NewGame(2); // and a later game starts as the first did
    EXPECT_EQ(session.CurrentArea(), 2);
    EXPECT_EQ(Only(FrameAfter(16), STEP_DRAW_TERRAIN, STEP_DRAW_TERRAIN).size(), 1u);
}

TEST_F(SessionFrame, ANewGameDoesNotInheritThePauseOfTheLastOne) {
    session.NewGame(1);
    FrameAfter(20);
    g_GameTimer.Pause(); // the pause page of the old game
    for (int i = 0; i < 20; ++i)
        FrameAfter(50);
    session.NewGame(1);
    const uint32_t start = g_GameTimer.GameClock();
    FrameAfter(20);
    g_GameTimer.Resume(); // a focus message of the new game
    EXPECT_EQ(g_GameTimer.GameClock(), start + 20);
}

TEST_F(SessionFrame, ANewGameTakesTheLowestFreeSlotAndTheAutosaveTimerCountsGameTimeOnly) {
    TempFolder folder;
    std::filesystem::create_directory("Save");
    WriteTextFile("Save/SaveGame00", "taken");
    WriteTextFile("Save/SaveGame02", "taken");
    session.NewGame(1);
    EXPECT_EQ(g_currentSaveSlot, 1);
    session.NewGame(2); // an area change goes on in the same slot
    EXPECT_EQ(g_currentSaveSlot, 1);
    g_currentSaveSlot = -1;
    for (int i = 0; i < 700; ++i)
        FrameAfter(50); // 35 s of game time without a save slot
    EXPECT_NEAR(session.AutosaveTimer(), 35.0f, 0.01f);
    g_currentSaveSlot = 3;
    FrameAfter(50);
    EXPECT_EQ(session.AutosaveTimer(), 0.0f);
    g_appActive = 0; // time with the window inactive does not count
    for (int i = 0; i < 100; ++i)
        FrameAfter(50);
    g_appActive = 1;
    FrameAfter(50);
    EXPECT_NEAR(session.AutosaveTimer(), 0.05f, 1e-4f);
}

} // namespace
