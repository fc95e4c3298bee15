// The session's saved games on the generated data without a window: the automatic save writes the
// game's slot every 30 s of game time and keeps the two generations before as backups, a slot
// refused on loading is restored from the newest backup that loads, and a game saved and loaded
// comes back with the hero's values, his items and the clock.
#include "app/app_state.h"
#include "app/configuration.h"
#include "app/game_timer.h"
#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "creatures/enumerations.h"
#include "creatures/hero_statistics.h"
#include "formats/saved_game_file.h"
#include "platform/clock/clock.h"
#include "resources/pack_manager.h"
#include "session/game_session.h"
#include "session/save_folder.h"

#include "../platform/temp_folder.h"
#include "support/game_process.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class SavedGameSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LinkBuildData());
        platform::UseManualClock(1000);
        g_Config = GameConfig{};
        g_appActive = 1;
        g_currentSaveSlot = -1;
        g_PackManager.Open(false);
        ASSERT_EQ(g_GameSession.Init(), 1);
        g_GameSession.NewGame(1);
        ASSERT_NE(g_Hero, nullptr);
    }
    void TearDown() override {
        g_GameSession.Release();
        g_PackManager.Shutdown();
        platform::UseSystemClock();
        g_gameRunning = 0;
        g_currentSaveSlot = -1;
    }
    static void Play(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 20.0f); ++i) {
            platform::AdvanceManualClock(50);
            g_GameSession.Frame();
        }
    }
    static std::string Read(const std::string& path) { return ReadTextFile(path); }

    TempFolder folder;
};

TEST_F(SavedGameSession, TheAutomaticSaveWritesTheSlotEvery30SecondsAndKeepsTwoBackups) {
    ASSERT_EQ(g_currentSaveSlot, 0); // the lowest free slot of an empty folder
    Play(29.0f);
    EXPECT_FALSE(std::filesystem::exists("Save/SaveGame00"));
    Play(2.0f);
    ASSERT_TRUE(std::filesystem::exists("Save/SaveGame00"));
    const std::string first = Read("Save/SaveGame00");
    EXPECT_FALSE(std::filesystem::exists("Save/SaveGame00.bak1"));
    Play(31.0f);
    const std::string second = Read("Save/SaveGame00");
    EXPECT_NE(second, first); // the clock moved on
    EXPECT_EQ(Read("Save/SaveGame00.bak1"), first);
    Play(31.0f);
    EXPECT_EQ(Read("Save/SaveGame00.bak1"), second);
    EXPECT_EQ(Read("Save/SaveGame00.bak2"), first);
}

TEST_F(SavedGameSession, ARefusedSlotIsRestoredFromTheNewestBackupThatLoads) {
    g_HeroStatistics.money = 1234;
    ASSERT_TRUE(g_GameSession.SaveGame(4));
    const std::string good = Read("Save/SaveGame04");
    WriteTextFile("Save/SaveGame04.bak1", "damaged");
    std::filesystem::copy_file("Save/SaveGame04", "Save/SaveGame04.bak2");
    WriteTextFile("Save/SaveGame04", good.substr(0, good.size() / 2));

    g_HeroStatistics.money = 5;
    const uint32_t clock = g_GameTimer.GameClock();
    EXPECT_FALSE(g_GameSession.LoadGame(4));
    EXPECT_EQ(g_HeroStatistics.money, 5); // nothing of the running game changed
    EXPECT_EQ(g_GameTimer.GameClock(), clock);

    ASSERT_TRUE(g_GameSession.RestoreGame(4));
    EXPECT_EQ(g_HeroStatistics.money, 1234);
    EXPECT_EQ(Read("Save/SaveGame04"), good); // the slot is whole again
    EXPECT_EQ(g_currentSaveSlot, 4);

    std::filesystem::remove("Save/SaveGame04.bak2");
    WriteTextFile("Save/SaveGame04", "damaged");
    EXPECT_FALSE(g_GameSession.RestoreGame(4));
}

TEST_F(SavedGameSession, NothingIsSavedWithoutAGameAndTheHeroComesBackWithHisValues) {
    g_Hero->level = 7;
    g_Hero->experience = 5000;
    g_Hero->skills[3] = 1;
    g_HeroStatistics.freeSkillPoints = 2;
    const int items = g_Hero->inventory.Count();
    ASSERT_GT(items, 0);
    ASSERT_TRUE(g_GameSession.SaveGame(-1));
    EXPECT_TRUE(std::filesystem::exists("Save/SaveGame00"));

    g_GameSession.NewGame(2);
    ASSERT_TRUE(g_GameSession.LoadGame(0));
    EXPECT_EQ(g_GameSession.CurrentArea(), 1);
    ASSERT_NE(g_Hero, nullptr);
    EXPECT_EQ(g_Hero->level, 7);
    EXPECT_EQ(g_Hero->experience, 5000);
    EXPECT_EQ(g_Hero->skills[3], 1);
    EXPECT_EQ(g_HeroStatistics.freeSkillPoints, 2);
    EXPECT_EQ(g_Hero->inventory.Count(), items);
    EXPECT_EQ(g_gameRunning, 1);

    g_GameSession.ReleaseArea();
    const std::string kept = Read("Save/SaveGame00");
    EXPECT_FALSE(g_GameSession.SaveGame(0));
    EXPECT_EQ(Read("Save/SaveGame00"), kept);
}

// A hero beyond what a load accepts is not written over the slot: the file would never load again.
TEST_F(SavedGameSession, AHeroALoadWouldRefuseIsNotSavedOverTheSlot) {
    ASSERT_TRUE(g_GameSession.SaveGame(2));
    const std::string kept = Read("Save/SaveGame02");
    g_Hero->level = kSavedMaximumLevel + 1;
    EXPECT_FALSE(g_GameSession.SaveGame(2));
    EXPECT_EQ(Read("Save/SaveGame02"), kept);
    EXPECT_FALSE(std::filesystem::exists("Save/SaveGame02.bak1"));
    g_Hero->level = kSavedMaximumLevel;
    EXPECT_TRUE(g_GameSession.SaveGame(2));
    EXPECT_TRUE(g_GameSession.LoadGame(2));
    EXPECT_EQ(g_Hero->level, kSavedMaximumLevel);
}

TEST_F(SavedGameSession, AGameSavedAfterATraderIsGoneStillLoads) {
    CAliveObject* trader = nullptr;
    for (int i = 0; i < g_AliveObjectManager.Count() && trader == nullptr; ++i)
        if ((g_AliveObjectManager.At(i)->objectType & GTYPE_ALIVE_NPC_MERCHANT) != 0)
            trader = g_AliveObjectManager.At(i);
    ASSERT_NE(trader, nullptr);
    g_AliveObjectManager.Remove(trader);
    ASSERT_TRUE(g_GameSession.SaveGame(1));
    EXPECT_TRUE(g_GameSession.LoadGame(1));
}

} // namespace
