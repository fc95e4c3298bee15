// How loud a sound plays: the rule shared by every sound, in hundredths of a decibel.
#pragma once

#include <cstdint>

constexpr int32_t kSilentVolume = -5000; // hundredths of a decibel: the quietest a sound is set to

// A sound's volume factor (100 = full), its category's configured volume and the configured master
// volume (both 0..100), and the fade factor of the screen fades (0..100, 100 when none runs):
// d = 100 - factor/10000 x category x master x fade/100, volume = trunc(-50 x d). With everything at
// 100 the sound plays at full volume; each percent taken off a configured volume costs 0.5 dB.
// The fade is a factor of its own so that a fade never changes the volume the player configured.
int32_t SoundVolume(float factor, int32_t categoryVolume, int32_t masterVolume, float fadeFactor);
