// The creature manager's spawn points: building them at area load, spawning monsters and animals
// near the hero (and each group with its leader), scaling a new monster to the hero's level, and
// their saved-game form.
#include "app/debug_log.h"
#include "app/game_timer.h"
#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "creatures/creature_hooks.h"
#include "formats/monster_place_map.h"
#include "math/game_random.h"
#include "resources/pack_manager.h"
#include "session/game_session.h"
#include "world/landscape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// A point spawns while the hero is nearer than this (strictly).
constexpr float kSpawnDistance = 24.0f;
constexpr float kLookDistance = 100.0f;

Vector3 RandomLookPoint(const Vector3& from) {
    const float x = static_cast<float>(GameRand() % 2001 - 1000);
    const float z = static_cast<float>(GameRand() % 2001 - 1000);
    return from + Normalise({x, 0.0f, z}) * kLookDistance;
}

// One scale factor of a bum: (0.75 .. 1.0) x sqrt(level), drawn twice unless the first draw is below
// 1, which gives 1. The second draw is independent of the first (kept: the balance relies on it).
float ScaleFactor(float base, float rootLevel) {
    const auto draw = [&] { return (static_cast<float>(GameRand() % 101) / 400.0f + base) * rootLevel; };
    return draw() < 1.0f ? 1.0f : draw();
}

} // namespace

void CAliveObjectManager::LoadPlaceMap() {
    spawnList_.Clear();
    spawnTimer_ = kFirstSpawnCheckDelay;
    const LandscapeParameters& parameters = g_Landscape.Parameters();
    std::vector<uint8_t> map(MonsterPlaceMapBytes(parameters.sizePixels));
    char path[320];
    std::snprintf(path, sizeof path, "%s/MonstersPlaceMap.dat", g_Landscape.AreaFolder());
    uint32_t size = 0;
    const int32_t handle = g_Landscape.SizeMetres() > 0.0f ? g_PackManager.OpenFile(path, PACK_WORLD, &size) : kNoFile;
    if (handle == kNoFile) {
        // No place map: the area has no monsters. The kind slots are still chosen.
        spawnList_.Build(g_GameSession.CurrentArea(), {}, {}, g_GameSession.WorldSeed());
        return;
    }
    // A short map leaves its last cells empty; a long one is read as far as the landscape reaches.
    g_PackManager.Read(map.data(), 1, std::min<size_t>(size, map.size()), handle);
    g_PackManager.Close(handle);
    SpawnGround ground;
    ground.sizePixels = parameters.sizePixels;
    ground.sizeMetres = g_Landscape.SizeMetres();
    ground.pixelSize = parameters.pixelSize;
    ground.randomFreePoint = [](const Vector3& centre, Vector3& out, float distance) {
        return g_Landscape.RandomFreePoint(centre, out, distance);
    };
    spawnList_.Build(g_GameSession.CurrentArea(), map, ground, g_GameSession.WorldSeed());
}

std::vector<SavedSpawnPoint> CAliveObjectManager::SaveSpawnPoints() const {
    return spawnList_.Save();
}

bool CAliveObjectManager::LoadSpawnPoints(std::span<const SavedSpawnPoint> saved) {
    // The creatures of the points before are gone with them.
    for (SpawnPoint& point : spawnList_.Points())
        if (point.creature != nullptr) point.creature->spawnPoint = nullptr;
    spawnTimer_ = kFirstSpawnCheckDelay;
    return spawnList_.Restore(saved);
}

void CAliveObjectManager::CheckSpawns(float dt) {
    spawnTimer_ += dt;
    if (spawnTimer_ < kSpawnCheckSeconds) return;
    spawnTimer_ = 0.0f;
    if (g_Hero == nullptr) return;
    const Vector3 hero = g_Hero->position;
    for (SpawnPoint& point : spawnList_.Points()) {
        if (point.creature != nullptr || point.dead != 0) continue;
        if (std::hypot(point.position.x - hero.x, point.position.z - hero.z) >= kSpawnDistance) continue;
        Spawn(point);
        if (!point.IsGroupLeader() || point.creature == nullptr) continue;
        for (SpawnPoint& follower : spawnList_.Points())
            if (follower.leader == &point && follower.creature == nullptr && follower.dead == 0) Spawn(follower);
    }
}

void CAliveObjectManager::Spawn(SpawnPoint& point) {
    if (g_Landscape.GetWayPointValue(point.position) != kWayPointFree)
        point.position = g_Landscape.NearestAllowedCell(point.position, point.position, kWayPointFree);
    CAliveObject* creature = Create(point.model, point.position, RandomLookPoint(point.position), 0, point.seed);
    // A full list leaves the point empty; the next check tries again.
    if (creature == nullptr) return;
    point.creature = creature;
    creature->spawnPoint = &point;
    if ((creature->objectType & GTYPE_MASK_MONSTERS) != 0) ScaleToHero(*creature);
}

void CAliveObjectManager::ScaleToHero(CAliveObject& monster) const {
    const int32_t level = g_Hero != nullptr ? std::max(g_Hero->level, 1) : 1;
    const float rootLevel = std::sqrt(static_cast<float>(level));
    if (monster.objectType == GTYPE_ALIVE_MONSTER_BOSS) {
        monster.experience = static_cast<int32_t>(monster.baseHealth * monster.baseDamage * 0.25f);
        RefreshDerivedValues(monster);
    } else {
        const int32_t least = static_cast<int32_t>(0.75f * static_cast<float>(level));
        const int32_t spread = static_cast<int32_t>(0.4f * static_cast<float>(level) + 1.0f);
        for (int32_t& parameter : monster.parameters) {
            int32_t m = least + GameRand() % spread;
            m = m <= 0 ? 1 : least + GameRand() % spread;
            parameter *= m;
        }
        const float h = ScaleFactor(0.75f, rootLevel), d = ScaleFactor(0.75f, rootLevel);
        const float f = ScaleFactor(1.75f, rootLevel);
        monster.baseHealth *= h;
        monster.baseDamage *= d;
        monster.baseArmour *= f;
        monster.experience = static_cast<int32_t>(monster.baseHealth * monster.baseDamage * 1.432f /
                                                  std::max(1.0f, (h + d + f) / 3.0f) / 6.0f);
        RefreshDerivedValues(monster);
        monster.baseDamage *= 0.5f;
        monster.attackRating *= 0.75f;
        monster.defenceRating *= 0.75f;
        monster.maxHealth *= g_GameSession.CurrentArea() == 3 ? 0.4f : 0.5f;
    }
    monster.health = monster.maxHealth;
    monster.vigour = monster.maxVigour;
}
