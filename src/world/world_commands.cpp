#include "world/world_commands.h"

#include "app/game_timer.h"
#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"

#include <algorithm>
#include <limits>

namespace {
bool NoMoreWords(std::string_view arguments, std::string& error) {
    if (NextWord(arguments).empty()) return true;
    error = "too many arguments";
    return false;
}
} // namespace

bool ClockCommand(std::string_view arguments, ScriptContext* context, std::string& error) {
    int32_t clock = 0;
    if (!ParseScriptInteger(NextWord(arguments), static_cast<int32_t>(CGameTimer::kClockStart),
                            std::numeric_limits<int32_t>::max(), clock)) {
        error = "wants a game clock in milliseconds, at least 10000";
        return false;
    }
    if (!NoMoreWords(arguments, error)) return false;
    if (context != nullptr) g_GameTimer.SetGameClock(static_cast<uint32_t>(clock));
    return true;
}

bool WoundCommand(std::string_view arguments, ScriptContext* context, std::string& error) {
    int32_t points = 0;
    if (!ParseScriptInteger(NextWord(arguments), 1, 1000000, points)) {
        error = "wants health points 1 to 1000000";
        return false;
    }
    if (!NoMoreWords(arguments, error)) return false;
    if (context != nullptr && g_Hero != nullptr) g_Hero->health = std::max(1.0f, g_Hero->health - points);
    return true;
}
