// How monsters (bums and monster bosses) and animals decide, every frame before their action runs:
// keep near home, wander, notice the hero, chase him with their group, give up and go home, and
// vanish when the hero is far away. Home is the spawn point, or the leader for a group follower.
#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "creatures/creature_hooks.h"
#include "creatures/spawn_points.h"
#include "math/game_random.h"
#include "world/landscape.h"

#include <cmath>

namespace {

// Nearer than this to home the hero is noticed; farther than the give-up distance the chase ends.
constexpr float kNoticeFromHome = 24.0f;
constexpr float kGiveUpFromHome = 34.0f;
// A monster farther than this from the hero, while the hero is as far from its home, is removed.
constexpr float kDespawnDistance = 34.0f;
// The cone in front of a creature in which it sees the hero: |x| < 5 z in its own frame.
constexpr float kViewConeSlope = 5.0f;
// Within this of its spawn point a creature is home: it covers the farthest a wander walk takes it.
constexpr float kHomeRange = 9.0f;
// Wandering: 1 to 4 s between choices, walks of 3 to 8 m from the spawn point.
constexpr int kWanderPauseSteps = 301;
constexpr float kLookDistance = 100.0f;

// Distances to a home point, which is a map placement without height: across the ground.
float GroundDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

Vector3 SpawnPosition(const CAliveObject& c) {
    return c.spawnPoint != nullptr ? c.spawnPoint->position : c.startPosition;
}

// The follower of a group whose leader died becomes independent where it stands.
void LeaveDeadLeader(SpawnPoint& point, const CAliveObject& follower) {
    point.position = {follower.position.x, 0.0f, follower.position.z};
    point.leader = nullptr;
    point.leaderId = -1;
}

// Home, and the living leader of the creature's group (null when it has none).
Vector3 HomeOf(CAliveObject& c, CAliveObject*& leader) {
    leader = nullptr;
    SpawnPoint* point = c.spawnPoint;
    if (point == nullptr) return c.startPosition;
    if (point->leader != nullptr && point->leader->creature != nullptr) {
        CAliveObject* l = point->leader->creature;
        if (l->IsDead()) {
            LeaveDeadLeader(*point, c);
        } else {
            leader = l;
            return l->position;
        }
    }
    return point->position;
}

// Far from the hero, and the hero far from home: the creature goes, and its point may bring it back.
bool Despawns(CAliveObject& c, const Vector3& home) {
    if (c.spawnPoint == nullptr) return false; // nothing would bring it back
    if (c.secondDistance <= kDespawnDistance || GroundDistance(g_Hero->position, home) <= kDespawnDistance)
        return false;
    c.SetAction(ACTION_STAY);
    c.removeRequest = 1;
    return true;
}

void Wander(CAliveObject& c, float dt) {
    if (c.actionTimer > 0.0f) {
        if (c.currentAction == ACTION_STAY) c.actionTimer -= dt;
        return;
    }
    c.actionTimer = 1.0f + static_cast<float>(GameRand() % kWanderPauseSteps) / 100.0f;
    if (GameRand() % 2 == 0) {
        const float x = static_cast<float>(GameRand() % 2001 - 1000);
        const float z = static_cast<float>(GameRand() % 2001 - 1000);
        c.SetAction(ACTION_STAY, c.position + Normalise({x, 0.0f, z}) * kLookDistance);
        return;
    }
    Vector3 to;
    const float distance = static_cast<float>(3 + GameRand() % 6);
    if (g_Landscape.RandomFreePoint(SpawnPosition(c), to, distance) != 0)
        c.SetAction(ACTION_MOVE, to);
    else
        c.SetAction(ACTION_STAY, to); // faces the last point tried
}

bool SeesHero(const CAliveObject& c, float heroDistance) {
    if (heroDistance < c.viewRange * 0.5f) return true;
    const Vector3 local = c.ToOwnFrame(g_Hero->position);
    return local.z > 0.0f && std::fabs(local.x) < kViewConeSlope * local.z;
}

// The creature attacks the hero; its leader and every monster that stands within its view range
// join in.
void RaiseAlarm(CAliveObject& c, CAliveObject* leader) {
    if (leader != nullptr && leader->currentAction != ACTION_ATTACK) leader->SetAction(ACTION_ATTACK, g_Hero);
    for (int i = 0; i < g_AliveObjectManager.Count(); ++i) {
        CAliveObject* other = g_AliveObjectManager.At(i);
        if (other == &c || (other->objectType & GTYPE_MASK_MONSTERS) == 0) continue;
        if (other->currentAction == ACTION_ATTACK || Distance(other->position, c.position) >= c.viewRange) continue;
        other->SetAction(ACTION_ATTACK, g_Hero);
    }
}

} // namespace

Vector3 CreatureHome(const CAliveObject& c) {
    const SpawnPoint* point = c.spawnPoint;
    if (point == nullptr) return c.startPosition;
    if (point->leader != nullptr && point->leader->creature != nullptr && point->leader->creature->IsAlive())
        return point->leader->creature->position;
    return point->position;
}

void ThinkMonster(CAliveObject& c, float dt) {
    if (g_Hero == nullptr || c.IsDead() || c.IsDamaged()) return;
    CAliveObject* leader = nullptr;
    const Vector3 home = HomeOf(c, leader);
    const float heroFromHome = GroundDistance(g_Hero->position, home);
    // Monster bosses never leave; they only give up the chase.
    if (c.objectType == GTYPE_ALIVE_MONSTER_BUM && Despawns(c, home)) return;

    const bool leaderAttacks = leader != nullptr && leader->currentAction == ACTION_ATTACK;
    if (c.currentAction == ACTION_ATTACK) {
        if (leaderAttacks) return;
        if (c.targetCreature == nullptr || c.targetCreature->IsDead()) {
            c.currentAction = ACTION_NONE;
            c.SetAction(ACTION_STAY);
        } else if (heroFromHome > kGiveUpFromHome) {
            c.currentAction = ACTION_NONE;
            c.SetAction(ACTION_MOVE, SpawnPosition(c));
        }
        return;
    }
    if (leaderAttacks) {
        c.SetAction(ACTION_ATTACK, g_Hero);
        return;
    }
    const float heroDistance = Distance(g_Hero->position, c.position);
    if (heroFromHome < kNoticeFromHome && g_Hero->IsAlive() && heroDistance < c.viewRange &&
        SeesHero(c, heroDistance)) {
        c.SetAction(ACTION_ATTACK, g_Hero);
        if (c.currentAction == ACTION_ATTACK) {
            RaiseAlarm(c, leader);
            return;
        }
    }
    // The hero is out of reach: back to the spawn point, unless it is on its way or there already.
    if (heroFromHome >= kNoticeFromHome && c.currentAction != ACTION_MOVE &&
        GroundDistance(c.position, SpawnPosition(c)) > kHomeRange) {
        c.SetAction(ACTION_MOVE, SpawnPosition(c));
        return;
    }
    Wander(c, dt);
}

void ThinkAnimal(CAliveObject& c, float dt) {
    if (g_Hero == nullptr || c.IsDead() || c.IsDamaged()) return;
    if (Despawns(c, SpawnPosition(c))) return;
    Wander(c, dt);
}

void LeaveSpawnPoint(CAliveObject& c) {
    if (c.spawnPoint == nullptr) return;
    // A killed creature's point never spawns again.
    if (c.IsDead()) c.spawnPoint->dead = 1;
    c.spawnPoint->creature = nullptr;
    c.spawnPoint = nullptr;
}
