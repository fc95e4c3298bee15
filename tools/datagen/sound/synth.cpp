#include "sound/synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

float Glide(float from, float to, float t) {
    return from * std::pow(to / from, t);
}

// A state-variable band pass, stable for any centre below a third of the rate.
struct BandFilter {
    float low = 0, band = 0;
    float Step(float x, float centre, float q) {
        const float f = 2.0f * std::sin(kPi * std::min(centre, kSoundRate / 3.0f) / kSoundRate);
        const float high = x - low - band / q;
        band += f * high;
        low += f * band;
        return band;
    }
};

} // namespace

SoundRandom::SoundRandom(uint32_t seed, std::string_view name) : state_(0x9E3779B97F4A7C15ull ^ seed) {
    for (const char c : name)
        state_ = (state_ ^ static_cast<uint8_t>(c)) * 0x100000001B3ull;
    Uniform();
}

float SoundRandom::Uniform() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<float>(state_ >> 40) / static_cast<float>(1u << 24);
}

float SoundRandom::Symmetric() {
    return Uniform() * 2.0f - 1.0f;
}

size_t Frames(float seconds) {
    return static_cast<size_t>(std::max(0.0f, seconds) * kSoundRate);
}

float Seconds(const Samples& s) {
    return static_cast<float>(s.size()) / kSoundRate;
}

void Mix(Samples& target, const Samples& source, float atSeconds, float gain) {
    const size_t start = Frames(atSeconds);
    if (target.size() < start + source.size()) target.resize(start + source.size(), 0.0f);
    for (size_t i = 0; i < source.size(); ++i)
        target[start + i] += source[i] * gain;
}

Samples WhiteNoise(float seconds, SoundRandom& random) {
    Samples s(Frames(seconds));
    for (float& x : s)
        x = random.Symmetric();
    return s;
}

Samples Tone(float seconds, float from, float to, Wave wave) {
    Samples s(Frames(seconds));
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(s.size());
        phase += Glide(from, to, t) / kSoundRate;
        phase -= std::floor(phase);
        const float p = static_cast<float>(phase);
        switch (wave) {
        case Wave::Sine:
            s[i] = std::sin(2.0f * kPi * p);
            break;
        case Wave::Triangle:
            s[i] = 4.0f * std::fabs(p - 0.5f) - 1.0f;
            break;
        case Wave::Saw:
            s[i] = 2.0f * p - 1.0f;
            break;
        case Wave::Square:
            s[i] = p < 0.5f ? 1.0f : -1.0f;
            break;
        }
    }
    return s;
}

void LowPass(Samples& s, float cutoff) {
    const float a = 1.0f - std::exp(-2.0f * kPi * cutoff / kSoundRate);
    float y = 0.0f;
    for (float& x : s)
        x = y += a * (x - y);
}

void HighPass(Samples& s, float cutoff) {
    const float a = 1.0f - std::exp(-2.0f * kPi * cutoff / kSoundRate);
    float low = 0.0f;
    for (float& x : s) {
        low += a * (x - low);
        x -= low;
    }
}

void BandPass(Samples& s, float from, float to, float q) {
    BandFilter filter;
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = filter.Step(s[i], Glide(from, to, static_cast<float>(i) / static_cast<float>(s.size())), q);
}

void Strike(Samples& s, float attack, float decay) {
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kSoundRate;
        const float rise = attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f;
        s[i] *= rise * std::exp(-std::max(0.0f, t - attack) / decay);
    }
}

void Swell(Samples& s, float attack, float release) {
    const float length = Seconds(s);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kSoundRate;
        float g = 1.0f;
        if (attack > 0.0f) g = std::min(g, t / attack);
        if (release > 0.0f) g = std::min(g, (length - t) / release);
        s[i] *= std::clamp(g, 0.0f, 1.0f);
    }
}

void Tremolo(Samples& s, float rate, float depth) {
    for (size_t i = 0; i < s.size(); ++i)
        s[i] *=
            (1.0f - depth) + depth * (0.5f + 0.5f * std::sin(2.0f * kPi * rate * static_cast<float>(i) / kSoundRate));
}

Samples Voice(const VoiceShape& shape, SoundRandom& random) {
    Samples out(Frames(shape.seconds));
    BandFilter formants[3];
    const float gains[3] = {1.0f, 0.6f, 0.3f};
    const float widths[3] = {6.0f, 9.0f, 12.0f};
    double phase = 0.0;
    float jitter = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(out.size());
        if (i % 256 == 0) jitter = random.Symmetric() * 0.03f;
        const float pitch = Glide(shape.pitchFrom, shape.pitchTo, t) * (1.0f + jitter);
        phase += pitch / kSoundRate;
        phase -= std::floor(phase);
        // A glottal pulse: a quick rise and a slower fall, rich in harmonics.
        const float p = static_cast<float>(phase);
        float source = p < 0.3f ? std::sin(kPi * p / 0.3f) : -0.3f * std::sin(kPi * (p - 0.3f) / 0.7f);
        // The growl: a subharmonic and an irregular flutter of the amplitude.
        if (shape.rough > 0.0f) {
            const float sub = phase < 0.5 ? 1.0f : 0.6f;
            source *= 1.0f - shape.rough * 0.5f * (1.0f - sub) + shape.rough * 0.3f * random.Symmetric();
        }
        source += shape.breath * random.Symmetric();
        float y = 0.0f;
        for (int f = 0; f < 3; ++f) {
            const float centre = shape.formantsFrom[f] + (shape.formantsTo[f] - shape.formantsFrom[f]) * t;
            y += gains[f] * formants[f].Step(source, centre, widths[f]);
        }
        out[i] = y;
    }
    // A throat passes little above 4 kHz; the rest would be hiss.
    LowPass(out, 4000.0f);
    return out;
}

void Echo(Samples& s, float delay, float feedback, int repeats) {
    const Samples dry = s;
    float gain = 1.0f;
    for (int r = 1; r <= repeats; ++r) {
        gain *= feedback;
        Samples wet = dry;
        LowPass(wet, 3000.0f / static_cast<float>(r));
        Mix(s, wet, delay * static_cast<float>(r), gain);
    }
}

void Normalise(Samples& s, float peak) {
    float largest = 0.0f;
    for (const float x : s)
        largest = std::max(largest, std::fabs(x));
    if (largest <= 1e-9f) return;
    const float g = peak / largest;
    for (float& x : s)
        x *= g;
}

void SoftEdges(Samples& s, float seconds) {
    const size_t in = std::min(Frames(seconds), s.size() / 2);
    for (size_t i = 0; i < in; ++i)
        s[i] *= static_cast<float>(i) / static_cast<float>(in);
    // The end fades longer: whatever still rings dies away instead of being cut.
    const size_t out = std::min(Frames(seconds * 8.0f), s.size() / 2);
    for (size_t i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

std::vector<int16_t> ToPcm16(std::span<const float> s) {
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}
