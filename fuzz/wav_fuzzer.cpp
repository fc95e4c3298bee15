// Feeds arbitrary bytes to the WAV decoder in both channel layouts; what it accepts must be whole.
#include "platform/sound/wav_decoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const bool mono : {false, true}) {
        platform::PcmSound pcm;
        if (!platform::DecodeWav({data, size}, mono, pcm)) continue;
        if (pcm.channels != (mono ? 1 : pcm.channels) || pcm.channels < 1 || pcm.channels > 2 ||
            pcm.samples.size() % static_cast<size_t>(pcm.channels) != 0 ||
            pcm.samples.size() * sizeof(int16_t) > platform::kMaximumDecodedBytes)
            __builtin_trap();
    }
    return 0;
}
