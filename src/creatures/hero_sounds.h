// The hero's sound set: the sounds of fights, deaths, level-ups and teleports that every creature's
// fight or the hero's own story plays, loaded once when the creature manager starts and shared by
// every area. Which of several variants plays is drawn from the game's random generator.
#pragma once

#include "math/vector.h"

enum HeroSound {
    HERO_SOUND_HIT,       // one of eight, at the creature that was hit
    HERO_SOUND_PAIN,      // one of two, at the hero
    HERO_SOUND_DEATH,     // one of two
    HERO_SOUND_BODY_FALL, // at the body, for any creature
    HERO_SOUND_LEVEL_UP,  // also a boss killed and the end of the game
    HERO_SOUND_RESPAWN,
    HERO_SOUND_TELEPORT_DEPARTURE,
    HERO_SOUND_TELEPORT_ARRIVAL,
};

void LoadHeroSounds();
void ReleaseHeroSounds();
// Plays the sound; a positional one is moved to `at` first (null: where the hero stands).
void PlayHeroSound(HeroSound sound, const Vector3* at = nullptr);
