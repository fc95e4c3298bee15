#include "creatures/hero_in_world.h"

#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"

#include <algorithm>

CHeroInWorld g_HeroInWorld;

Vector3 CHeroInWorld::Position() const {
    return g_Hero != nullptr ? g_Hero->position : Vector3{};
}

bool CHeroInWorld::IsDead() const {
    return g_Hero == nullptr || g_Hero->IsDead();
}

bool CHeroInWorld::IsPlayerControlled() const {
    return g_Hero != nullptr && g_Hero->playerControlled != 0;
}

void CHeroInWorld::RefillHealthAndVigour() {
    if (g_Hero == nullptr) return;
    g_Hero->health = std::min(g_Hero->health + g_Hero->maxHealth, g_Hero->maxHealth);
    g_Hero->vigour = std::min(g_Hero->vigour + g_Hero->maxVigour, g_Hero->maxVigour);
}

void CHeroInWorld::PlayHeroSound(const char*) {}

void CHeroInWorld::ShowHint(int32_t, int32_t, int32_t) {}
