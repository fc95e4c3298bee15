#include "app/game_timer.h"
#include "platform/clock/clock.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

class GameTimer : public ::testing::Test {
protected:
    void SetUp() override {
        platform::UseManualClock(1000);
        timer.Init();
    }
    void TearDown() override { platform::UseSystemClock(); }
    void FrameAfter(uint32_t milliseconds) {
        platform::AdvanceManualClock(milliseconds);
        timer.Update();
    }
    CGameTimer timer;
};

TEST_F(GameTimer, BothClocksStartAt10000) {
    EXPECT_EQ(timer.GameClock(), 10000u);
    EXPECT_EQ(timer.RealClock(), 10000u);
    EXPECT_EQ(timer.GameStep(), 0.0f);
}

TEST_F(GameTimer, AStepIsCappedAt50Milliseconds) {
    FrameAfter(200);
    EXPECT_EQ(timer.GameClock(), 10050u);
    EXPECT_EQ(timer.RealClock(), 10050u);
    EXPECT_FLOAT_EQ(timer.GameStep(), 0.05f);
    EXPECT_FLOAT_EQ(timer.RealStep(), 0.05f);
    FrameAfter(16);
    EXPECT_EQ(timer.GameClock(), 10066u);
    EXPECT_FLOAT_EQ(timer.GameStep(), 0.016f);
}

TEST_F(GameTimer, SpeedZeroStopsGameTimeButNotRealTime) {
    timer.SetSpeed(0.0f);
    for (int i = 0; i < 5; ++i) {
        FrameAfter(20);
        EXPECT_EQ(timer.GameStep(), 0.0f);
    }
    EXPECT_EQ(timer.GameClock(), 10000u);
    EXPECT_EQ(timer.RealClock(), 10100u);
}

TEST_F(GameTimer, ScaledStepsAreWholeMilliseconds) {
    timer.SetSpeed(0.5f);
    FrameAfter(3);
    EXPECT_EQ(timer.GameClock(), 10001u); // 1.5 ms truncated
    EXPECT_FLOAT_EQ(timer.GameStep(), 0.001f);
    timer.SetSpeed(1.0f);
    FrameAfter(0);
    EXPECT_EQ(timer.GameStep(), 0.0f); // a frame shorter than 1 ms moves nothing
}

TEST_F(GameTimer, PauseAndResumeThrowTheAwayTimeAway) {
    FrameAfter(20);
    const uint32_t stamp = timer.GameClock();
    timer.Pause();
    for (int i = 0; i < 200; ++i)
        FrameAfter(50); // ten seconds in the menu
    EXPECT_GT(timer.RealClock(), 20000u);
    platform::AdvanceManualClock(5000); // and away from the window
    timer.Resume();
    EXPECT_EQ(timer.GameClock(), stamp);
    EXPECT_EQ(timer.SecondsSinceGame(stamp), 0.0f);
    FrameAfter(10); // the time away does not reach the next step
    EXPECT_EQ(timer.GameClock(), stamp + 10);
}

TEST_F(GameTimer, PauseAndResumeActOnlyOnAChange) {
    FrameAfter(20);
    timer.Resume(); // without a pause: the clock stays where it is
    EXPECT_EQ(timer.GameClock(), 10020u);
    EXPECT_FALSE(timer.Paused());

    timer.Pause();
    const uint32_t atPause = timer.GameClock();
    FrameAfter(50);
    timer.Pause(); // a second pause keeps the first pause's clock
    EXPECT_TRUE(timer.Paused());
    FrameAfter(50);
    timer.Resume();
    EXPECT_EQ(timer.GameClock(), atPause);

    FrameAfter(30);
    timer.Resume(); // a second resume does not rewind to the old pause
    EXPECT_EQ(timer.GameClock(), atPause + 30);
}

TEST_F(GameTimer, ANewGameStartsUnpausedAtNormalSpeedWithTheClockRunningOn) {
    FrameAfter(40);
    timer.Pause();
    timer.SetSpeed(0.0f);
    FrameAfter(50);
    timer.StartGame();
    EXPECT_FALSE(timer.Paused());
    EXPECT_EQ(timer.Speed(), 1.0f);
    const uint32_t start = timer.GameClock();
    FrameAfter(20);
    timer.Resume(); // the old game's pause does not come back
    EXPECT_EQ(timer.GameClock(), start + 20);
}

TEST_F(GameTimer, ACounterWrapGivesTheSmallDifference) {
    platform::SetManualClock(0xFFFFFFF8u);
    timer.Init();
    FrameAfter(16); // the system counter wraps past zero
    EXPECT_EQ(timer.GameClock(), 10016u);
    EXPECT_EQ(timer.RealClock(), 10016u);
}

TEST_F(GameTimer, TimeStampsCompareAcrossTheClockWrap) {
    timer.SetGameClock(0xFFFFFF00u);
    const uint32_t stamp = timer.GameClock();
    for (int i = 0; i < 10; ++i)
        FrameAfter(50);
    EXPECT_FLOAT_EQ(timer.SecondsSinceGame(stamp), 0.5f);
}

TEST_F(GameTimer, TheRecordIsTheTimerAndLoadSetsThePausedClock) {
    FrameAfter(30);
    timer.SetSpeed(2.0f);
    unsigned char record[32];
    timer.SaveRecord(record);
    uint32_t gameClock = 0;
    float speed = 0;
    std::memcpy(&gameClock, record + 16, 4);
    std::memcpy(&speed, record + 28, 4);
    EXPECT_EQ(gameClock, 10030u);
    EXPECT_EQ(speed, 2.0f);

    CGameTimer loaded;
    loaded.LoadRecord(record);
    loaded.Resume(); // resumes at the loaded clock, not at 0
    EXPECT_EQ(loaded.GameClock(), 10030u);
    EXPECT_EQ(loaded.Speed(), 2.0f);
}

TEST_F(GameTimer, ARecordHoldsTheClockTheGameStandsAtInBothFields) {
    FrameAfter(30);
    timer.Pause();
    timer.Resume(); // a pause long over leaves its paused clock behind
    FrameAfter(40);
    unsigned char record[32];
    timer.SaveRecord(record);
    uint32_t gameClock = 0, pausedClock = 0;
    std::memcpy(&gameClock, record + 16, 4);
    std::memcpy(&pausedClock, record + 24, 4);
    EXPECT_EQ(gameClock, 10070u);
    EXPECT_EQ(pausedClock, 10070u);

    // Saved while paused: the game stands where the pause began, not where the running clock got.
    timer.Pause();
    FrameAfter(500);
    timer.SaveRecord(record);
    std::memcpy(&gameClock, record + 16, 4);
    EXPECT_EQ(gameClock, 10070u);
    // A loaded game saved again gives the same record.
    CGameTimer loaded;
    loaded.LoadRecord(record);
    unsigned char again[32];
    loaded.SaveRecord(again);
    EXPECT_EQ(std::memcmp(record, again, sizeof record), 0);
}

TEST_F(GameTimer, ANonsenseSpeedFromARecordRunsNoGameTime) {
    unsigned char record[32];
    timer.SaveRecord(record);
    const float speed = -3.0f;
    std::memcpy(record + 28, &speed, 4);
    timer.LoadRecord(record);
    FrameAfter(20);
    EXPECT_EQ(timer.GameStep(), 0.0f);
    EXPECT_EQ(timer.GameClock(), 10000u);
}

} // namespace
