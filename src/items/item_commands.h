// The input script's item commands: they drive the hero's inventory, the belt and trading without
// the inventory windows, through the same rules the windows apply (trade.h). Each checks its
// arguments when `context` is null and acts when it is given; an action the rules refuse is
// reported on stderr ("buy: no money") and the run goes on. The commands are listed in docs/app.md.
#pragma once

#include "app/input_script.h"

#include <string>
#include <string_view>

bool GiveCommand(std::string_view arguments, ScriptContext* context, std::string& error);
bool EquipCommand(std::string_view arguments, ScriptContext* context, std::string& error);
bool UnequipCommand(std::string_view arguments, ScriptContext* context, std::string& error);
bool BuyCommand(std::string_view arguments, ScriptContext* context, std::string& error);
bool SellCommand(std::string_view arguments, ScriptContext* context, std::string& error);
bool UseSlotCommand(std::string_view arguments, ScriptContext* context, std::string& error);
bool ToBeltCommand(std::string_view arguments, ScriptContext* context, std::string& error);
bool DrinkCommand(std::string_view arguments, ScriptContext* context, std::string& error);
bool DropCommand(std::string_view arguments, ScriptContext* context, std::string& error);
bool PickUpCommand(std::string_view arguments, ScriptContext* context, std::string& error);
