#include "platform/sound/wav_decoder.h"

#include <SDL2/SDL.h>
#include <cstring>
#include <memory>

namespace platform {
namespace {

constexpr int32_t kMinimumRate = 1000;
constexpr int32_t kMaximumRate = 192000;
constexpr int kMaximumChannels = 8;

uint32_t ReadU32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

bool Refuse(std::string* reason, const char* why) {
    if (reason != nullptr) *reason = why;
    return false;
}

// The RIFF container: a "RIFF....WAVE" header, then chunks of id, size and contents (padded to an
// even size) that must all lie inside the bytes, with a "fmt " chunk before a "data" chunk. The
// RIFF size itself is not trusted (writers get it wrong) and a missing final pad byte is accepted.
bool CheckChunks(std::span<const uint8_t> bytes, std::string* reason) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Refuse(reason, "not a RIFF WAVE file");
    bool format = false;
    size_t offset = 12;
    while (bytes.size() - offset >= 8) {
        const uint8_t* chunk = bytes.data() + offset;
        const uint64_t size = ReadU32(chunk + 4);
        if (size > bytes.size() - offset - 8) return Refuse(reason, "a chunk runs past the end of the file");
        if (std::memcmp(chunk, "fmt ", 4) == 0) format = true;
        if (std::memcmp(chunk, "data", 4) == 0) {
            if (!format) return Refuse(reason, "sound data before its format");
            return true;
        }
        offset += 8 + static_cast<size_t>(size + (size & 1));
        if (offset > bytes.size()) break;
    }
    return Refuse(reason, format ? "no sound data" : "no format chunk");
}

struct SdlFree {
    void operator()(Uint8* p) const { SDL_free(p); }
};

} // namespace

bool DecodeWav(std::span<const uint8_t> bytes, bool mono, PcmSound& out, std::string* reason) {
    out = PcmSound{};
    if (!CheckChunks(bytes, reason)) return false;
    if (bytes.size() > INT32_MAX) return Refuse(reason, "file too large");

    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr) return Refuse(reason, "cannot read the bytes");
    SDL_AudioSpec wave{};
    Uint8* raw = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(source, 1, &wave, &raw, &length) == nullptr) return Refuse(reason, SDL_GetError());
    const std::unique_ptr<Uint8, SdlFree> decoded(raw);

    if (wave.channels < 1 || wave.channels > kMaximumChannels) return Refuse(reason, "unsupported channel count");
    if (wave.freq < kMinimumRate || wave.freq > kMaximumRate) return Refuse(reason, "unsupported sample rate");
    const int sourceFrame = SDL_AUDIO_BITSIZE(wave.format) / 8 * wave.channels;
    if (sourceFrame <= 0) return Refuse(reason, "unsupported sample format");
    length -= length % static_cast<Uint32>(sourceFrame);
    if (length == 0) return Refuse(reason, "no samples");

    const Uint8 channels = mono || wave.channels == 1 ? 1 : 2;
    SDL_AudioCVT conversion;
    if (SDL_BuildAudioCVT(&conversion, wave.format, wave.channels, wave.freq, AUDIO_S16SYS, channels, wave.freq) < 0)
        return Refuse(reason, "unsupported sample format");
    const uint64_t working =
        uint64_t{length} * static_cast<uint64_t>(conversion.len_mult > 0 ? conversion.len_mult : 1);
    const uint64_t result = static_cast<uint64_t>(static_cast<double>(length) * conversion.len_ratio) + 4;
    if (working > kMaximumDecodedBytes * 4 || result > kMaximumDecodedBytes) return Refuse(reason, "sound too long");

    std::vector<Uint8> buffer(static_cast<size_t>(working));
    std::memcpy(buffer.data(), decoded.get(), length);
    conversion.buf = buffer.data();
    conversion.len = static_cast<int>(length);
    if (conversion.needed != 0 && SDL_ConvertAudio(&conversion) != 0) return Refuse(reason, SDL_GetError());
    const size_t bytesOut = conversion.needed != 0 ? static_cast<size_t>(conversion.len_cvt) : length;
    const size_t frames = bytesOut / (sizeof(int16_t) * channels);
    if (frames == 0) return Refuse(reason, "no samples");

    out.channels = channels;
    out.rate = wave.freq;
    out.samples.resize(frames * channels);
    std::memcpy(out.samples.data(), buffer.data(), out.samples.size() * sizeof(int16_t));
    return true;
}

} // namespace platform
