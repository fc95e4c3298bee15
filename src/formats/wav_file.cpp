#include "formats/wav_file.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatImaAdpcm = 0x11;
constexpr int32_t kImaBlockBytesPerChannel = 512;

constexpr int16_t kImaSteps[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int8_t kImaIndexShift[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutId(std::vector<uint8_t>& out, const char (&id)[5]) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(id[i]));
}

void CheckLayout(std::span<const int16_t> samples, int32_t channels, int32_t rate) {
    if ((channels != 1 && channels != 2) || rate <= 0 || samples.size() % static_cast<size_t>(channels) != 0)
        throw std::invalid_argument("wav: bad channel count, rate or sample count");
}

// The header up to the data chunk's size field; the caller appends the data and fixes the sizes.
std::vector<uint8_t> Header(uint16_t format, int32_t channels, int32_t rate, uint32_t bytesPerSecond,
                            uint16_t blockAlign, uint16_t bits, std::span<const uint8_t> extra) {
    std::vector<uint8_t> out;
    out.reserve(64);
    PutId(out, "RIFF");
    Put32(out, 0);
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    Put32(out, static_cast<uint32_t>(16 + (extra.empty() ? 0 : 2 + extra.size())));
    Put16(out, format);
    Put16(out, static_cast<uint32_t>(channels));
    Put32(out, static_cast<uint32_t>(rate));
    Put32(out, bytesPerSecond);
    Put16(out, blockAlign);
    Put16(out, bits);
    if (!extra.empty()) {
        Put16(out, static_cast<uint32_t>(extra.size()));
        out.insert(out.end(), extra.begin(), extra.end());
    }
    return out;
}

void AppendData(std::vector<uint8_t>& out, const std::vector<uint8_t>& data) {
    PutId(out, "data");
    Put32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() % 2 != 0) out.push_back(0);
    const uint32_t riff = static_cast<uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i)
        out[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(riff >> (8 * i));
}

// One channel's IMA ADPCM state: the value the decoder will reconstruct and its step index.
struct ImaChannel {
    int32_t predicted = 0;
    int32_t index = 0;

    uint8_t Encode(int32_t sample) {
        const int32_t step = kImaSteps[index];
        int32_t difference = sample - predicted;
        uint8_t code = 0;
        if (difference < 0) {
            code = 8;
            difference = -difference;
        }
        int32_t delta = step >> 3;
        if (difference >= step) {
            code |= 4;
            difference -= step;
            delta += step;
        }
        if (difference >= step >> 1) {
            code |= 2;
            difference -= step >> 1;
            delta += step >> 1;
        }
        if (difference >= step >> 2) {
            code |= 1;
            delta += step >> 2;
        }
        predicted = std::clamp(predicted + ((code & 8) != 0 ? -delta : delta), -32768, 32767);
        index = std::clamp(index + kImaIndexShift[code & 7], 0, 88);
        return code;
    }
};

} // namespace

std::vector<uint8_t> WritePcmWav(std::span<const int16_t> samples, int32_t channels, int32_t rate) {
    CheckLayout(samples, channels, rate);
    const uint16_t blockAlign = static_cast<uint16_t>(2 * channels);
    std::vector<uint8_t> out =
        Header(kFormatPcm, channels, rate, static_cast<uint32_t>(rate) * blockAlign, blockAlign, 16, {});
    std::vector<uint8_t> data;
    data.reserve(samples.size() * 2);
    for (const int16_t s : samples)
        Put16(data, static_cast<uint16_t>(s));
    AppendData(out, data);
    return out;
}

std::vector<uint8_t> WriteImaAdpcmWav(std::span<const int16_t> samples, int32_t channels, int32_t rate) {
    CheckLayout(samples, channels, rate);
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    if (frames == 0) throw std::invalid_argument("wav: no samples");
    const uint16_t blockAlign = static_cast<uint16_t>(kImaBlockBytesPerChannel * channels);
    const uint8_t extra[2] = {static_cast<uint8_t>(kImaFramesPerBlock), static_cast<uint8_t>(kImaFramesPerBlock >> 8)};
    const uint32_t bytesPerSecond =
        static_cast<uint32_t>(static_cast<uint64_t>(rate) * blockAlign / static_cast<uint64_t>(kImaFramesPerBlock));
    std::vector<uint8_t> out = Header(kFormatImaAdpcm, channels, rate, bytesPerSecond, blockAlign, 4, extra);
    PutId(out, "fact");
    Put32(out, 4);
    Put32(out, static_cast<uint32_t>(frames));

    const auto sampleAt = [&](size_t frame, int32_t channel) {
        return samples[std::min(frame, frames - 1) * static_cast<size_t>(channels) + static_cast<size_t>(channel)];
    };
    std::vector<uint8_t> data;
    ImaChannel state[2];
    // Start with a step that suits the opening slope, so the first samples need no catching up.
    for (int32_t c = 0; c < channels; ++c) {
        const int32_t slope = std::abs(sampleAt(1, c) - sampleAt(0, c));
        while (state[c].index < 88 && kImaSteps[state[c].index] < slope)
            ++state[c].index;
    }
    for (size_t first = 0; first < frames; first += kImaFramesPerBlock) {
        // Block header: each channel's first sample stored whole, and its step index.
        for (int32_t c = 0; c < channels; ++c) {
            state[c].predicted = sampleAt(first, c);
            Put16(data, static_cast<uint16_t>(static_cast<int16_t>(state[c].predicted)));
            data.push_back(static_cast<uint8_t>(state[c].index));
            data.push_back(0);
        }
        // Then groups of 8 samples (4 bytes, low nibble first) per channel in turn.
        for (size_t group = first + 1; group < first + kImaFramesPerBlock; group += 8) {
            for (int32_t c = 0; c < channels; ++c) {
                for (size_t pair = 0; pair < 8; pair += 2) {
                    const uint8_t low = state[c].Encode(sampleAt(group + pair, c));
                    const uint8_t high = state[c].Encode(sampleAt(group + pair + 1, c));
                    data.push_back(static_cast<uint8_t>(low | high << 4));
                }
            }
        }
    }
    AppendData(out, data);
    return out;
}
