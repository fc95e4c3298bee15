#include "platform/sound/sound_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <cmath>

namespace platform {
namespace {

ALCdevice* g_device = nullptr;
ALCcontext* g_context = nullptr;

// The game holds up to 512 sounds, each with its own voice; ask for room for all of them.
constexpr ALCint kVoices = 1024;

bool Ready() {
    return g_context != nullptr;
}

// Left-handed game coordinates to OpenAL's right-handed ones.
void Convert(const float in[3], ALfloat out[3]) {
    out[0] = in[0];
    out[1] = in[1];
    out[2] = -in[2];
}

} // namespace

SoundOpenFailure OpenSoundDevice() {
    if (Ready()) return SoundOpenFailure::None;
    g_device = alcOpenDevice(nullptr);
    if (g_device == nullptr) return SoundOpenFailure::Device;
    const ALCint attributes[] = {ALC_MONO_SOURCES, kVoices, ALC_STEREO_SOURCES, kVoices / 4, 0};
    g_context = alcCreateContext(g_device, attributes);
    if (g_context == nullptr || alcMakeContextCurrent(g_context) != ALC_TRUE) {
        CloseSoundDevice();
        return SoundOpenFailure::Context;
    }
    alGetError();
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(1.0f);
    // The listener starts far away from everything, facing forward.
    const float far[3] = {1000000.0f, 1000000.0f, 1000000.0f};
    const float front[3] = {0, 0, 1};
    const float top[3] = {0, 1, 0};
    SetListener(far, front, top);
    alListener3f(AL_VELOCITY, 0, 0, 0);
    if (alGetError() != AL_NO_ERROR) {
        CloseSoundDevice();
        return SoundOpenFailure::Listener;
    }
    return SoundOpenFailure::None;
}

void CloseSoundDevice() {
    if (g_context != nullptr) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(g_context);
        g_context = nullptr;
    }
    if (g_device != nullptr) {
        alcCloseDevice(g_device);
        g_device = nullptr;
    }
}

bool SoundDeviceOpen() {
    return Ready();
}

SoundBufferId CreateSoundBuffer(const PcmSound& sound) {
    if (!Ready() || sound.samples.empty() || (sound.channels != 1 && sound.channels != 2) || sound.rate <= 0) return 0;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(buffer, sound.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, sound.samples.data(),
                 static_cast<ALsizei>(sound.samples.size() * sizeof(int16_t)), sound.rate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

void DeleteSoundBuffer(SoundBufferId buffer) {
    if (!Ready() || buffer == 0) return;
    const ALuint id = buffer;
    alDeleteBuffers(1, &id);
}

VoiceId CreateVoice(SoundBufferId buffer, bool positional) {
    if (!Ready() || buffer == 0) return 0;
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    if (positional) {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
        const float away[3] = {-1000000.0f, -1000000.0f, -1000000.0f};
        SetVoicePosition(source, away[0], away[1], away[2]);
    } else {
        // On the listener and never attenuated: interface sounds, music and ambience.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0, 0, 0);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    }
    alSource3f(source, AL_VELOCITY, 0, 0, 0);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &source);
        return 0;
    }
    return source;
}

void DeleteVoice(VoiceId voice) {
    if (!Ready() || voice == 0) return;
    const ALuint id = voice;
    alSourceStop(id);
    alDeleteSources(1, &id);
}

void PlayVoice(VoiceId voice, bool looped) {
    if (!Ready() || voice == 0) return;
    alSourceStop(voice);
    alSourceRewind(voice);
    alSourcei(voice, AL_LOOPING, looped ? AL_TRUE : AL_FALSE);
    alSourcePlay(voice);
}

void PauseVoice(VoiceId voice) {
    if (Ready() && voice != 0) alSourcePause(voice);
}

void ContinueVoice(VoiceId voice) {
    if (!Ready() || voice == 0) return;
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED) alSourcePlay(voice);
}

void StopVoice(VoiceId voice) {
    if (!Ready() || voice == 0) return;
    alSourceStop(voice);
    alSourceRewind(voice);
}

void SetVoiceVolume(VoiceId voice, int32_t hundredthsOfDecibel) {
    if (Ready() && voice != 0) alSourcef(voice, AL_GAIN, GainFromHundredthsOfDecibel(hundredthsOfDecibel));
}

void SetVoicePosition(VoiceId voice, float x, float y, float z) {
    if (!Ready() || voice == 0) return;
    const float in[3] = {x, y, z};
    ALfloat position[3];
    Convert(in, position);
    alSourcefv(voice, AL_POSITION, position);
}

void SetVoiceDistances(VoiceId voice, float minimum, float maximum) {
    if (!Ready() || voice == 0) return;
    alSourcef(voice, AL_REFERENCE_DISTANCE, minimum);
    alSourcef(voice, AL_MAX_DISTANCE, maximum);
}

void SetListener(const float position[3], const float front[3], const float top[3]) {
    if (!Ready()) return;
    ALfloat p[3];
    Convert(position, p);
    alListenerfv(AL_POSITION, p);
    ALfloat orientation[6];
    Convert(front, orientation);
    Convert(top, orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
}

float GainFromHundredthsOfDecibel(int32_t volume) {
    if (volume >= 0) return 1.0f;
    return std::pow(10.0f, static_cast<float>(volume) / 2000.0f);
}

} // namespace platform
