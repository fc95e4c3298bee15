// The events the world raises for the screen effects: the hero died, a boss of area 1 or 2 fell,
// the Lord of the last area fell and the game is won. Until the screen effects show them, the
// latest event is kept (for the state line and tests) and written to the log.
#pragma once

#include <cstdint>

enum : int32_t {
    SCREEN_EVENT_NONE = 0,
    SCREEN_EVENT_HERO_DIED = 20,
    SCREEN_EVENT_BOSS_KILLED = 30,
    SCREEN_EVENT_GAME_WON = 50,
};

void RaiseScreenEvent(int32_t event);
// The latest event raised since the last reset; SCREEN_EVENT_NONE when none.
int32_t LastScreenEvent();
// A new or loaded game starts with no event.
void ResetScreenEvents();
