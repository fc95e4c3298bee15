/*
 * Synthesises the background beds of each area by layering filtered noise and short tones. Each
 * recipe builds one buffer, often by calling another recipe and adding to its result, and a table
 * pairs the recipes with the paths they belong to. AmbientBeds only looks up a row of that table;
 * the sound is made when a caller runs the entry's make function. Every random choice comes from
 * the generator passed in, so adding, removing or reordering a draw changes everything drawn after
 * it.
 */
#include "sound/ambience.h"

#include <cmath>

namespace {

constexpr float kBedSeconds = 7.0f;

// Noise through a band that starts at colour and ends at 0.6 to 1.5 times that, so 500 Hz may end
// anywhere from 300 to 750. The swell times scale with seconds.
Samples Wind(float seconds, float colour, SoundRandom& random) {
    Samples s = WhiteNoise(seconds, random);
    BandPass(s, colour, colour * random.Range(0.6f, 1.5f), 0.8f);
    Tremolo(s, random.Range(0.15f, 0.35f), 0.7f);
    Swell(s, seconds * 0.3f, seconds * 0.4f);
    return s;
}

// A bird's phrase: quick upward and downward whistles.
Samples Chirps(SoundRandom& random) {
    Samples s;
    float at = random.Range(0.2f, 0.6f);
    // No phrase starts in the last second, which leaves room for the longest one: six chirps at
    // most 0.14 s apart, from just under 6.0, end by about 6.8 s.
    while (at < kBedSeconds - 1.0f) {
        const float base = random.Range(2500.0f, 4200.0f);
        const int count = 2 + static_cast<int>(random.Uniform() * 5.0f);
        for (int i = 0; i < count; ++i) {
            Samples c =
                Tone(random.Range(0.05f, 0.11f), base * random.Range(0.8f, 1.1f), base * random.Range(1.1f, 1.5f));
            Swell(c, 0.01f, 0.04f);
            Mix(s, c, at, random.Range(0.3f, 0.6f));
            at += random.Range(0.07f, 0.14f);
        }
        at += random.Range(0.5f, 1.6f);
    }
    return s;
}

Samples DayVale1(SoundRandom& random) {
    Samples s = Chirps(random);
    Mix(s, Wind(kBedSeconds, 500.0f, random), 0.0f, 0.4f);
    return s;
}

Samples DayVale2(SoundRandom& random) {
    Samples s = Wind(kBedSeconds, 350.0f, random);
    Mix(s, Chirps(random), 0.0f, 0.35f);
    return s;
}

Samples Crickets(SoundRandom& random) {
    Samples s;
    const float pitch = random.Range(4200.0f, 5200.0f);
    // The gap of at least 0.35 s is longer than a 0.16 s chirp, so chirps never overlap. One pitch
    // is drawn for the whole bed, so it sounds like the same insect throughout.
    for (float at = 0.1f; at < kBedSeconds - 0.5f; at += random.Range(0.35f, 0.6f)) {
        Samples chirp = Tone(0.16f, pitch, pitch * 0.98f);
        Tremolo(chirp, 60.0f, 1.0f);
        Swell(chirp, 0.01f, 0.03f);
        Mix(s, chirp, at, random.Range(0.15f, 0.3f));
    }
    Swell(s, 1.0f, 1.5f);
    return s;
}

Samples Owl(SoundRandom& random) {
    Samples s = Crickets(random);
    // The crickets are brought down before the hoots go in at 0.9; normalising afterwards would
    // keep the old balance.
    Normalise(s, 0.25f);
    float at = 1.2f;
    for (int i = 0; i < 3; ++i) {
        // Long, short, long: the hoots start at 1.2, 1.8 and 2.1 s, and the middle one lasts 0.2
        // s.
        Samples hoot = Tone(i == 1 ? 0.2f : 0.45f, 390.0f, 350.0f, Wave::Triangle);
        LowPass(hoot, 900.0f);
        Swell(hoot, 0.05f, 0.2f);
        Mix(s, hoot, at, 0.9f);
        at += i == 1 ? 0.3f : 0.6f;
    }
    return s;
}

Samples NightVale(SoundRandom& random) {
    Samples s = Crickets(random);
    Mix(s, Wind(kBedSeconds, 250.0f, random), 0.0f, 0.3f);
    return s;
}

Samples Drips(SoundRandom& random) {
    Samples s;
    for (float at = random.Range(0.2f, 0.8f); at < kBedSeconds - 1.5f; at += random.Range(0.4f, 1.4f)) {
        const float f = random.Range(700.0f, 1500.0f);
        Samples drop = Tone(0.09f, f, f * 2.2f);
        Strike(drop, 0.001f, 0.025f);
        Mix(s, drop, at, random.Range(0.4f, 0.9f));
    }
    // The echo comes before the wind is mixed in, so only the drips repeat. Drops start before 5.5
    // s, so five repeats 0.23 s apart still finish within the seven seconds.
    Echo(s, 0.23f, 0.5f, 5);
    Mix(s, Wind(kBedSeconds, 180.0f, random), 0.0f, 0.25f);
    return s;
}

Samples CaveEcho(SoundRandom& random) {
    Samples s = Wind(kBedSeconds, 120.0f, random);
    Samples stone = WhiteNoise(0.2f, random);
    LowPass(stone, 900.0f);
    Strike(stone, 0.002f, 0.05f);
    Mix(s, stone, 2.0f, 2.0f);
    // Here the echo runs last and takes in the wind as well as the stone.
    Echo(s, 0.31f, 0.55f, 6);
    return s;
}

Samples Bats(SoundRandom& random) {
    Samples s = Drips(random);
    // Fixes the level of the finished drip bed so that the squeaks' gain of 0.3 means the same for
    // every random stream.
    Normalise(s, 0.4f);
    for (float at = 1.0f; at < 4.0f; at += random.Range(0.08f, 0.2f)) {
        Samples squeak = Tone(0.03f, 6000.0f, 4500.0f);
        Swell(squeak, 0.005f, 0.01f);
        Mix(s, squeak, at, 0.3f);
    }
    return s;
}

Samples Rumble(SoundRandom& random) {
    Samples s = WhiteNoise(kBedSeconds, random);
    LowPass(s, 90.0f);
    // A second low pass steepens the cut of the first. Little signal is left after both, hence the
    // normalising at the end.
    LowPass(s, 120.0f);
    Tremolo(s, 0.3f, 0.6f);
    Swell(s, 1.5f, 2.0f);
    Normalise(s, 1.0f);
    return s;
}

// Fire: a low roar with crackles.
Samples Fire(SoundRandom& random) {
    Samples s = WhiteNoise(kBedSeconds, random);
    BandPass(s, 250.0f, 400.0f, 0.7f);
    Normalise(s, 0.4f);
    for (float at = 0.1f; at < kBedSeconds - 0.2f; at += random.Range(0.02f, 0.3f)) {
        Samples crack = WhiteNoise(0.02f, random);
        HighPass(crack, 1500.0f);
        Strike(crack, 0.0005f, 0.004f);
        Mix(s, crack, at, random.Range(0.2f, 0.8f));
    }
    // Shaping the sum fades roar and crackles together at both ends.
    Swell(s, 1.0f, 1.5f);
    return s;
}

Samples Lava(SoundRandom& random) {
    Samples s = Rumble(random);
    Normalise(s, 0.5f);
    for (float at = 0.5f; at < kBedSeconds - 1.0f; at += random.Range(0.3f, 0.9f)) {
        const float f = random.Range(80.0f, 160.0f);
        Samples pop = Tone(0.12f, f, f * 2.5f);
        Strike(pop, 0.005f, 0.04f);
        Mix(s, pop, at, random.Range(0.4f, 0.8f));
    }
    return s;
}

// Indexed by area minus one, then by night. The third area names the same three paths in both
// lists, so a caller that walks both meets each path twice.
const std::vector<AmbientBed> kBeds[3][2] = {
    {{{"Data/Audio/A01/DayAmbient01.wav", DayVale1}, {"Data/Audio/A01/DayAmbient02.wav", DayVale2}},
     {{"Data/Audio/A01/NightAmbient01.wav", NightVale}, {"Data/Audio/A01/NightAmbient02.wav", Owl}}},
    {{{"Data/Audio/A02/DayAmbient01.wav", Drips}, {"Data/Audio/A02/DayAmbient02.wav", CaveEcho}},
     {{"Data/Audio/A02/NightAmbient01.wav", Bats}, {"Data/Audio/A02/NightAmbient02.wav", CaveEcho}}},
    // The waste is always dark: its day list is its night list.
    {{{"Data/Audio/A03/NightAmbient01.wav", Rumble},
      {"Data/Audio/A03/NightAmbient02.wav", Fire},
      {"Data/Audio/A03/NightAmbient03.wav", Lava}},
     {{"Data/Audio/A03/NightAmbient01.wav", Rumble},
      {"Data/Audio/A03/NightAmbient02.wav", Fire},
      {"Data/Audio/A03/NightAmbient03.wav", Lava}}},
};

} // namespace

// Area must be 1 to 3 and night 0 or 1, as neither is checked: (2, 1) gives Bats and CaveEcho. The
// reference is to a static table and stays valid.
const std::vector<AmbientBed>& AmbientBeds(int32_t area, int32_t night) {
    return kBeds[area - 1][night];
}
