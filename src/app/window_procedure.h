// The game's window procedure: turns window messages into g_Input, flips the toggles, feeds the
// name entry, and pauses or resumes game time when the window loses or gains activation.
// Runs only inside the message-draining step of the main loop; it never draws and never blocks.
#pragma once

#include "platform/window/window_messages.h"

void GameWindowProcedure(const WindowMessage& message);

// "While the hero is controlled": the hero exists and the player steers it. The creature manager
// provides the answer; without one there is no hero and the game keys do nothing.
using HeroControlledQuery = bool (*)();
void SetHeroControlledQuery(HeroControlledQuery query);

// Keys "1" to "8" released while the hero is controlled use belt slot 0 to 7; the belt's owner
// provides the call. Without one the keys do nothing.
using BeltKeyHandler = void (*)(int slot);
void SetBeltKeyHandler(BeltKeyHandler handler);
