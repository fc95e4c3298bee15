// Sounds of creatures: until the audio manager exists no sound is loaded, so every reference stays
// empty and every call does nothing.
#include "creatures/creature_hooks.h"

CSound* LoadActionSound(const char*) {
    return nullptr;
}

CSound* LoadVoice(const char*) {
    return nullptr;
}

void PlaySoundAt(CSound*, const Vector3&) {}

void MoveSound(CSound*, const Vector3&) {}

bool IsSoundPlaying(const CSound*) {
    return false;
}

void StopSound(CSound*) {}

void ReleaseSound(CSound*) {}
