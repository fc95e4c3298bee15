// The ambient beds of the areas: what is heard between the music's notes, a few seconds at a time
// with pauses between them. Ember Vale has birds and wind by day and crickets and owls by night, the
// Hollow Deeps drips and echoes, the Cinder Waste rumbles and burns.
#pragma once

#include "sound/synth.h"

#include <string_view>
#include <vector>

struct AmbientBed {
    const char* path; // "Data/Audio/A01/DayAmbient01.wav"
    Samples (*make)(SoundRandom& random);
};

// Per area (1..3) and time of day (0 day, 1 night).
const std::vector<AmbientBed>& AmbientBeds(int32_t area, int32_t night);
