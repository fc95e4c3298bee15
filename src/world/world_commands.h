// The input script's commands for the world's timed objects, so that scripted runs reach the
// moments restorers and teleports wait for without playing minutes of game time: `clock MS` sets
// the game clock, `wound HP` takes health from the hero (never below 1). Each checks its arguments
// when `context` is null and acts when it is given. Listed in docs/app.md.
#pragma once

#include "app/input_script.h"

#include <string>
#include <string_view>

bool ClockCommand(std::string_view arguments, ScriptContext* context, std::string& error);
bool WoundCommand(std::string_view arguments, ScriptContext* context, std::string& error);
