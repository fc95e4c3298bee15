// The commands of the input script, one table entry each. Mouse positions are in the 800 x 600
// virtual screen and are turned into the window pixel that reads back as exactly that point.
#include "app/app_state.h"
#include "app/game_timer.h"
#include "app/globals.h"
#include "app/input_script.h"
#include "app/input_state.h"
#include "app/state_line.h"
#include "audio/audio_manager.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "items/item_commands.h"
#include "platform/window/text_encoding.h"
#include "render/d3d_render.h"
#include "session/game_session.h"
#include "session/save_commands.h"
#include "world/world_commands.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

struct KeyName {
    const char* name;
    uint32_t key;
};

constexpr KeyName kKeyNames[] = {
    {"Escape", VK_ESCAPE}, {"Enter", VK_RETURN},  {"Space", VK_SPACE},     {"Backspace", VK_BACK},
    {"Tab", VK_TAB},       {"Shift", VK_SHIFT},   {"Control", VK_CONTROL}, {"Alt", VK_MENU},
    {"Pause", VK_PAUSE},   {"Left", VK_LEFT},     {"Right", VK_RIGHT},     {"Up", VK_UP},
    {"Down", VK_DOWN},     {"PageUp", VK_PRIOR},  {"PageDown", VK_NEXT},   {"Home", VK_HOME},
    {"End", VK_END},       {"Insert", VK_INSERT}, {"Delete", VK_DELETE},
};

// Key names: the table above, F1..F12, and single letters or digits.
bool ParseKey(std::string_view word, uint32_t& key) {
    for (const KeyName& entry : kKeyNames)
        if (word == entry.name) {
            key = entry.key;
            return true;
        }
    if (word.size() == 1) {
        const char c = word.front();
        if (c >= 'a' && c <= 'z') key = static_cast<uint32_t>(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) key = static_cast<uint32_t>(c);
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    }
    int32_t number = 0;
    if (word.size() >= 2 && word.front() == 'F' && ParseScriptInteger(word.substr(1), 1, 12, number)) {
        key = VK_F1 + static_cast<uint32_t>(number - 1);
        return true;
    }
    return false;
}

// The window pixel that reads back as virtual coordinate v at this scale; where the window has
// fewer pixels than the virtual screen and none reads exactly v, the nearest one below.
int PixelFor(int32_t v, float scale) {
    const auto readBack = [scale](int pixel) { return VirtualFromPixel(pixel, scale); };
    int pixel = static_cast<int>(static_cast<float>(v) * scale);
    while (pixel > 0 && readBack(pixel - 1) >= v)
        --pixel;
    while (readBack(pixel) < v)
        ++pixel;
    if (readBack(pixel) > v && pixel > 0) --pixel;
    return pixel;
}

bool ParsePoint(std::string_view& arguments, uint32_t& lParam, std::string& error) {
    int32_t x = 0, y = 0;
    if (!ParseScriptInteger(NextWord(arguments), 0, 799, x) || !ParseScriptInteger(NextWord(arguments), 0, 599, y)) {
        error = "wants a virtual-screen point x (0..799) y (0..599)";
        return false;
    }
    lParam = MakeMouseParam(PixelFor(x, g_Input.horizontalScale), PixelFor(y, g_Input.verticalScale));
    return true;
}

bool NoMore(std::string_view arguments, std::string& error) {
    if (arguments.empty()) return true;
    error = "unexpected '" + std::string(arguments) + "'";
    return false;
}

bool Move(std::string_view arguments, ScriptContext* context, std::string& error) {
    uint32_t where = 0;
    if (!ParsePoint(arguments, where, error) || !NoMore(arguments, error)) return false;
    if (context) context->Post({WM_MOUSEMOVE, 0, where});
    return true;
}

// "left" or "right": the down and up messages of that button.
bool ParseButton(std::string_view& arguments, uint32_t& down, uint32_t& up, std::string& error) {
    const std::string_view button = NextWord(arguments);
    if (button == "left" || button == "right") {
        down = button == "left" ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
        up = button == "left" ? WM_LBUTTONUP : WM_RBUTTONUP;
        return true;
    }
    error = "wants left or right";
    return false;
}

// Pressing is seen by the frame; the release follows one frame later.
bool Click(std::string_view arguments, ScriptContext* context, std::string& error) {
    uint32_t down = 0, up = 0, where = 0;
    if (!ParseButton(arguments, down, up, error) || !ParsePoint(arguments, where, error) || !NoMore(arguments, error))
        return false;
    if (context) {
        context->Post({WM_MOUSEMOVE, 0, where});
        context->Post({down, 0, where});
        context->Post({up, 0, where}, 1);
    }
    return true;
}

bool MouseDown(std::string_view arguments, ScriptContext* context, std::string& error) {
    uint32_t down = 0, up = 0, where = 0;
    if (!ParseButton(arguments, down, up, error) || !ParsePoint(arguments, where, error) || !NoMore(arguments, error))
        return false;
    if (context) context->Post({down, 0, where});
    return true;
}

bool MouseUp(std::string_view arguments, ScriptContext* context, std::string& error) {
    uint32_t down = 0, up = 0, where = 0;
    if (!ParseButton(arguments, down, up, error) || !ParsePoint(arguments, where, error) || !NoMore(arguments, error))
        return false;
    if (context) context->Post({up, 0, where});
    return true;
}

bool ParseKeyArgument(std::string_view& arguments, uint32_t& key, std::string& error) {
    const std::string_view name = NextWord(arguments);
    if (ParseKey(name, key)) return NoMore(arguments, error);
    error = "unknown key '" + std::string(name) + "'";
    return false;
}

bool Key(std::string_view arguments, ScriptContext* context, std::string& error) {
    uint32_t key = 0;
    if (!ParseKeyArgument(arguments, key, error)) return false;
    if (context) {
        context->Post({WM_KEYDOWN, key, 0});
        context->Post({WM_KEYUP, key, 0}, 1);
    }
    return true;
}

bool KeyDown(std::string_view arguments, ScriptContext* context, std::string& error) {
    uint32_t key = 0;
    if (!ParseKeyArgument(arguments, key, error)) return false;
    if (context) context->Post({WM_KEYDOWN, key, 0});
    return true;
}

bool KeyUp(std::string_view arguments, ScriptContext* context, std::string& error) {
    uint32_t key = 0;
    if (!ParseKeyArgument(arguments, key, error)) return false;
    if (context) context->Post({WM_KEYUP, key, 0});
    return true;
}

// The rest of the line, UTF-8 in the file, typed as cp1251 characters.
bool Text(std::string_view arguments, ScriptContext* context, std::string& error) {
    if (arguments.empty()) {
        error = "wants the text to type";
        return false;
    }
    if (context)
        for (const char c : platform::Utf8ToCp1251(arguments))
            context->Post({WM_CHAR, static_cast<uint8_t>(c), 0});
    return true;
}

// "out": the window loses activation and focus (Alt-Tab away); "in": it gets them back.
bool Focus(std::string_view arguments, ScriptContext* context, std::string& error) {
    const std::string_view state = NextWord(arguments);
    if ((state != "in" && state != "out") || !NoMore(arguments, error)) {
        if (error.empty()) error = "wants in or out";
        return false;
    }
    if (context) {
        const bool in = state == "in";
        context->Post({WM_ACTIVATE, in ? WA_ACTIVE : WA_INACTIVE, 0});
        context->Post({in ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0});
    }
    return true;
}

// The one argument of the commands that write a file.
bool ParseFileName(std::string_view arguments, std::string& path, std::string& error) {
    path = NextWord(arguments);
    if (path.empty()) {
        error = "wants a file name";
        return false;
    }
    return NoMore(arguments, error);
}

bool Close(std::string_view arguments, ScriptContext* context, std::string& error) {
    if (!NoMore(arguments, error)) return false;
    if (context) context->Post({WM_CLOSE, 0, 0});
    return true;
}

// Appends the state the frame sees to a text file: a run that repeats writes the same lines.
bool Dump(std::string_view arguments, ScriptContext* context, std::string& error) {
    std::string path;
    if (!ParseFileName(arguments, path, error)) return false;
    if (context == nullptr) return true;
    FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr) return true;
    const InputState& in = g_Input;
    std::fprintf(file,
                 "frame %d active %d running %d game clock %u real clock %u area %d world seed %d mouse %d %d "
                 "previous %d %d buttons %d %d held %d%d%d%d%d%d%d%d%d toggles %d %d text %d %u\n",
                 context->Frame(), g_appActive, g_gameRunning, g_GameTimer.GameClock(), g_GameTimer.RealClock(),
                 g_GameSession.CurrentArea(), g_GameSession.WorldSeed(), in.mouseX, in.mouseY, in.previousMouseX,
                 in.previousMouseY, in.leftButton, in.rightButton, in.escapeHeld, in.enterHeld, in.spaceHeld,
                 in.leftHeld, in.rightHeld, in.upHeld, in.downHeld, in.shiftHeld, in.controlHeld, in.autoCamera,
                 in.alwaysRun, in.textEntryState, in.typedCharacter);
    std::fclose(file);
    return true;
}

// Appends one JSON line of the game's state as this frame begins (keys in docs/app.md).
bool State(std::string_view arguments, ScriptContext* context, std::string& error) {
    std::string path;
    if (!ParseFileName(arguments, path, error)) return false;
    if (context == nullptr) return true;
    FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr) {
        std::fprintf(stderr, "state: %s not written\n", path.c_str());
        return true;
    }
    const std::string line = StateLine(context->Frame());
    std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
    return true;
}

// Saves what the player sees as a PNG: the back buffer as the frame before this one left it.
bool Screenshot(std::string_view arguments, ScriptContext* context, std::string& error) {
    std::string path;
    if (!ParseFileName(arguments, path, error)) return false;
    if (context != nullptr && g_Render.SaveScreenshot(path.c_str()) == 0)
        std::fprintf(stderr, "screenshot: %s not written\n", path.c_str());
    return true;
}

// Reads `values.size()` finite reals, one word each.
bool ParseReals(std::string_view& arguments, std::span<float> values) {
    for (float& value : values) {
        const std::string word(NextWord(arguments));
        char* end = nullptr;
        value = std::strtof(word.c_str(), &end);
        if (word.empty() || end == nullptr || *end != '\0' || !std::isfinite(value)) return false;
    }
    return true;
}

// Puts the hero at the ground point (x, z) the way a teleport does, facing where he faced; nothing
// happens while there is no hero.
bool Hero(std::string_view arguments, ScriptContext* context, std::string& error) {
    float values[2] = {};
    if (!ParseReals(arguments, values)) {
        error = "wants a ground point x z";
        return false;
    }
    if (!NoMore(arguments, error)) return false;
    if (context != nullptr && g_Hero != nullptr) {
        const Vector3 point{values[0], 0.0f, values[1]};
        g_Hero->PlaceAt(point, point + g_Hero->Forward() * 100.0f);
    }
    return true;
}

// Places the active camera: eye x y z, then target x y z (world metres), and stops it following the
// hero until the next new game puts it behind him again.
bool Camera(std::string_view arguments, ScriptContext* context, std::string& error) {
    float values[6] = {};
    if (!ParseReals(arguments, values)) {
        error = "wants eye x y z and target x y z";
        return false;
    }
    if (!NoMore(arguments, error)) return false;
    CCamera* camera = g_GameSession.ActiveCamera();
    if (context != nullptr && camera != nullptr) {
        // A placed camera stays where it was put: the hero view takes over again at the next new game.
        camera->SetMode(CAMERA_MODE_FREE);
        camera->SetView({values[0], values[1], values[2]}, {values[3], values[4], values[5]});
        camera->UpdateView();
    }
    return true;
}

// Starts a new game in area 1, 2 or 3 through the session's own new-game path, as the menu and an
// area change do: the world of the area before is dropped and the fade-in starts again.
bool NewGame(std::string_view arguments, ScriptContext* context, std::string& error) {
    int32_t area = 0;
    if (!ParseScriptInteger(NextWord(arguments), 1, 3, area)) {
        error = "wants an area 1, 2 or 3";
        return false;
    }
    if (!NoMore(arguments, error)) return false;
    if (context != nullptr) g_GameSession.NewGame(area);
    return true;
}

// Plays a sound file once as a creature's sound would be, at a point X Y Z metres from where the
// player hears (along the world's axes), so a test can put it beside the listener wherever the
// hero stands.
bool Sound(std::string_view arguments, ScriptContext* context, std::string& error) {
    const std::string name(NextWord(arguments));
    float position[3] = {};
    for (float& value : position) {
        const std::string word(NextWord(arguments));
        char* end = nullptr;
        value = std::strtof(word.c_str(), &end);
        if (name.empty() || word.empty() || end == nullptr || *end != '\0' || !std::isfinite(value)) {
            error = "wants a sound file and x y z";
            return false;
        }
    }
    if (!NoMore(arguments, error)) return false;
    if (context != nullptr)
        g_AudioManager.PlayAt(name.c_str(),
                              g_AudioManager.ListenerPosition() + Vector3{position[0], position[1], position[2]});
    return true;
}

// Holds the frame for a while of real time: what runs in real time (the sound device) moves on
// while the game stands, so a recording of a scripted run does not depend on the frame rate.
bool Wait(std::string_view arguments, ScriptContext* context, std::string& error) {
    int32_t milliseconds = 0;
    if (!ParseScriptInteger(NextWord(arguments), 0, 10000, milliseconds)) {
        error = "wants milliseconds 0..10000";
        return false;
    }
    if (!NoMore(arguments, error)) return false;
    if (context != nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return true;
}

constexpr ScriptCommand kScriptCommands[] = {
    {"move", Move},
    {"click", Click},
    {"mousedown", MouseDown},
    {"mouseup", MouseUp},
    {"key", Key},
    {"keydown", KeyDown},
    {"keyup", KeyUp},
    {"text", Text},
    {"focus", Focus},
    {"close", Close},
    {"dump", Dump},
    {"screenshot", Screenshot},
    {"camera", Camera},
    {"newgame", NewGame},
    {"state", State},
    {"hero", Hero},
    {"give", GiveCommand},
    {"equip", EquipCommand},
    {"unequip", UnequipCommand},
    {"buy", BuyCommand},
    {"sell", SellCommand},
    {"use-slot", UseSlotCommand},
    {"to-belt", ToBeltCommand},
    {"drink", DrinkCommand},
    {"drop", DropCommand},
    {"pickup", PickUpCommand},
    {"clock", ClockCommand},
    {"wound", WoundCommand},
    {"save", SaveCommand},
    {"load", LoadCommand},
    {"sound", Sound},
    {"wait", Wait},
};

} // namespace

std::span<const ScriptCommand> ScriptCommands() {
    return kScriptCommands;
}
