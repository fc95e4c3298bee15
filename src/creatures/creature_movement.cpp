// Walking along a path and standing on the ground: the handler of ACTION_MOVE, which attacking,
// taking and talking also run to approach their target.
#include "app/game_timer.h"
#include "app/globals.h"
#include "app/input_state.h"
#include "creatures/alive_object.h"
#include "creatures/creature_hooks.h"
#include "creatures/spawn_points.h"
#include "world/landscape.h"

#include <algorithm>
#include <cmath>

namespace {

// The path is searched again this often while walking, so a walker goes round what moved into its way.
constexpr float kReplanSeconds = 0.15f;
// A path point nearer than this is reached.
constexpr float kReachedPoint = 0.1f;
constexpr float kWalkTurnRate = 1.0f;
// Animation frames per second of game time at animation speed 1.
constexpr float kWalkFrameRate = 10.0f;
// A monster more than this far from its spawn point runs (home, or after the hero).
constexpr float kRunFromHome = 12.0f;
// In a curve sharper than this (|x| > 0.5 z in the creature's own frame) the walker slows down.
constexpr float kCurveSlope = 0.5f;

void DropFirstPathPoint(CAliveObject& c) {
    if (c.pathLength <= 0) return;
    std::copy(c.path.begin() + 1, c.path.begin() + c.pathLength, c.path.begin());
    --c.pathLength;
}

// The hero runs on the player's keys; a monster runs while it attacks or when far from home.
bool MonsterRuns(const CAliveObject& c) {
    if (c.currentAction == ACTION_ATTACK) return true;
    if (c.spawnPoint == nullptr) return false;
    // The point is a placement on the map, without height: the distance across the ground.
    return std::hypot(c.position.x - c.spawnPoint->position.x, c.position.z - c.spawnPoint->position.z) > kRunFromHome;
}

} // namespace

void WalkCreature(CAliveObject& c, float dt) {
    if (g_GameTimer.SecondsSinceGame(c.replanStamp) >= kReplanSeconds) {
        c.replanStamp = g_GameTimer.GameClock();
        if (FindCreaturePath(c, c.targetPosition)) DropFirstPathPoint(c);
    }
    // The next path point at the walker's own height; points already reached are dropped.
    while (c.pathLength > 0) {
        c.waypoint = {c.path[0].x, c.position.y, c.path[0].z};
        if (Distance(c.waypoint, c.position) >= kReachedPoint) break;
        DropFirstPathPoint(c);
    }
    if (c.pathLength == 0) {
        if (c.currentAction == ACTION_ATTACK) {
            c.Stay(dt);
        } else {
            c.SetAction(ACTION_STAY);
        }
        return;
    }

    c.TurnTowards(c.waypoint, kWalkTurnRate, dt);

    const bool canRun = c.variantCount[ACTION_MOVE] >= 2;
    float speed = c.walkSpeed;
    int32_t variant = 0;
    if (c.IsHero()) {
        const bool runKeys = g_Input.alwaysRun != 0 || g_Input.shiftHeld != 0;
        const float cost = MovingCostOf(c, runKeys) * dt;
        if (runKeys && canRun && c.vigour >= 10.0f * cost) {
            speed = c.runSpeed;
            variant = 1;
        }
        c.vigour = std::max(0.0f, c.vigour - cost);
    } else if (canRun && MonsterRuns(c)) {
        speed = c.runSpeed;
        variant = 1;
    }
    c.AnimateWalkCycle(ACTION_MOVE, variant, dt * kWalkFrameRate * c.animationSpeed[ACTION_MOVE][variant]);

    Vector3 local = c.ToOwnFrame(c.waypoint);
    local.y = 0.0f;
    local = Normalise(local);
    if (local.z < 0.0f)
        speed = 0.0f; // behind: turn on the spot
    else if (std::fabs(local.x) > kCurveSlope * local.z)
        speed *= kCurveSlope * local.z / std::fabs(local.x);
    else if (c.IsHero() && variant == 1)
        speed *= RunSpeedFactorOf(c);

    ReleaseWayPoints(c);
    c.velocity = c.Forward() * speed;
    c.position = c.position + c.velocity * dt;
    ClaimWayPoints(c);
}

void StandOnGround(CAliveObject& creature) {
    creature.position.y = g_Landscape.GetHeight(creature.position);
    // A bridge deck over the ground carries the creature: a vertical line through it against the
    // buildings and bridges alone.
    const float reach = 2.0f * g_Landscape.Parameters().maxAltitude;
    QueryFilters& filters = g_Landscape.Filters();
    const QueryFilters kept = filters;
    filters = {false, false, false, true, false};
    Vector3 hit;
    const Vector3 top{creature.position.x, reach, creature.position.z};
    const Vector3 bottom{creature.position.x, -reach, creature.position.z};
    if (g_Landscape.SegmentQuery(top, bottom, hit, 1) != 0 && g_Landscape.GetLastHit().objectType == GTYPE_BRIDGE)
        creature.position.y = hit.y;
    filters = kept;
    creature.worldMatrix.m[3][0] = creature.position.x;
    creature.worldMatrix.m[3][1] = creature.position.y;
    creature.worldMatrix.m[3][2] = creature.position.z;
}
