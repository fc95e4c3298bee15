// Decoded sound data as the sound device takes it: 16-bit signed samples, one or two channels
// interleaved, at the file's own rate (the device resamples).
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct PcmSound {
    std::vector<int16_t> samples; // frames x channels
    int32_t channels = 0;         // 1 or 2
    int32_t rate = 0;             // frames per second
};

} // namespace platform
