#include "app/app_state.h"
#include "app/game_timer.h"
#include "app/input_state.h"
#include "app/window_procedure.h"
#include "platform/clock/clock.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

bool g_heroControlled = false;
bool HeroControlledForTest() {
    return g_heroControlled;
}

class WindowProcedure : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetHeadless(true);
        platform::UseManualClock(1000);
        g_Input = InputState{};
        g_appActive = 1;
        g_gameRunning = 1;
        g_quitRequested = 0;
        g_GameTimer.Init();
        g_heroControlled = false;
        SetHeroControlledQuery(HeroControlledForTest);
    }
    void TearDown() override {
        SetHeroControlledQuery(nullptr);
        platform::UseSystemClock();
        g_gameRunning = 0;
    }
    static void Send(uint32_t message, uint32_t wParam = 0, uint32_t lParam = 0) {
        GameWindowProcedure({message, wParam, lParam});
    }
    static void SetResolution(int width, int height) {
        g_Input.horizontalScale = static_cast<float>(width) / 800.0f;
        g_Input.verticalScale = static_cast<float>(height) / 600.0f;
    }
};

TEST_F(WindowProcedure, TheMouseReadsInTheVirtualScreen) {
    struct Case {
        int width, height, x, y, expectedX, expectedY;
    } cases[] = {
        {1024, 768, 1023, 767, 799, 599},   {1024, 768, 0, 0, 0, 0},
        {1024, 768, 512, 384, 400, 300},    {800, 600, 799, 599, 799, 599},
        {1920, 1080, 1919, 1079, 799, 599}, {640, 480, 639, 1, 798, 1},
        {1920, 1080, 960, 540, 400, 300}, // the centre, where a float scale of 2.4 would read 399
    };
    for (const Case& c : cases) {
        SetResolution(c.width, c.height);
        Send(WM_MOUSEMOVE, 0, MakeMouseParam(c.x, c.y));
        EXPECT_EQ(g_Input.mouseX, c.expectedX) << c.width << " " << c.x;
        EXPECT_EQ(g_Input.mouseY, c.expectedY) << c.height << " " << c.y;
    }
}

TEST_F(WindowProcedure, MovesKeepThePreviousPositionButtonsDoNot) {
    SetResolution(800, 600);
    Send(WM_MOUSEMOVE, 0, MakeMouseParam(10, 20));
    Send(WM_MOUSEMOVE, 0, MakeMouseParam(30, 40));
    EXPECT_EQ(g_Input.previousMouseX, 10);
    EXPECT_EQ(g_Input.previousMouseY, 20);
    Send(WM_LBUTTONDOWN, 0, MakeMouseParam(50, 60));
    EXPECT_EQ(g_Input.leftButton, 1);
    EXPECT_EQ(g_Input.mouseX, 50);
    EXPECT_EQ(g_Input.previousMouseX, 10);
    Send(WM_RBUTTONDOWN, 0, MakeMouseParam(70, 80));
    EXPECT_EQ(g_Input.rightButton, 1);
    Send(WM_LBUTTONUP, 0, MakeMouseParam(70, 80));
    Send(WM_RBUTTONUP, 0, MakeMouseParam(70, 80));
    EXPECT_EQ(g_Input.leftButton, 0);
    EXPECT_EQ(g_Input.rightButton, 0);
}

TEST_F(WindowProcedure, HeldKeysFollowDownAndUp) {
    const struct {
        uint32_t key;
        int32_t InputState::*flag;
    } keys[] = {{VK_ESCAPE, &InputState::escapeHeld},  {VK_RETURN, &InputState::enterHeld},
                {VK_SPACE, &InputState::spaceHeld},    {VK_LEFT, &InputState::leftHeld},
                {VK_RIGHT, &InputState::rightHeld},    {VK_UP, &InputState::upHeld},
                {VK_DOWN, &InputState::downHeld},      {VK_SHIFT, &InputState::shiftHeld},
                {VK_CONTROL, &InputState::controlHeld}};
    for (const auto& k : keys) {
        Send(WM_KEYDOWN, k.key);
        EXPECT_EQ(g_Input.*k.flag, 1) << k.key;
        Send(WM_KEYUP, k.key);
        EXPECT_EQ(g_Input.*k.flag, 0) << k.key;
    }
}

TEST_F(WindowProcedure, TogglesFlipOnReleaseOnlyWhileTheHeroIsControlled) {
    Send(WM_KEYUP, 'F');
    Send(WM_KEYUP, 'R');
    EXPECT_EQ(g_Input.autoCamera, 0);
    EXPECT_EQ(g_Input.alwaysRun, 0);
    g_heroControlled = true;
    Send(WM_KEYDOWN, 'F');
    EXPECT_EQ(g_Input.autoCamera, 0); // not on the press
    Send(WM_KEYUP, 'F');
    Send(WM_KEYUP, 'R');
    EXPECT_EQ(g_Input.autoCamera, 1);
    EXPECT_EQ(g_Input.alwaysRun, 1);
    Send(WM_KEYUP, 'F');
    EXPECT_EQ(g_Input.autoCamera, 0);
    EXPECT_EQ(g_Input.alwaysRun, 1);
}

TEST_F(WindowProcedure, NumberKeysUseTheirBeltSlotOnReleaseWhileTheHeroIsControlled) {
    static std::vector<int> used;
    used.clear();
    SetBeltKeyHandler([](int slot) { used.push_back(slot); });
    Send(WM_KEYUP, '1');
    EXPECT_TRUE(used.empty());
    g_heroControlled = true;
    Send(WM_KEYDOWN, '3');
    EXPECT_TRUE(used.empty());
    for (const uint32_t key : {'3', '1', '8', '9', '0'})
        Send(WM_KEYUP, key);
    EXPECT_EQ(used, (std::vector<int>{2, 0, 7}));
    SetBeltKeyHandler(nullptr);
    Send(WM_KEYUP, '2');
    EXPECT_EQ(used.size(), 3u);
}

TEST_F(WindowProcedure, TextEntryTakesCharactersAndTheEndKeysOnly) {
    Send(WM_CHAR, 'x');
    EXPECT_EQ(g_Input.typedCharacter, 0); // ignored outside the name entry
    g_Input.textEntryState = TEXT_ENTRY_TYPING;
    Send(WM_CHAR, 0xC0); // a Cyrillic letter in cp1251
    EXPECT_EQ(g_Input.typedCharacter, 0xC0);
    Send(WM_KEYDOWN, VK_SPACE); // other keys go on as usual
    EXPECT_EQ(g_Input.spaceHeld, 1);

    const struct {
        uint32_t key;
        int32_t state;
    } ends[] = {{VK_RETURN, TEXT_ENTRY_ENTER}, {VK_BACK, TEXT_ENTRY_BACKSPACE}, {VK_ESCAPE, TEXT_ENTRY_ESCAPE}};
    for (const auto& e : ends) {
        g_Input.textEntryState = TEXT_ENTRY_TYPING;
        Send(WM_KEYDOWN, e.key);
        EXPECT_EQ(g_Input.textEntryState, e.state);
    }
    // Escape while typing only changes the entry state: it is not held.
    EXPECT_EQ(g_Input.escapeHeld, 0);
    EXPECT_EQ(g_Input.enterHeld, 0);
    // Once the entry has ended, characters are ignored again.
    Send(WM_CHAR, 'z');
    EXPECT_EQ(g_Input.typedCharacter, 0xC0);
}

TEST_F(WindowProcedure, LosingTheWindowPausesGameTimeAndComingBackResumes) {
    platform::AdvanceManualClock(20);
    g_GameTimer.Update();
    const uint32_t atPause = g_GameTimer.GameClock();
    Send(WM_ACTIVATE, WA_INACTIVE);
    Send(WM_KILLFOCUS);
    EXPECT_EQ(g_appActive, 0);
    platform::AdvanceManualClock(10000); // Alt-Tab away for ten seconds
    Send(WM_ACTIVATE, WA_CLICKACTIVE);
    EXPECT_EQ(g_appActive, 0); // a click activation does not count
    Send(WM_ACTIVATE, WA_ACTIVE);
    Send(WM_SETFOCUS);
    EXPECT_EQ(g_appActive, 1);
    EXPECT_EQ(g_GameTimer.GameClock(), atPause);
    platform::AdvanceManualClock(16);
    g_GameTimer.Update();
    EXPECT_EQ(g_GameTimer.GameClock(), atPause + 16); // no jump
}

TEST_F(WindowProcedure, AFocusGainWithoutALossDoesNotRewindTheClock) {
    platform::AdvanceManualClock(30);
    g_GameTimer.Update();
    Send(WM_SETFOCUS);
    EXPECT_EQ(g_GameTimer.GameClock(), 10030u);
}

TEST_F(WindowProcedure, ActivationIsIgnoredWhileNoGameRuns) {
    g_gameRunning = 0;
    Send(WM_ACTIVATE, WA_INACTIVE);
    Send(WM_KILLFOCUS);
    EXPECT_EQ(g_appActive, 1);
}

TEST_F(WindowProcedure, CloseAsksToQuit) {
    Send(WM_CLOSE);
    EXPECT_EQ(g_quitRequested, 1);
}

} // namespace
