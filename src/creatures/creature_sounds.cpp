// Sounds of creatures, through the audio manager: action sounds are positional and each creature
// has its own; phrase voices are plain sounds shared by name.
#include "creatures/creature_hooks.h"

#include "audio/audio_manager.h"
#include "math/game_random.h"

namespace {

constexpr float kVoiceNear = 1.0f;
constexpr float kVoiceFar = 10.0f;

RandomStream g_soundRandom;

} // namespace

CGameSound* LoadActionSound(const char* file) {
    return g_AudioManager.LoadSound(file, SOUND_3D, kCreatureSoundNear, kCreatureSoundFar);
}

CGameSound* LoadVoice(const char* file) {
    return g_AudioManager.LoadSound(file, SOUND_EFFECT, kVoiceNear, kVoiceFar);
}

void PlaySoundAt(CGameSound* sound, const Vector3& position) {
    if (sound == nullptr) return;
    sound->SetPosition(position.x, position.y, position.z);
    sound->Play(0);
}

void MoveSound(CGameSound* sound, const Vector3& position) {
    if (sound != nullptr) sound->SetPosition(position.x, position.y, position.z);
}

bool IsSoundPlaying(const CGameSound* sound) {
    return sound != nullptr && sound->IsPlaying();
}

void StopSound(CGameSound* sound) {
    if (sound != nullptr) sound->Stop();
}

void ReleaseSound(CGameSound* sound) {
    g_AudioManager.ReleaseSound(sound);
}

int SoundRandom() {
    return g_soundRandom.Next();
}
