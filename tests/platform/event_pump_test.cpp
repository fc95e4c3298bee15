#include "platform/window/sdl_window.h"
#include "platform/window/window.h"

#include <cstring>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

namespace {

std::vector<WindowMessage> g_received;
void Record(const WindowMessage& message) {
    g_received.push_back(message);
}

// One game window for the whole test program (the window exists once per process).
class EventPump : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        platform::SetHeadless(true);
        ASSERT_TRUE(platform::CreateGameWindow(1024, 768, true, "Emberkeep \xC8\xE3\xF0\xE0"));
    }
    void SetUp() override {
        platform::PumpMessages(Record); // whatever the window's creation queued
        g_received.clear();
    }
    static std::vector<WindowMessage> Pump(SDL_Event event) {
        g_received.clear();
        SDL_PushEvent(&event);
        platform::PumpMessages(Record);
        return g_received;
    }
    static SDL_Event Key(Uint32 type, SDL_Scancode code) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = code;
        event.key.windowID = SDL_GetWindowID(SdlGameWindow());
        return event;
    }
};

TEST_F(EventPump, TheTitleIsUtf8) {
    EXPECT_STREQ(SDL_GetWindowTitle(SdlGameWindow()), "Emberkeep \xD0\x98\xD0\xB3\xD1\x80\xD0\xB0");
    EXPECT_TRUE(SDL_GetWindowFlags(SdlGameWindow()) & SDL_WINDOW_OPENGL);
}

TEST_F(EventPump, KeysArriveAsVirtualKeyCodes) {
    const struct {
        SDL_Scancode code;
        uint32_t key;
    } keys[] = {{SDL_SCANCODE_ESCAPE, VK_ESCAPE},
                {SDL_SCANCODE_RETURN, VK_RETURN},
                {SDL_SCANCODE_KP_ENTER, VK_RETURN},
                {SDL_SCANCODE_LSHIFT, VK_SHIFT},
                {SDL_SCANCODE_RSHIFT, VK_SHIFT},
                {SDL_SCANCODE_RCTRL, VK_CONTROL},
                {SDL_SCANCODE_PAUSE, VK_PAUSE},
                {SDL_SCANCODE_LEFT, VK_LEFT},
                {SDL_SCANCODE_DOWN, VK_DOWN},
                {SDL_SCANCODE_F, 'F'},
                {SDL_SCANCODE_R, 'R'},
                {SDL_SCANCODE_1, '1'},
                {SDL_SCANCODE_8, '8'},
                {SDL_SCANCODE_BACKSPACE, VK_BACK},
                {SDL_SCANCODE_SPACE, VK_SPACE}};
    for (const auto& k : keys) {
        const auto down = Pump(Key(SDL_KEYDOWN, k.code));
        ASSERT_EQ(down.size(), 1u) << k.code;
        EXPECT_EQ(down[0].message, WM_KEYDOWN);
        EXPECT_EQ(down[0].wParam, k.key) << k.code;
        const auto up = Pump(Key(SDL_KEYUP, k.code));
        ASSERT_EQ(up.size(), 1u);
        EXPECT_EQ(up[0].message, WM_KEYUP);
        EXPECT_EQ(up[0].wParam, k.key);
    }
    EXPECT_TRUE(Pump(Key(SDL_KEYDOWN, SDL_SCANCODE_APPLICATION)).empty()); // keys the game has no code for
}

TEST_F(EventPump, TextBecomesCp1251Characters) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(SdlGameWindow());
    std::strcpy(event.text.text, "\xD0\xAF"
                                 "z"); // Cyrillic Ya, then z
    const auto messages = Pump(event);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, WM_CHAR);
    EXPECT_EQ(messages[0].wParam, 0xDFu);
    EXPECT_EQ(messages[1].wParam, static_cast<uint32_t>('z'));
}

TEST_F(EventPump, MouseMessagesCarryClientPixels) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(SdlGameWindow());
    event.motion.x = 1023;
    event.motion.y = 767;
    auto messages = Pump(event);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(MouseParamX(messages[0].lParam), 1023);
    EXPECT_EQ(MouseParamY(messages[0].lParam), 767);

    event = SDL_Event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.windowID = SDL_GetWindowID(SdlGameWindow());
    event.button.button = SDL_BUTTON_RIGHT;
    event.button.x = 5;
    event.button.y = 6;
    messages = Pump(event);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, WM_RBUTTONDOWN);
    EXPECT_EQ(MouseParamX(messages[0].lParam), 5);
    event.type = SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_MIDDLE; // not one of the game's buttons
    EXPECT_TRUE(Pump(event).empty());
}

// A touchpad's tap brings a button's press and release in one pump, a quick key the same: the
// release waits for the next pump, so the frame polling in between sees the press.
TEST_F(EventPump, AReleaseInThePumpOfItsPressComesWithTheNextPump) {
    const Uint32 window = SDL_GetWindowID(SdlGameWindow());
    const auto button = [window](Uint32 type, Uint8 which) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = window;
        event.button.button = which;
        return event;
    };
    const auto pump = [](std::initializer_list<SDL_Event> events) {
        g_received.clear();
        for (SDL_Event event : events)
            SDL_PushEvent(&event);
        platform::PumpMessages(Record);
        std::vector<uint32_t> messages;
        for (const WindowMessage& m : g_received)
            messages.push_back(m.message);
        return messages;
    };
    using Messages = std::vector<uint32_t>;
    // A tap of each button, and a key tapped while the right button is held from an earlier pump.
    EXPECT_EQ(pump({button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT)}),
              (Messages{WM_LBUTTONDOWN}));
    EXPECT_EQ(pump({button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT)}), (Messages{WM_LBUTTONUP, WM_RBUTTONDOWN}));
    EXPECT_EQ(pump({Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT),
                    Key(SDL_KEYUP, SDL_SCANCODE_SPACE)}),
              (Messages{WM_KEYDOWN, WM_RBUTTONUP}));
    EXPECT_EQ(pump({}), (Messages{WM_KEYUP}));
    // A double tap in one pump: pressed again before the frame, released once after it.
    EXPECT_EQ(pump({button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT),
                    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT)}),
              (Messages{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
    EXPECT_EQ(pump({}), (Messages{WM_LBUTTONUP, WM_LBUTTONUP}));
    EXPECT_EQ(pump({}), Messages{});
}

// A window of another shape than the picture (a full-screen desktop window) shows it between bars:
// the mouse reads through the picture's rectangle, a bar as the nearest edge.
TEST_F(EventPump, TheMouseReadsThroughThePicturesPlaceInTheWindow) {
    platform::ResizeGameWindow(800, 600);
    SDL_SetWindowSize(SdlGameWindow(), 1600, 600); // the picture: 800 wide, 400 to 1200
    const struct {
        int x, y, clientX, clientY;
    } points[] = {{400, 0, 0, 0}, {800, 300, 400, 300}, {1199, 599, 799, 599}, {100, 10, 0, 10}, {1500, 10, 799, 10}};
    for (const auto& p : points) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(SdlGameWindow());
        event.motion.x = p.x;
        event.motion.y = p.y;
        const auto messages = Pump(event);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(MouseParamX(messages[0].lParam), p.clientX) << p.x;
        EXPECT_EQ(MouseParamY(messages[0].lParam), p.clientY) << p.y;
    }
    // Back to the suite's window: windowed, so it takes the size it is given.
    platform::ResizeGameWindow(1024, 768);
    int width = 0, height = 0;
    SDL_GetWindowSize(SdlGameWindow(), &width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
}

TEST_F(EventPump, FocusAndCloseBecomeActivationAndClose) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(SdlGameWindow());
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    auto messages = Pump(event);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, WM_ACTIVATE);
    EXPECT_EQ(messages[0].wParam, WA_INACTIVE);
    EXPECT_EQ(messages[1].message, WM_KILLFOCUS);
    event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    messages = Pump(event);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].wParam, WA_ACTIVE);
    EXPECT_EQ(messages[1].message, WM_SETFOCUS);
    event.type = SDL_QUIT;
    messages = Pump(event);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, WM_CLOSE);
}

TEST_F(EventPump, PostedMessagesFollowTheDesktopsAndInputCanBeSwitchedOff) {
    platform::PostWindowMessage({WM_KEYDOWN, 'A', 0});
    auto messages = Pump(Key(SDL_KEYDOWN, SDL_SCANCODE_B));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].wParam, static_cast<uint32_t>('B'));
    EXPECT_EQ(messages[1].wParam, static_cast<uint32_t>('A'));

    platform::DisableWindowInput(); // the last test: input stays off for the rest of the program
    platform::PostWindowMessage({WM_CHAR, 'x', 0});
    EXPECT_TRUE(Pump(Key(SDL_KEYDOWN, SDL_SCANCODE_C)).empty());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    messages = Pump(quit);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, WM_CLOSE);
}

} // namespace
