// The hero as the world's restorers and teleports see him (IWorldHero): whoever g_Hero names at the
// moment of the call, so the registration outlives every hero of every area. With no hero he
// counts as dead, and nothing uses or discovers anything. The creature manager registers it with
// the landscape at its Init.
#pragma once

#include "world/world_hero.h"

class CHeroInWorld final : public IWorldHero {
public:
    Vector3 Position() const override;
    bool IsDead() const override;
    bool IsPlayerControlled() const override;
    void RefillHealthAndVigour() override;
    // The hero's sounds and the hint window come with the audio manager and the window system;
    // until then they do nothing that shows, like the creatures' own sounds.
    void PlayHeroSound(const char* path) override;
    void ShowHint(int32_t kind, int32_t phrase, int32_t lines) override;
};

extern CHeroInWorld g_HeroInWorld;
