// The WAV files the generator writes, as RIFF WAVE with a "fmt " chunk and a "data" chunk:
// 16-bit PCM for short effects, IMA ADPCM (4 bits a sample, a quarter of the size) for music and
// long ambient beds. The game reads both through the platform's WAV decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Interleaved 16-bit samples, `channels` (1 or 2) per frame.
std::vector<uint8_t> WritePcmWav(std::span<const int16_t> samples, int32_t channels, int32_t rate);

// Frames each IMA ADPCM block holds (blocks of 512 bytes per channel). A sound whose frame count is
// a multiple of this fills its last block exactly, so a looped sound has no padding at its loop point.
constexpr int32_t kImaFramesPerBlock = 1017;

// The same as IMA ADPCM; the last block is padded with the last sample, and a "fact" chunk gives
// the true frame count.
std::vector<uint8_t> WriteImaAdpcmWav(std::span<const int16_t> samples, int32_t channels, int32_t rate);
