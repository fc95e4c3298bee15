// The effects of the game as recipes: the hero's set, the interface, the teleports, and the
// action sounds and voices of every creature family. Each recipe makes one mono sound at
// kSoundRate from its own random stream.
#pragma once

#include "sound/synth.h"

#include <string_view>

// How a family sounds: the pitch and size of its voice, what kind of throat it has, and how heavy
// its feet fall.
enum class Throat { Human, Beast, Insect, Bones, Bird, Ghost, Fire };
struct CreatureFamily {
    const char* name;
    Throat throat = Throat::Human;
    float pitch = 120.0f;    // Hz of the voice
    float formant = 1.0f;    // scales the vowel formants: below 1 a bigger body
    float rough = 0.0f;      // growl
    float footWeight = 0.5f; // 0 light and quick .. 1 huge
    int feet = 2;
};

// The family of a creature file or sound path ("Bums/02" wolves, "Chickens", "Bosses/01" the drake,
// and so on); people for anything not recognised.
const CreatureFamily& FamilyOf(std::string_view path);

// What a creature sound is for, from the words of its file name or label.
enum class CreatureSound { Idle, Steps, Take, Attack, Pain, Death, Tired, Talk, Phrase };
CreatureSound CreatureSoundOf(std::string_view words);

Samples MakeCreatureSound(const CreatureFamily& family, CreatureSound sound, SoundRandom& random);

// The fixed effects of the hero's set and the interface, by file name ("Data/Audio/Hro/Hit03.wav");
// an empty result for a name that is not one of them.
Samples MakeFixedEffect(std::string_view path, SoundRandom& random);
// Every fixed effect path MakeFixedEffect knows.
std::span<const char* const> FixedEffectPaths();
