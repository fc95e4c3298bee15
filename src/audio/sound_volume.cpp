/*
 * Turns a sound's volume settings into one device level, clamped between silence and full.
 */
#include "audio/sound_volume.h"

#include <algorithm>

int32_t SoundVolume(float factor, int32_t categoryVolume, int32_t masterVolume, float fadeFactor) {
    const float k = factor / 10000.0f;
    const float d = 100.0f - k * static_cast<float>(categoryVolume) * static_cast<float>(masterVolume) *
                                 std::clamp(fadeFactor, 0.0f, 100.0f) / 100.0f;
    // Factor 100, category 50, master 100 and fade 100 give d = 50 and -2500.
    const float volume = -50.0f * d;
    return static_cast<int32_t>(std::clamp(volume, static_cast<float>(kSilentVolume), 0.0f));
}
