#include "creatures/hero_sounds.h"

#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "creatures/creature_hooks.h"
#include "math/game_random.h"

#include <array>

namespace {

struct SoundFiles {
    HeroSound sound;
    bool positional; // heard where it happens (5 / 50 m); otherwise plain, as loud everywhere
    int count;
    const char* files[8];
};

constexpr SoundFiles kFiles[] = {
    {HERO_SOUND_HIT,
     true,
     8,
     {"Data/Audio/Hro/Hit01.wav", "Data/Audio/Hro/Hit02.wav", "Data/Audio/Hro/Hit03.wav", "Data/Audio/Hro/Hit04.wav",
      "Data/Audio/Hro/Hit05.wav", "Data/Audio/Hro/Hit06.wav", "Data/Audio/Hro/Hit07.wav", "Data/Audio/Hro/Hit08.wav"}},
    {HERO_SOUND_PAIN, true, 2, {"Data/Audio/Hro/Dam01.wav", "Data/Audio/Hro/Dam02.wav"}},
    {HERO_SOUND_DEATH, false, 2, {"Data/Audio/Hro/Dead01.wav", "Data/Audio/Hro/Dead02.wav"}},
    {HERO_SOUND_BODY_FALL, true, 1, {"Data/Audio/Hro/GetDwn.wav"}},
    {HERO_SOUND_LEVEL_UP, false, 1, {"Data/Audio/Hro/LevelUp.wav"}},
    {HERO_SOUND_RESPAWN, false, 1, {"Data/Audio/Hro/Kill.wav"}},
    {HERO_SOUND_TELEPORT_DEPARTURE, false, 1, {"Data/Audio/Hro/Tlprt_On.wav"}},
    {HERO_SOUND_TELEPORT_ARRIVAL, false, 1, {"Data/Audio/Hro/Tlprt_Off.wav"}},
};
constexpr int kSoundKinds = static_cast<int>(std::size(kFiles));

std::array<std::array<CGameSound*, 8>, kSoundKinds> g_sounds = {};

} // namespace

void LoadHeroSounds() {
    ReleaseHeroSounds();
    for (int kind = 0; kind < kSoundKinds; ++kind)
        for (int i = 0; i < kFiles[kind].count; ++i)
            g_sounds[kind][i] =
                kFiles[kind].positional ? LoadActionSound(kFiles[kind].files[i]) : LoadVoice(kFiles[kind].files[i]);
}

void ReleaseHeroSounds() {
    for (auto& sounds : g_sounds)
        for (CGameSound*& sound : sounds) {
            if (sound != nullptr) ReleaseSound(sound);
            sound = nullptr;
        }
}

void PlayHeroSound(HeroSound sound, const Vector3* at) {
    for (int kind = 0; kind < kSoundKinds; ++kind) {
        if (kFiles[kind].sound != sound) continue;
        const int pick = kFiles[kind].count > 1 ? GameRand() % kFiles[kind].count : 0;
        const Vector3 where = at != nullptr ? *at : (g_Hero != nullptr ? g_Hero->position : Vector3{});
        PlaySoundAt(g_sounds[kind][pick], where);
        return;
    }
}
