// CGameSound: one loaded sound and its voice. The audio manager creates and destroys every one
// (LoadSound, ReleaseSound); owners hold a pointer between the two and may call anything below.
// Interface sounds are shared by name (one object, counted references); every 3D sound has a voice
// of its own over data shared by name. While the audio manager is off no sound exists.
#pragma once

#include "platform/sound/sound_device.h"

#include <cstdint>

enum SoundType : int32_t {
    SOUND_EFFECT = 0, // interface and other plain effects, shared by name
    SOUND_MUSIC = 1,  // music and ambient beds, on the music volume
    SOUND_3D = 2,     // positional effects of the world
};

// The distances creatures and the world load their positional sounds with: full volume up to the
// near distance, then falling with the distance, and no quieter beyond the far one.
constexpr float kCreatureSoundNear = 5.0f;
constexpr float kCreatureSoundFar = 50.0f;

class CGameSound {
public:
    // Starts from the beginning, once or looped (non-zero).
    void Play(int looped);
    void Stop();
    // Pause keeps the position of a playing sound and marks it paused; a sound that is not playing
    // is left alone, so a later Resume cannot start a sound that was silent at the pause.
    void Pause();
    void Resume();
    // True for 0.25 s of real time after a start or a resume, then while the sound has not reached
    // its end (always, when looped, until stopped). Judged by the game timer's real clock against
    // the sound's length rather than asked of the device, so that a scripted run, whose clock
    // advances by fixed steps, replays the same however fast the device plays.
    bool IsPlaying() const;
    // The volume factor (100 = full) combined with the configured and fade volumes.
    void SetVolume(float factor);
    // 3D sounds only: the position in the world, and the distances of the attenuation.
    void SetPosition(float x, float y, float z);
    void SetDistances(float minimum, float maximum);

    const char* Name() const { return name; }
    int32_t Type() const { return type; }
    int32_t References() const { return references; }
    int32_t Paused() const { return paused; }
    float VolumeFactor() const { return volumeFactor; }

    // The grace after a start during which a sound counts as playing, in milliseconds.
    static constexpr uint32_t kStartGraceMs = 250;

private:
    friend class CAudioManager;

    char name[256] = {};
    int32_t type = SOUND_EFFECT;
    int32_t paused = 0;
    int32_t repeat = 0;     // 0 once, -1 looped
    uint32_t startTime = 0; // real clock at the last start or resume
    int32_t started = 0;    // started and not stopped since
    uint32_t playedMs = 0;  // played before the last resume
    uint32_t lengthMs = 0;  // the whole sound, once
    float volumeFactor = 100.0f;
    float minDistance = 1.0f;
    float maxDistance = 10.0f;
    int32_t sharedEntry = -1;
    int32_t references = 0;
    platform::VoiceId voice = 0;
};
