// The player's control of the hero, taking items and walking up to talk: not there yet, so the hero
// stands where the area put him.
#include "creatures/creature_hooks.h"

void ControlHero(CAliveObject&, float) {}

void TakeItem(CAliveObject&, float) {}

void TalkTo(CAliveObject&, float) {}
