#include "platform/window/sdl_window.h"

#include "platform/window/fit_picture.h"
#include "platform/window/text_encoding.h"
#include "platform/window/video.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <vector>

namespace {

SDL_Window* g_window = nullptr;
int g_clientWidth = 0; // the back buffer's size, asked for at creation or by a resize; messages use it
int g_clientHeight = 0;
bool g_windowed = false;
bool g_inputEnabled = true;
std::deque<WindowMessage> g_posted;
// Releases held back for the next pump (below).
std::vector<WindowMessage> g_deferredReleases;

uint32_t VirtualKey(const SDL_Keysym& key) {
    const SDL_Scancode code = key.scancode;
    // Letters and digits by position, so the game keys work with any keyboard layout.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return 'A' + (code - SDL_SCANCODE_A);
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return '1' + (code - SDL_SCANCODE_1);
    if (code == SDL_SCANCODE_0) return '0';
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return VK_F1 + (code - SDL_SCANCODE_F1);
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) return VK_NUMPAD0 + 1 + (code - SDL_SCANCODE_KP_1);
    switch (code) {
    case SDL_SCANCODE_KP_0:
        return VK_NUMPAD0;
    case SDL_SCANCODE_BACKSPACE:
        return VK_BACK;
    case SDL_SCANCODE_TAB:
        return VK_TAB;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return VK_RETURN;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
        return VK_SHIFT;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
        return VK_CONTROL;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
        return VK_MENU;
    case SDL_SCANCODE_PAUSE:
        return VK_PAUSE;
    case SDL_SCANCODE_ESCAPE:
        return VK_ESCAPE;
    case SDL_SCANCODE_SPACE:
        return VK_SPACE;
    case SDL_SCANCODE_PAGEUP:
        return VK_PRIOR;
    case SDL_SCANCODE_PAGEDOWN:
        return VK_NEXT;
    case SDL_SCANCODE_END:
        return VK_END;
    case SDL_SCANCODE_HOME:
        return VK_HOME;
    case SDL_SCANCODE_LEFT:
        return VK_LEFT;
    case SDL_SCANCODE_UP:
        return VK_UP;
    case SDL_SCANCODE_RIGHT:
        return VK_RIGHT;
    case SDL_SCANCODE_DOWN:
        return VK_DOWN;
    case SDL_SCANCODE_INSERT:
        return VK_INSERT;
    case SDL_SCANCODE_DELETE:
        return VK_DELETE;
    default:
        return 0;
    }
}

// Where the client's picture shows in the window (a full-screen desktop window may be larger, and
// of another shape).
platform::WindowRect PictureInWindow() {
    int width = 0, height = 0;
    SDL_GetWindowSize(g_window, &width, &height);
    return platform::FitPicture(width, height, g_clientWidth, g_clientHeight);
}

// Window pixels to client pixels; a point on a bar beside the picture reads as the nearest edge.
uint32_t ClientMouse(int x, int y) {
    const platform::WindowRect picture = PictureInWindow();
    if (picture.width > 0 && picture.height > 0) {
        x = static_cast<int>(static_cast<long long>(x - picture.x) * g_clientWidth / picture.width);
        y = static_cast<int>(static_cast<long long>(y - picture.y) * g_clientHeight / picture.height);
    }
    x = x < 0 ? 0 : x >= g_clientWidth ? g_clientWidth - 1 : x;
    y = y < 0 ? 0 : y >= g_clientHeight ? g_clientHeight - 1 : y;
    return MakeMouseParam(x, y);
}

bool IsInput(uint32_t message) {
    return message >= WM_KEYDOWN && message <= WM_RBUTTONUP;
}

// The game polls its input once a frame, after a pump: a key or button released in the same pump as
// it was pressed would never be seen held, as with a touchpad's tap, whose press and release come
// together. Such a release is held back for the next pump, so the frame in between sees the press.
class PressesOfThisPump {
public:
    void Pressed(const WindowMessage& m) { pressed_.push_back(Identity(m)); }
    bool Releases(const WindowMessage& m) const {
        return std::find(pressed_.begin(), pressed_.end(), Identity(m)) != pressed_.end();
    }

private:
    // Which key or button a message is about: a key's code, or a button's own message pair.
    static uint32_t Identity(const WindowMessage& m) {
        switch (m.message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            return 0x10000u;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            return 0x20000u;
        default:
            return m.wParam;
        }
    }
    std::vector<uint32_t> pressed_;
};

bool IsPress(uint32_t message) {
    return message == WM_KEYDOWN || message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN;
}
bool IsRelease(uint32_t message) {
    return message == WM_KEYUP || message == WM_LBUTTONUP || message == WM_RBUTTONUP;
}

// One desktop event as the messages the window procedure expects; returns how many it delivered.
int Translate(const SDL_Event& event, platform::WindowProcedure procedure, PressesOfThisPump& presses) {
    int delivered = 0;
    const auto send = [&](uint32_t message, uint32_t wParam, uint32_t lParam) {
        if (!g_inputEnabled && IsInput(message)) return;
        const WindowMessage m{message, wParam, lParam};
        if (IsRelease(message) && presses.Releases(m)) {
            g_deferredReleases.push_back(m);
            return;
        }
        if (IsPress(message)) presses.Pressed(m);
        procedure(m);
        ++delivered;
    };
    switch (event.type) {
    case SDL_QUIT:
        send(WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            send(WM_ACTIVATE, WA_ACTIVE, 0);
            send(WM_SETFOCUS, 0, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            send(WM_ACTIVATE, WA_INACTIVE, 0);
            send(WM_KILLFOCUS, 0, 0);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            send(WM_CLOSE, 0, 0);
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Held keys repeat as further key-downs, as the desktop does.
        const uint32_t key = VirtualKey(event.key.keysym);
        if (key != 0) send(event.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, key, 0);
        break;
    }
    case SDL_TEXTINPUT:
        for (const char c : platform::Utf8ToCp1251(event.text.text))
            send(WM_CHAR, static_cast<unsigned char>(c), 0);
        break;
    case SDL_MOUSEMOTION:
        send(WM_MOUSEMOVE, 0, ClientMouse(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        const uint32_t where = ClientMouse(event.button.x, event.button.y);
        if (event.button.button == SDL_BUTTON_LEFT) send(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, where);
        if (event.button.button == SDL_BUTTON_RIGHT) send(down ? WM_RBUTTONDOWN : WM_RBUTTONUP, 0, where);
        break;
    }
    default:
        break;
    }
    return delivered;
}

} // namespace

SDL_Window* SdlGameWindow() {
    return g_window;
}

namespace platform {

bool CreateGameWindow(int width, int height, bool windowed, const char* titleCp1251) {
    if (g_window != nullptr || width <= 0 || height <= 0 || !EnsureVideo()) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | (windowed ? SDL_WINDOW_BORDERLESS : SDL_WINDOW_FULLSCREEN_DESKTOP);
    const std::string title = Cp1251ToUtf8(titleCp1251 ? titleCp1251 : "");
    g_window = SDL_CreateWindow(title.c_str(), 0, 0, width, height, flags);
    if (g_window == nullptr) {
        std::fprintf(stderr, "SDL window: %s\n", SDL_GetError());
        return false;
    }
    g_clientWidth = width;
    g_clientHeight = height;
    g_windowed = windowed;
    // Characters are wanted at all times: the name entry and the "any key" waits read them.
    SDL_StartTextInput();
    return true;
}

bool HasGameWindow() {
    return g_window != nullptr;
}

void ResizeGameWindow(int width, int height) {
    if (g_window == nullptr || width <= 0 || height <= 0) return;
    if (g_windowed) SDL_SetWindowSize(g_window, width, height);
    g_clientWidth = width;
    g_clientHeight = height;
}

int PumpMessages(WindowProcedure procedure) {
    int delivered = 0;
    std::vector<WindowMessage> releases;
    releases.swap(g_deferredReleases);
    for (const WindowMessage& release : releases) {
        if (!g_inputEnabled) break;
        procedure(release);
        ++delivered;
    }
    PressesOfThisPump presses;
    SDL_Event event;
    while (g_window != nullptr && SDL_PollEvent(&event))
        delivered += Translate(event, procedure, presses);
    while (!g_posted.empty()) {
        const WindowMessage message = g_posted.front();
        g_posted.pop_front();
        if (!g_inputEnabled && IsInput(message.message)) continue;
        procedure(message);
        ++delivered;
    }
    return delivered;
}

void PostWindowMessage(const WindowMessage& message) {
    g_posted.push_back(message);
}

void DisableWindowInput() {
    g_inputEnabled = false;
}

void ShowSystemCursor(bool show) {
    if (EnsureVideo()) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void WarpMouse(int x, int y) {
    if (g_window == nullptr) return;
    const WindowRect picture = PictureInWindow();
    if (g_clientWidth > 0 && g_clientHeight > 0) {
        x = picture.x + static_cast<int>(static_cast<long long>(x) * picture.width / g_clientWidth);
        y = picture.y + static_cast<int>(static_cast<long long>(y) * picture.height / g_clientHeight);
    }
    SDL_WarpMouseInWindow(g_window, x, y);
}

} // namespace platform
