/*
 * Hands out counted sound objects and chooses the music and ambient tracks. LoadSound finds or
 * decodes the file's data, creates a voice over its buffer and lists an object from the pool;
 * ReleaseSound takes all of that back when the last reference goes. A pool slot is used while its
 * object stands in the sounds table, and a shared entry is taken while its uses are above 0.
 * Update drives the rest: it sends changed listener values, frees ended one-shots, and lets the
 * sun choose between day and night lists.
 */
#include "audio/audio_manager.h"

#include "app/configuration.h"
#include "app/debug_log.h"
#include "app/game_timer.h"
#include "app/globals.h"
#include "app/random_seed.h"
#include "formats/text.h"
#include "platform/sound/wav_decoder.h"
#include "resources/pack_manager.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr char kCaption[] = "Sound error!";

// The files are untrusted: read at most kMaximumFileBytes of a loose file or archive entry.
bool ReadSoundFile(const char* name, std::vector<uint8_t>& bytes) {
    uint32_t size = 0;
    int32_t handle = g_PackManager.OpenFile(name, PACK_LOOSE_BINARY, &size);
    if (handle == kNoFile) handle = g_PackManager.OpenFile(name, PACK_SOUNDS, &size);
    if (handle == kNoFile) return false;
    // The size is checked before the buffer grows, so an oversized file costs no memory. An empty
    // file counts as a failure.
    const bool fits = size > 0 && size <= CAudioManager::kMaximumFileBytes;
    if (fits) {
        bytes.resize(size);
        // The second resize cuts the buffer to the bytes actually read, so a short read leaves no
        // zero padding for the decoder.
        bytes.resize(g_PackManager.Read(bytes.data(), 1, size, handle));
    }
    g_PackManager.Close(handle);
    return fits && !bytes.empty();
}

void ToArray(const Vector3& v, float out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

} // namespace

int CAudioManager::Init() {
    if (g_Config.audio == 0) return 0;
    switch (platform::OpenSoundDevice()) {
    case platform::SoundOpenFailure::None:
        break;
    case platform::SoundOpenFailure::Device:
        ShowMessage("DirectSoundCreate8() failed!", kCaption, MB_ICONWARNING);
        SwitchOff();
        return -1;
    case platform::SoundOpenFailure::Context:
        ShowMessage("Creating primary buffer failed!", kCaption, MB_ICONWARNING);
        SwitchOff();
        return -2;
    case platform::SoundOpenFailure::Listener:
        ShowMessage("Init direct sound listener failed!", kCaption, MB_ICONWARNING);
        SwitchOff();
        return -3;
    }
    on = true;
    paused = 0;
    random.Seed(SeedFromClock());
    soundCount = 0;
    listenerPosition = {1000000.0f, 1000000.0f, 1000000.0f};
    // Makes the first Update send the listener even if nobody has set it by then.
    listenerChanged = true;
    return 0;
}

void CAudioManager::SwitchOff() {
    platform::CloseSoundDevice();
    // With the setting cleared, a later Init returns 0 at once and does not show the warning
    // again.
    g_Config.audio = 0;
    on = false;
}

void CAudioManager::Release() {
    if (!on) return;
    DebugLog("\nCAudioManager::Release() start...");
    // The manager's own sounds go first, so whatever is left in the table is still held by some
    // other owner and is logged as lost.
    StopMusic();
    StopAmbient();
    ReleaseEndedOneShots(true);
    while (soundCount > 0) {
        char line[320];
        std::snprintf(line, sizeof line, "\tSound lost! (Name: %s)", sounds[0]->name);
        DebugLog(line);
        // ReleaseSound closes the gap in the table, so the next sound moves to index 0 and the
        // loop ends when the table is empty.
        CGameSound* sound = sounds[0];
        // Every reference left goes: the table holds one object per entry.
        sound->references = 1;
        ReleaseSound(sound);
    }
    // The device closes last, because the releases above still delete voices and buffers on it.
    platform::CloseSoundDevice();
    on = false;
    paused = 0;
    DebugLog("CAudioManager::Release() done!\n");
}

int32_t CAudioManager::FindSharedData(const char* name, bool mono) const {
    // The mono mix and the full version of one file are separate entries, so a 3D sound never
    // picks up stereo data.
    for (int32_t i = 0; i < kMaximumSharedData; ++i)
        if (shared[i].uses > 0 && shared[i].mono == (mono ? 1 : 0) && SameName(FixedText(shared[i].name), name))
            return i;
    return -1;
}

int32_t CAudioManager::LoadSharedData(const char* name, bool mono) {
    int32_t entry = 0;
    while (entry < kMaximumSharedData && shared[entry].uses > 0)
        ++entry;
    if (entry == kMaximumSharedData) return -1;
    std::vector<uint8_t> bytes;
    if (!ReadSoundFile(name, bytes)) return -1;
    platform::PcmSound pcm;
    std::string reason;
    if (!platform::DecodeWav(bytes, mono, pcm, &reason)) {
        char line[400];
        std::snprintf(line, sizeof line, "Sound %s not decoded: %s", name, reason.c_str());
        DebugLog(line);
        return -1;
    }
    const platform::SoundBufferId buffer = platform::CreateSoundBuffer(pcm);
    if (buffer == 0) return -1;
    SharedData& data = shared[entry];
    BoundedCopy(data.name, name);
    data.mono = mono ? 1 : 0;
    data.buffer = buffer;
    // Samples per channel, times 1000, over the rate: 44100 samples in 2 channels at 22050 Hz are
    // 22050 frames, or 1000 ms. The 64-bit product keeps long files from overflowing.
    data.lengthMs =
        static_cast<uint32_t>(static_cast<uint64_t>(pcm.samples.size() / static_cast<size_t>(pcm.channels)) * 1000u /
                              static_cast<uint64_t>(pcm.rate));
    // The entry still counts as free here; the caller must raise uses before anything else looks
    // for a slot.
    data.uses = 0;
    return entry;
}

void CAudioManager::ReleaseSharedData(int32_t entry) {
    if (entry < 0 || entry >= kMaximumSharedData || shared[entry].uses <= 0) return;
    // The buffer is deleted only with the last use, and resetting the entry makes it free for
    // another file.
    if (--shared[entry].uses > 0) return;
    platform::DeleteSoundBuffer(shared[entry].buffer);
    shared[entry] = SharedData{};
}

CGameSound* CAudioManager::FreeSound() {
    for (int32_t i = 0; i < kMaximumSounds; ++i) {
        if (!poolUsed[i]) {
            poolUsed[i] = true;
            pool[i] = CGameSound{};
            return &pool[i];
        }
    }
    return nullptr;
}

CGameSound* CAudioManager::LoadSound(const char* name, int32_t type, float minDistance, float maxDistance) {
    // The count check also guarantees that FreeSound finds a slot further down, since each listed
    // sound occupies exactly one pool entry.
    if (!on || name == nullptr || name[0] == '\0' || soundCount >= kMaximumSounds) return nullptr;
    if (type == SOUND_EFFECT) {
        for (int32_t i = 0; i < soundCount; ++i) {
            if (sounds[i]->type == SOUND_EFFECT && SameName(sounds[i]->name, name)) {
                // The shared object keeps the distances of its first load; those passed now are
                // ignored.
                ++sounds[i]->references;
                return sounds[i];
            }
        }
    }
    const bool mono = type == SOUND_3D;
    int32_t entry = FindSharedData(name, mono);
    if (entry < 0) entry = LoadSharedData(name, mono);
    if (entry < 0) return nullptr;

    // Counted before the voice is created, so that on failure ReleaseSharedData brings the count
    // back down and frees data nobody else uses.
    ++shared[entry].uses;
    const platform::VoiceId voice = platform::CreateVoice(shared[entry].buffer, type == SOUND_3D);
    if (voice == 0) {
        ReleaseSharedData(entry);
        return nullptr;
    }
    CGameSound* sound = FreeSound();
    BoundedCopy(sound->name, name);
    sound->type = type;
    sound->minDistance = minDistance;
    sound->maxDistance = maxDistance;
    sound->sharedEntry = entry;
    sound->references = 1;
    sound->voice = voice;
    sound->lengthMs = shared[entry].lengthMs;
    if (type == SOUND_3D) platform::SetVoiceDistances(voice, minDistance, maxDistance);
    sound->SetVolume(100.0f);
    sounds[soundCount++] = sound;
    return sound;
}

void CAudioManager::ReleaseSound(CGameSound*& sound) {
    // The argument may be one of the manager's own members, such as music or a one-shot slot, so
    // the target is copied before that pointer is cleared.
    CGameSound* const target = sound;
    sound = nullptr;
    if (target == nullptr) return;
    int32_t index = 0;
    while (index < soundCount && sounds[index] != target)
        ++index;
    // An unknown pointer is only compared, not followed, so it ends here without being touched.
    if (index == soundCount) return;
    target->Stop();
    if (--target->references > 0) return;
    // The voice plays from the shared buffer, so it goes before the buffer's use is given up.
    platform::DeleteVoice(target->voice);
    ReleaseSharedData(target->sharedEntry);
    // Moves the later entries down by one to keep load order: with A, B, C, releasing B leaves A,
    // C and a null in the third place.
    std::copy(sounds + index + 1, sounds + soundCount, sounds + index);
    sounds[--soundCount] = nullptr;
    poolUsed[target - pool] = false;
    *target = CGameSound{};
}

void CAudioManager::PauseAll() {
    // A repeated call does nothing, so the sounds are paused once per pause.
    if (!on || paused != 0) return;
    for (int32_t i = 0; i < soundCount; ++i)
        sounds[i]->Pause();
    paused = 1;
}

void CAudioManager::ResumeAll() {
    if (!on || paused == 0) return;
    for (int32_t i = 0; i < soundCount; ++i)
        sounds[i]->Resume();
    paused = 0;
}

void CAudioManager::StopAllSounds() {
    for (int32_t i = 0; i < soundCount; ++i)
        sounds[i]->Stop();
}

void CAudioManager::ApplyVolumes() {
    for (int32_t i = 0; i < soundCount; ++i)
        sounds[i]->SetVolume(sounds[i]->volumeFactor);
}

void CAudioManager::SetMasterFadeVolume(float level) {
    // The level is cut to a whole number, so 49.9 and 49.2 both give 49 and the second call
    // returns early. A slow fade thus touches the sounds only when the whole step changes.
    const float factor = static_cast<float>(static_cast<int32_t>(std::clamp(level, 0.0f, 100.0f)));
    if (factor == fadeFactor) return;
    fadeFactor = factor;
    ApplyVolumes();
}

void CAudioManager::SetListenerPosition(const Vector3& position) {
    listenerPosition = position;
    listenerChanged = true;
}

void CAudioManager::SetListenerOrientation(const Vector3& front, const Vector3& top) {
    listenerFront = front;
    listenerTop = top;
    listenerChanged = true;
}

void CAudioManager::Update(const AudioDaylight& daylight) {
    // While paused, nothing is checked for having ended, so no track is replaced and no one-shot
    // is released.
    if (!on || paused != 0) return;
    if (listenerChanged) {
        float position[3], front[3], top[3];
        ToArray(listenerPosition, position);
        ToArray(listenerFront, front);
        ToArray(listenerTop, top);
        platform::SetListener(position, front, top);
        listenerChanged = false;
    }
    ReleaseEndedOneShots(false);
    UpdateMusic(daylight);
    UpdateAmbient(daylight);
}

bool CAudioManager::PlayAt(const char* name, const Vector3& position) {
    // A null entry is a free slot; reaching the end means that all 16 are taken. A failed load
    // stores null again, which leaves the slot free.
    CGameSound** slot = std::find(oneShots, oneShots + kMaximumOneShots, nullptr);
    if (!on || slot == oneShots + kMaximumOneShots) return false;
    *slot = LoadSound(name, SOUND_3D, kCreatureSoundNear, kCreatureSoundFar);
    if (*slot == nullptr) return false;
    (*slot)->SetPosition(position.x, position.y, position.z);
    (*slot)->Play(0);
    return true;
}

void CAudioManager::ReleaseEndedOneShots(bool all) {
    // The loop variable refers to the array entry itself, so ReleaseSound also empties the slot
    // for the next PlayAt.
    for (CGameSound*& sound : oneShots)
        if (sound != nullptr && (all || !sound->IsPlaying())) ReleaseSound(sound);
}

int32_t CAudioManager::SharedDataCount() const {
    return static_cast<int32_t>(
        std::count_if(shared, shared + kMaximumSharedData, [](const SharedData& d) { return d.uses > 0; }));
}

void CAudioManager::UpdateMusic(const AudioDaylight& daylight) {
    // Set before the menu check, so music started while the menu is up plays at the full factor.
    musicVolumeFactor = 100.0f;
    if (daylight.mainMenu) return;
    const float sun = daylight.sunIntensity;
    const float moon = daylight.moonIntensity;
    // The selector changes only when the sun crosses 0. Stopping the old track empties music, so
    // the last line of this method starts one from the other list in the same call.
    if (sun <= 0.0f && selector == 0) {
        selector = 1;
        StopMusic();
    } else if (sun > 0.0f && selector == 1) {
        selector = 0;
        StopMusic();
    }
    // Ranges from 50 to 100 and is full from an intensity of 0.1 upwards: 0.05 gives 50 + 50 * 0.5
    // = 75. By night the moon takes the place of the sun.
    musicVolumeFactor = 50.0f + 50.0f * std::min(1.0f, 10.0f * (selector == 1 ? moon : sun));
    if (music != nullptr && !music->IsPlaying()) StopMusic();
    if (music == nullptr) PlayMusic(MUSIC_FROM_LIST, nullptr, 0);
}

void CAudioManager::UpdateAmbient(const AudioDaylight& daylight) {
    if (daylight.mainMenu) return;
    ambientVolumeFactor = static_cast<float>(g_Config.musicVolume);
    if (ambient != nullptr && !ambient->IsPlaying()) {
        // A pause of 3.0 to 13.0 in steps of 0.1; a remainder of 45 gives 7.5. It is drawn once,
        // when the sound is found to have ended.
        ambientDelay = static_cast<float>(random.Next() % 101) / 10.0f + 3.0f;
        StopAmbient();
    }
    if (ambient != nullptr) return;
    // Counts game time, not real time. If the list is empty or the load fails, the delay stays at
    // or below 0 and the next update tries again.
    ambientDelay -= g_GameTimer.GameStep();
    if (ambientDelay <= 0.0f) PlayAmbient(MUSIC_FROM_LIST, nullptr);
}

const char* CAudioManager::PickFrom(int32_t kind) {
    // Each night list directly follows its day list, so adding the selector (0 or 1) picks the
    // right one of the pair.
    const AmbientList& list = lists.lists[kind + selector];
    // An empty list (no file, or no night tracks) starts nothing.
    if (list.count <= 0) return nullptr;
    return list.names[random.Next() % list.count];
}

void CAudioManager::PlayMusic(int32_t kind, const char* name, int looped) {
    if (!on || paused != 0) return;
    // The old track is released even when no new one can be found or loaded, so a failed start
    // leaves silence.
    StopMusic();
    const char* file = kind == MUSIC_FROM_LIST ? PickFrom(AMBIENT_DAY_MUSIC) : name;
    if (file == nullptr) return;
    music = LoadSound(file, SOUND_MUSIC, 1.0f, 10.0f);
    if (music == nullptr) return;
    music->SetVolume(musicVolumeFactor);
    music->Play(looped);
}

void CAudioManager::StopMusic() {
    ReleaseSound(music);
}

void CAudioManager::PlayAmbient(int32_t kind, const char* name) {
    if (!on || paused != 0) return;
    StopAmbient();
    const char* file = kind == MUSIC_FROM_LIST ? PickFrom(AMBIENT_DAY_SOUNDS) : name;
    if (file == nullptr) return;
    // Loaded as music, not as an effect, so it gets an object of its own instead of sharing one by
    // name.
    ambient = LoadSound(file, SOUND_MUSIC, 1.0f, 10.0f);
    if (ambient == nullptr) return;
    ambient->SetVolume(ambientVolumeFactor);
    ambient->Play(0);
}

void CAudioManager::StopAmbient() {
    ReleaseSound(ambient);
}
