/*
 * Translates window messages into shared state that other code polls: g_Input, g_appActive,
 * g_quitRequested and the pause of g_GameTimer. GameWindowProcedure offers each message to
 * TextEntry first, and only what that declines reaches the switch. The hero query and the belt
 * handler are plain pointers that stay null until their setters are called, and both are tested
 * before use.
 */
#include "app/window_procedure.h"

#include "app/app_state.h"
#include "app/game_timer.h"
#include "app/input_state.h"
#include "platform/window/window.h"

InputState g_Input;

namespace {

HeroControlledQuery g_heroControlled = nullptr;
BeltKeyHandler g_beltKey = nullptr;

bool HeroControlled() {
    return g_heroControlled != nullptr && g_heroControlled();
}

// The held flag a key sets while down, or null.
int32_t* HeldFlag(uint32_t key) {
    switch (key) {
    case VK_ESCAPE:
        return &g_Input.escapeHeld;
    case VK_RETURN:
        return &g_Input.enterHeld;
    case VK_SPACE:
        return &g_Input.spaceHeld;
    case VK_LEFT:
        return &g_Input.leftHeld;
    case VK_RIGHT:
        return &g_Input.rightHeld;
    case VK_UP:
        return &g_Input.upHeld;
    case VK_DOWN:
        return &g_Input.downHeld;
    case VK_SHIFT:
        return &g_Input.shiftHeld;
    case VK_CONTROL:
        return &g_Input.controlHeld;
    default:
        return nullptr;
    }
}

void SetMousePosition(uint32_t lParam) {
    g_Input.mouseX = VirtualFromPixel(MouseParamX(lParam), g_Input.horizontalScale);
    g_Input.mouseY = VirtualFromPixel(MouseParamY(lParam), g_Input.verticalScale);
}

// Typing the hero's name: the end keys only change the entry state.
bool TextEntry(const WindowMessage& m) {
    // Only character messages and the three end keys are consumed while typing. Other messages,
    // key releases included, go on to the normal handling, so held flags are still cleared.
    if (g_Input.textEntryState != TEXT_ENTRY_TYPING) return false;
    if (m.message == WM_CHAR) {
        g_Input.typedCharacter = static_cast<uint8_t>(m.wParam & 0xFF);
        return true;
    }
    if (m.message != WM_KEYDOWN) return false;
    switch (m.wParam) {
    case VK_RETURN:
        g_Input.textEntryState = TEXT_ENTRY_ENTER;
        return true;
    case VK_ESCAPE:
        g_Input.textEntryState = TEXT_ENTRY_ESCAPE;
        return true;
    case VK_BACK:
        g_Input.textEntryState = TEXT_ENTRY_BACKSPACE;
        return true;
    default:
        return false;
    }
}

// Pausing and resuming act only on a change, so a focus message that repeats an activation
// cannot rewind the game clock to a stale pause.
void Deactivate() {
    // The flag makes Pause run once per loss of activation, although WM_ACTIVATE and WM_KILLFOCUS
    // can both report the same one.
    if (g_appActive == 0) return;
    g_appActive = 0;
    g_GameTimer.Pause();
}

void Activate() {
    if (g_appActive != 0) return;
    g_appActive = 1;
    g_GameTimer.Resume();
}

void KeyUp(uint32_t key) {
    // The flag is cleared before the hero check, otherwise a key released while no hero is
    // controlled would stay held.
    if (int32_t* held = HeldFlag(key)) *held = 0;
    if (!HeroControlled()) return;
    // Toggling on release gives one flip per press, since a key kept down repeats WM_KEYDOWN.
    // Letter key codes equal the capital letters, so Shift makes no difference.
    if (key == 'F') g_Input.autoCamera = !g_Input.autoCamera;
    if (key == 'R') g_Input.alwaysRun = !g_Input.alwaysRun;
    // The key '3' gives slot 2.
    if (key >= '1' && key <= '8' && g_beltKey != nullptr) g_beltKey(static_cast<int>(key - '1'));
}

} // namespace

void SetHeroControlledQuery(HeroControlledQuery query) {
    g_heroControlled = query;
}

void SetBeltKeyHandler(BeltKeyHandler handler) {
    g_beltKey = handler;
}

void GameWindowProcedure(const WindowMessage& m) {
    if (TextEntry(m)) return;
    switch (m.message) {
    case WM_ACTIVATE:
        if (g_gameRunning == 0) break;
        if (m.wParam == WA_INACTIVE) Deactivate();
        if (m.wParam == WA_ACTIVE) Activate(); // a click activation does not count
        break;
    case WM_SETFOCUS:
        if (g_gameRunning == 0) break;
        platform::ShowSystemCursor(false);
        // Also resumes after a click activation, which the WM_ACTIVATE branch passes over. If that
        // branch has already resumed the game, this call does nothing.
        Activate();
        break;
    case WM_KILLFOCUS:
        if (g_gameRunning != 0) Deactivate();
        break;
    case WM_CLOSE:
        // Only raises a flag; nothing is torn down while messages are being handled.
        g_quitRequested = 1;
        break;
    case WM_KEYDOWN:
        if (int32_t* held = HeldFlag(m.wParam)) *held = 1;
        break;
    case WM_KEYUP:
        KeyUp(m.wParam);
        break;
    case WM_MOUSEMOVE:
        // The old position must be saved before SetMousePosition overwrites it. Button messages
        // move the position too but leave the previous pair alone.
        g_Input.previousMouseX = g_Input.mouseX;
        g_Input.previousMouseY = g_Input.mouseY;
        SetMousePosition(m.lParam);
        break;
    case WM_LBUTTONDOWN:
        g_Input.leftButton = 1;
        SetMousePosition(m.lParam);
        break;
    case WM_LBUTTONUP:
        g_Input.leftButton = 0;
        break;
    case WM_RBUTTONDOWN:
        g_Input.rightButton = 1;
        SetMousePosition(m.lParam);
        break;
    case WM_RBUTTONUP:
        g_Input.rightButton = 0;
        break;
    default:
        break; // characters outside the name entry and everything else
    }
}
