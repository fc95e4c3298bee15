// The sound output on OpenAL Soft: one device and context, PCM buffers, voices and the listener.
// Positions and directions are in the game's left-handed world (metres, y up, z forward); the
// conversion to OpenAL's right-handed frame happens here and nowhere else. Volumes are in hundredths
// of a decibel (0 = full, -5000 nearly silent). Positional voices use the inverse-distance-clamped
// model with rolloff 1 (gain = minimum / clamp(distance, minimum, maximum), never muted beyond the
// maximum); plain voices sit on the listener and do not attenuate.
// Every call is harmless while no device is open: creation returns 0 and the rest does nothing.
#pragma once

#include "platform/sound/pcm_sound.h"

#include <cstdint>

namespace platform {

// Where opening the device stopped; None when it is open.
enum class SoundOpenFailure { None, Device, Context, Listener };

// Opens the default device (the OpenAL Soft driver list in ALSOFT_DRIVERS chooses it: "null" in
// headless runs, "wave" to record what is played) with room for every voice the game may hold.
SoundOpenFailure OpenSoundDevice();
void CloseSoundDevice();
bool SoundDeviceOpen();

// 0 = none. A buffer holds one decoded sound; voices play buffers.
using SoundBufferId = uint32_t;
using VoiceId = uint32_t;

SoundBufferId CreateSoundBuffer(const PcmSound& sound);
void DeleteSoundBuffer(SoundBufferId buffer);

// A new voice bound to the buffer, stopped; 0 when the device has no voice left.
VoiceId CreateVoice(SoundBufferId buffer, bool positional);
void DeleteVoice(VoiceId voice);
// Plays from the start, once or looped.
void PlayVoice(VoiceId voice, bool looped);
// Pause keeps the position; Continue plays on from it.
void PauseVoice(VoiceId voice);
void ContinueVoice(VoiceId voice);
// Stops and rewinds.
void StopVoice(VoiceId voice);
void SetVoiceVolume(VoiceId voice, int32_t hundredthsOfDecibel);
void SetVoicePosition(VoiceId voice, float x, float y, float z);
void SetVoiceDistances(VoiceId voice, float minimum, float maximum);

// The listener: position, and the front and top directions of the head.
void SetListener(const float position[3], const float front[3], const float top[3]);

// The linear gain of a volume in hundredths of a decibel (0 -> 1, -2000 -> 0.1).
float GainFromHundredthsOfDecibel(int32_t volume);

} // namespace platform
