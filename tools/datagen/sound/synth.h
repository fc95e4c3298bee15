// The building blocks of the synthesised sounds: noise, oscillators with pitch glides, filters,
// envelopes, a formant voice and a small echo, all on float samples at one rate. Each sound draws
// its randomness from its own SoundRandom, seeded from the run's seed and the file's name, so every
// file comes out the same whatever order the files are made in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

constexpr int32_t kSoundRate = 22050;
using Samples = std::vector<float>;

class SoundRandom {
public:
    SoundRandom(uint32_t seed, std::string_view name);
    float Uniform();   // 0..1
    float Symmetric(); // -1..1
    float Range(float low, float high) { return low + (high - low) * Uniform(); }

private:
    uint64_t state_;
};

size_t Frames(float seconds);
float Seconds(const Samples& s);

// Adds `source` x gain into `target` from `atSeconds` on, growing the target as needed.
void Mix(Samples& target, const Samples& source, float atSeconds, float gain = 1.0f);

Samples WhiteNoise(float seconds, SoundRandom& random);

// Oscillators whose frequency glides exponentially from `from` to `to` over the sound.
enum class Wave { Sine, Triangle, Saw, Square };
Samples Tone(float seconds, float from, float to, Wave wave = Wave::Sine);

// Filters, in place. One-pole low and high pass; a resonant band pass whose centre glides.
void LowPass(Samples& s, float cutoff);
void HighPass(Samples& s, float cutoff);
void BandPass(Samples& s, float from, float to, float q);

// Envelopes, in place: a linear attack then an exponential decay with time constant `decay`; and
// an attack-sustain-release shape over the whole sound.
void Strike(Samples& s, float attack, float decay);
void Swell(Samples& s, float attack, float release);
// Amplitude modulation by (1 - depth) + depth x (0.5 + 0.5 sin), for flutter and growl.
void Tremolo(Samples& s, float rate, float depth);

// A voice: a pulse train at a gliding pitch with jitter and breath, through three formants (the
// vowel) gliding from one vowel to another; `rough` adds a growl (0 clean .. 1 a snarl).
struct VoiceShape {
    float seconds = 0.5f;
    float pitchFrom = 120.0f, pitchTo = 100.0f;
    float formantsFrom[3] = {700, 1200, 2600};
    float formantsTo[3] = {700, 1200, 2600};
    float breath = 0.1f;
    float rough = 0.0f;
};
Samples Voice(const VoiceShape& shape, SoundRandom& random);

// A decaying echo (caves, halls): `delay` seconds, `feedback` per repeat, `repeats` of them.
void Echo(Samples& s, float delay, float feedback, int repeats);

// Scales to the given peak (0..1); a silent sound stays silent.
void Normalise(Samples& s, float peak);
// Linear ramps at both ends (the end eight times as long as the start), so no sound starts or
// stops with a click.
void SoftEdges(Samples& s, float seconds = 0.004f);
std::vector<int16_t> ToPcm16(std::span<const float> s);
