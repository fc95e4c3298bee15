// WAV files into PCM, through SDL's own loader (which also decodes IMA and MS ADPCM, A-law and
// mu-law). Sound files come from loose files the player can replace, so the bytes are untrusted: the
// chunk table is checked before SDL sees it (every chunk must lie inside the bytes, so no declared
// size can make the loader allocate more than the file holds), and the result is bounded.
#pragma once

#include "platform/sound/pcm_sound.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

// The largest decoded sound accepted, in bytes of 16-bit samples (about 12 minutes of stereo at
// 22050 Hz); a file that would decode larger is refused.
constexpr size_t kMaximumDecodedBytes = size_t{64} << 20;

// Decodes `bytes` into 16-bit samples; `mono` mixes every channel down to one, otherwise more than
// two channels are mixed down to two. Returns false, leaving `out` empty and the reason in `reason`
// (when given), for anything that is not a whole, sane WAV file.
bool DecodeWav(std::span<const uint8_t> bytes, bool mono, PcmSound& out, std::string* reason = nullptr);

} // namespace platform
