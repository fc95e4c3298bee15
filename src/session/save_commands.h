// The input script's commands for saved games: `save N` and `load N` do what the menu's save and
// load do, so saves can be driven and checked from scripted runs. Handlers for the command table
// of src/app/script_commands.cpp.
#pragma once

#include "app/input_script.h"

#include <string>
#include <string_view>

// `save N` saves into slot N (0..99); `save` alone into the game's slot, or the lowest free one.
bool SaveCommand(std::string_view arguments, ScriptContext* context, std::string& error);
// `load N` loads slot N (0..99); a refused file leaves the game as it was.
bool LoadCommand(std::string_view arguments, ScriptContext* context, std::string& error);
