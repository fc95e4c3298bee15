// CAudioManager: the sound output of the game. It owns the device, the table of loaded sounds, the
// data shared by name, the listener, the music and the ambient sound of the current area with their
// day and night lists (AmbientData.obj). Every other subsystem asks it for a sound by file name and
// gets a CGameSound to play, move and release. One global instance, g_AudioManager.
// When Audio/"Audio" is 0 or the device cannot be opened the manager is off: every operation does
// nothing and every load returns no sound, so a silent game runs exactly like one with sound.
#pragma once

#include "audio/game_sound.h"
#include "formats/ambient_data.h"
#include "math/game_random.h"
#include "math/vector.h"

#include <cstdint>

// What the music and ambient updates read of the game each frame: how high the sun and the moon
// stand (0..1 each), and whether the main menu is up (then neither runs).
struct AudioDaylight {
    float sunIntensity = 1.0f;
    float moonIntensity = 0.0f;
    bool mainMenu = false;
};

enum MusicKind : int32_t {
    MUSIC_FROM_LIST = 1, // a random entry of the current day or night list
    MUSIC_NAMED = 2,     // the file given
};

class CAudioManager {
public:
    // Only when Audio/"Audio" is not 0: opens the device. Returns 0, or a negative failure code after
    // showing its warning ("Sound error!"); a failure switches audio off for the rest of the run.
    int Init();
    void Release();
    bool On() const { return on; }

    // A sound of the file `name` (a loose file first, then the sound archive), or null when off, when
    // the file is missing or cannot be decoded, or when the tables are full. Plain effects of the
    // same name share one object; each 3D sound gets its own voice over the shared data.
    CGameSound* LoadSound(const char* name, int32_t type, float minDistance, float maxDistance);
    // Releases one reference and clears the caller's pointer (also when it was null or unknown).
    void ReleaseSound(CGameSound*& sound);

    // Once per frame: the listener's deferred settings, then the music and the ambient updates.
    void Update(const AudioDaylight& daylight);
    // From the game timer. Only the sounds that were playing are paused, and only they resume.
    void PauseAll();
    void ResumeAll();
    // Stops every loaded sound (the menu, when it changes mode).
    void StopAllSounds();
    // Every sound applies its volume again (after a change of the configured volumes).
    void ApplyVolumes();
    // The screen fades: the master fade factor (0..100), kept apart from the configured master
    // volume, which stays as the player set it.
    void SetMasterFadeVolume(float level);
    float FadeFactor() const { return fadeFactor; }

    // Deferred: applied by the next Update.
    void SetListenerPosition(const Vector3& position);
    void SetListenerOrientation(const Vector3& front, const Vector3& top);

    void PlayMusic(int32_t kind, const char* name, int looped);
    void StopMusic();
    void PlayAmbient(int32_t kind, const char* name);
    void StopAmbient();
    // The lists of an area ("Data/Audio/A%02d/AmbientData.obj"); a missing file leaves them empty.
    // The first ambient sound starts on the first game frame.
    void LoadAmbientData(int32_t area);

    // Plays a positional sound once at a point of the world and lets it go when it has ended (the
    // script's sound command, and anything else with no sound of its own to hold). Up to
    // kMaximumOneShots at a time; false when off, full or the file cannot be loaded.
    bool PlayAt(const char* name, const Vector3& position);

    // Read-only views for the session's tests and the benchmark.
    int32_t SoundCount() const { return soundCount; }
    CGameSound* SoundAt(int32_t i) const { return i >= 0 && i < soundCount ? sounds[i] : nullptr; }
    CGameSound* Music() const { return music; }
    CGameSound* Ambient() const { return ambient; }
    int32_t Selector() const { return selector; }
    float MusicVolumeFactor() const { return musicVolumeFactor; }
    float AmbientDelay() const { return ambientDelay; }
    const AmbientData& Lists() const { return lists; }
    int32_t Paused() const { return paused; }
    const Vector3& ListenerPosition() const { return listenerPosition; }

    int32_t SharedDataCount() const;

    static constexpr int32_t kMaximumSounds = 512;
    static constexpr int32_t kMaximumOneShots = 16;
    static constexpr int32_t kMaximumSharedData = 1024;
    // Sound files larger than this are not read.
    static constexpr uint32_t kMaximumFileBytes = 64u << 20;

private:
    struct SharedData {
        char name[256] = {};
        int32_t mono = 0; // 3D sounds play a mono mix of the file
        platform::SoundBufferId buffer = 0;
        uint32_t lengthMs = 0;
        int32_t uses = 0;
    };

    int32_t FindSharedData(const char* name, bool mono) const;
    int32_t LoadSharedData(const char* name, bool mono);
    void ReleaseSharedData(int32_t entry);
    CGameSound* FreeSound();
    void UpdateMusic(const AudioDaylight& daylight);
    void UpdateAmbient(const AudioDaylight& daylight);
    // A random name of the current selector's list of `kind`, or null when the list is empty.
    const char* PickFrom(int32_t kind);
    void SwitchOff();
    void ReleaseEndedOneShots(bool all);

    bool on = false;
    int32_t paused = 0;
    Vector3 listenerPosition{1000000.0f, 1000000.0f, 1000000.0f};
    Vector3 listenerFront{0, 0, 1};
    Vector3 listenerTop{0, 1, 0};
    bool listenerChanged = false;
    int32_t selector = 0; // 0 day lists, 1 night lists
    CGameSound* music = nullptr;
    float musicVolumeFactor = 100.0f;
    AmbientData lists;
    CGameSound* ambient = nullptr;
    float ambientVolumeFactor = 100.0f;
    float ambientDelay = 0.0f;
    float fadeFactor = 100.0f;
    // The picks of tracks and pauses draw from a stream of their own: with sound on or off the world
    // sees the same random numbers.
    RandomStream random;
    SharedData shared[kMaximumSharedData];
    // The pool every sound lives in, and the loaded ones in load order.
    CGameSound pool[kMaximumSounds];
    bool poolUsed[kMaximumSounds] = {};
    CGameSound* sounds[kMaximumSounds] = {};
    int32_t soundCount = 0;
    CGameSound* oneShots[kMaximumOneShots] = {};
};

extern CAudioManager g_AudioManager;
