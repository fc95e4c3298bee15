/*
 * Runs a creature as a state machine over one current action. SetAction decides whether an order
 * may replace that action, stores its targets and picks a variant; Update then lets the creature
 * think and passes the current action to its handler. A flinch saves the interrupted action with
 * its targets, and ResumeAction issues it again. SetAction refuses orders during a flinch or after
 * death, so code that must get past a flinch, such as ResumeAction and PlaceAt, first sets
 * currentAction to ACTION_NONE. worldMatrix follows position and rotation.y and has to be rebuilt
 * when either changes.
 */
#include "creatures/alive_object.h"

#include "app/configuration.h"
#include "app/game_timer.h"
#include "app/globals.h"
#include "creatures/alive_object_manager.h"
#include "creatures/creature_hooks.h"
#include "math/game_random.h"
#include "math/matrix.h"
#include "platform/gfx/device.h"
#include "render/d3d_render.h"
#include "render/mesh_container.h"
#include "session/game_session.h"
#include "world/landscape.h"

#include <algorithm>
#include <cmath>

namespace {

// A point nearer than this (horizontally) lies on the creature's own position.
constexpr float kOnThePoint = 0.001f;
// A creature without a path to its target still attacks it from this multiple of both radii.
constexpr float kAttackReachFactor = 1.5f;
// Taking an item without a path works from this near.
constexpr float kTakeReach = 2.0f;
// The action sound repeats after 0 to 5 seconds.
constexpr int kSoundPauseSteps = 101;
constexpr float kSoundPauseStep = 1.0f / 20.0f;

bool ValidAction(int32_t action) {
    return action >= 0 && action < kActionCount;
}

float HorizontalDistance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace

CAliveObject::CAliveObject() {
    objectClass = GCLASS_ALIVE;
}

CAliveObject::~CAliveObject() = default;

bool CAliveObject::HasVariants(int32_t action) const {
    return ValidAction(action) && variantCount[action] > 0;
}

Vector3 CAliveObject::Forward() const {
    return {std::sin(rotation.y), 0.0f, std::cos(rotation.y)};
}

// At heading 0 forward is +z and right is +x; at pi / 2 forward is +x and right is -z. Both axes
// have length 1, so the result keeps world distances.
Vector3 CAliveObject::ToOwnFrame(const Vector3& point) const {
    const Vector3 d = point - position;
    const Vector3 forward = Forward();
    const Vector3 right{forward.z, 0.0f, -forward.x};
    return {Dot(d, right), d.y, Dot(d, forward)};
}

void CAliveObject::UpdateWorldMatrix() {
    // Rotation is applied before translation, so the creature turns about its own origin; the
    // other order would swing it around the origin of the world.
    worldMatrix = MatrixRotationY(rotation.y) * MatrixTranslation(position.x, position.y, position.z);
}

void CAliveObject::TurnTowards(const Vector3& point, float rate, float dt) {
    if (HorizontalDistance(point, position) < kOnThePoint) return;
    Vector3 local = ToOwnFrame(point);
    local.y = 0.0f;
    local = Normalise(local);
    // While the point lies ahead, s is the sine of the angle to it, so the turn eases off as the
    // creature comes to face it. Behind, the turn runs at full rate, and a point exactly behind
    // takes -1 because a sine of 0 would leave the creature stuck.
    const float s = local.z >= 0.0f ? local.x : (local.x <= 0.0f ? -1.0f : 1.0f);
    // With rate 0.5, mass 50 and s = 1 this is 0.5 x 20 / 2 = 5 radians per second; more mass
    // turns slower.
    rotation.y += s * rate * dt * 20.0f / (mass / 50.0f + 1.0f);
    UpdateWorldMatrix();
}

void CAliveObject::Place(const Vector3& at, const Vector3& lookAt, int32_t controlled) {
    position = at;
    // Creatures stand upright: only the horizontal direction to the look point turns them.
    if (HorizontalDistance(lookAt, at) >= kOnThePoint) rotation.y = std::atan2(lookAt.x - at.x, lookAt.z - at.z);
    UpdateWorldMatrix();
    playerControlled = controlled;
    SetAction(ACTION_STAY);
}

void CAliveObject::PlaceAt(const Vector3& point, const Vector3& lookAt) {
    position = point;
    position.y = g_Landscape.GetHeight(point);
    // Set here too because SetAction returns before storing them for a dead creature or one
    // without stay variants.
    waypoint = targetPosition = position;
    if (HorizontalDistance(lookAt, position) >= kOnThePoint)
        rotation.y = std::atan2(lookAt.x - position.x, lookAt.z - position.z);
    UpdateWorldMatrix();
    // A move to another place ends whatever was going on there.
    if (!IsDead()) currentAction = ACTION_NONE;
    SetAction(ACTION_STAY, lookAt);
}

namespace {
// Drops the path's first entry (the point the search started from); the waypoint becomes the next.
void DropFirstPathPoint(CAliveObject& c) {
    // A path of A, B, C becomes B, C with B as the waypoint. A path of one point becomes empty,
    // and the creature heads straight for targetPosition.
    if (c.pathLength > 0) {
        std::copy(c.path.begin() + 1, c.path.begin() + c.pathLength, c.path.begin());
        --c.pathLength;
    }
    c.waypoint = c.pathLength > 0 ? c.path[0] : c.targetPosition;
}
} // namespace

void CAliveObject::SetAction(int32_t action, CAliveObject* target, const Vector3* point, CItem* item) {
    if (!ValidAction(action)) return;
    // The order itself is refused below while the hero flinches, but its target is kept: if the
    // flinch interrupted an attack, ResumeAction carries on against the new target.
    if (IsHero() && action == ACTION_ATTACK && currentAction == ACTION_DAMAGE) savedTargetCreature = target;
    // Later cases divide by variantCount[action] or clamp to it less one, so a count of 0 must not
    // get past here. Taking and talking do neither.
    if (action != ACTION_TAKE && action != ACTION_TALK && variantCount[action] == 0) return;
    // A second hit during a flinch ends here too, so it cannot overwrite the saved action and
    // targets with those of the flinch.
    if (currentAction == ACTION_DAMAGE || currentAction == ACTION_DEAD) return;
    if (currentAction == ACTION_ATTACK && targetCreature == target) return;
    if (action == ACTION_DAMAGE) {
        interruptedAction = currentAction;
        savedTargetPosition = targetPosition;
        savedTargetCreature = targetCreature;
        savedTargetItem = targetItem;
    }
    currentAction = action;
    variant = 0;
    phase = 0;
    pause = 0.0f;
    const uint32_t now = g_GameTimer.GameClock();
    switch (action) {
    case ACTION_STAY:
        waypoint = targetPosition = point != nullptr ? *point : position;
        variant = GameRand() % variantCount[ACTION_STAY];
        frame = static_cast<float>(StartFrame(ACTION_STAY, variant));
        direction = 1;
        ClaimWayPoints(*this);
        break;
    case ACTION_MOVE:
        if (point == nullptr) {
            waypoint = position;
            break;
        }
        replanStamp = now;
        targetPosition = *point;
        if (!FindCreaturePath(*this, *point)) {
            SetAction(ACTION_STAY, *point);
            return;
        }
        DropFirstPathPoint(*this);
        break;
    case ACTION_TAKE:
        targetItem = item;
        if (point == nullptr) break;
        targetPosition = *point;
        if (FindCreaturePath(*this, *point))
            DropFirstPathPoint(*this);
        else if (Distance(position, *point) > kTakeReach)
            SetAction(ACTION_STAY, *point);
        break;
    case ACTION_ATTACK:
        targetCreature = target;
        if (target != nullptr) {
            targetPosition = target->position;
            // Without a path the attack goes on only within reach: radii of 0.5 and 0.7 give 1.5 x
            // 1.2 = 1.8. Farther off, the nested order has a null target, which gets it past the
            // repeated-attack check above, and the creature stays and turns to its enemy.
            if (FindCreaturePath(*this, target->position)) {
                DropFirstPathPoint(*this);
            } else if (Distance(position, target->position) >
                       kAttackReachFactor * (creatureRadius + target->creatureRadius)) {
                const Vector3 towards = target->position;
                SetAction(ACTION_STAY, towards);
                return;
            }
        } else if (point != nullptr) {
            targetPosition = *point;
        }
        variant = std::clamp(ChooseAttackVariant(*this), 0, variantCount[ACTION_ATTACK] - 1);
        break;
    case ACTION_DAMAGE:
        PlayActionSound(ACTION_DAMAGE);
        variant = GameRand() % variantCount[ACTION_DAMAGE];
        frame = static_cast<float>(StartFrame(ACTION_DAMAGE, variant));
        direction = 1;
        break;
    case ACTION_DEAD:
        PlayActionSound(ACTION_DEAD);
        variant = GameRand() % variantCount[ACTION_DEAD];
        frame = static_cast<float>(StartFrame(ACTION_DEAD, variant));
        direction = 1;
        actionTimer = 0.0f;
        break;
    case ACTION_TIRED:
        actionTimer = 0.0f;
        break;
    case ACTION_TALK:
        targetCreature = target;
        break;
    default:
        break;
    }
}

// Attack and talk resume by creature, the others by the saved point; a move, take or attack
// searches its path again from where the creature now stands. An interrupted ACTION_TIRED or
// ACTION_NONE leaves ACTION_NONE, which runs no handler.
void CAliveObject::ResumeAction() {
    currentAction = ACTION_NONE;
    const Vector3 point = savedTargetPosition;
    switch (interruptedAction) {
    case ACTION_STAY:
    case ACTION_MOVE:
        SetAction(interruptedAction, nullptr, &point);
        break;
    case ACTION_TAKE:
        SetAction(ACTION_TAKE, nullptr, &point, savedTargetItem);
        break;
    case ACTION_ATTACK:
    case ACTION_TALK:
        SetAction(interruptedAction, savedTargetCreature);
        break;
    default:
        break;
    }
}

void CAliveObject::RunActionHandler(float dt) {
    switch (currentAction) {
    case ACTION_STAY:
        Stay(dt);
        break;
    case ACTION_MOVE:
        WalkCreature(*this, dt);
        break;
    case ACTION_TAKE:
        TakeItem(*this, dt);
        break;
    case ACTION_ATTACK:
        AttackHandler(*this, dt);
        break;
    case ACTION_DAMAGE:
        Flinch(dt);
        break;
    case ACTION_DEAD:
        DeadHandler(*this, dt);
        break;
    case ACTION_TALK:
        TalkTo(*this, dt);
        break;
    default: // ACTION_TIRED does nothing of its own
        break;
    }
}

void CAliveObject::Update() {
    const float dt = g_GameTimer.GameStep();
    // A creature that never had health (its file was missing) has nothing to lose and stays as it is.
    if (health <= 0.0f && !IsDead() && baseHealth > 0.0f) {
        if (IsHero()) HeroDied(*this);
        // Clearing the action first gets the death past SetAction's refusals, such as the one
        // during a flinch.
        currentAction = ACTION_NONE;
        SetAction(ACTION_DEAD);
        // Without a death animation it dies all the same, in the frame it stands in, so the death is
        // not raised again every frame.
        if (!IsDead()) currentAction = ACTION_DEAD;
    }

    if (playerControlled != 0)
        ControlHero(*this, dt);
    else if ((objectType & GTYPE_MASK_MONSTERS) != 0)
        ThinkMonster(*this, dt);
    else if (objectType == GTYPE_ALIVE_ANIMAL)
        ThinkAnimal(*this, dt);
    velocity = {};
    RunActionHandler(dt);
    if (IsAlive()) StandOnGround(*this);

    // Stay, for one, turns the creature and rebuilds worldMatrix, so the centre is taken after the
    // handler has run; the distances, the visibility and the next Draw depend on it.
    centre = TransformCoord(sphereCentre, worldMatrix);
    const CCamera& camera = g_GameSession.MainCamera();
    cameraDistance = Distance(centre, camera.Eye()) - radius;
    secondDistance = g_Hero != nullptr ? Distance(centre, g_Hero->position) : kFarAway;

    visible = mesh != nullptr && camera.SphereVisible(centre, radius) != 0 ? 1 : 0;
    UpdateActionSound(dt);

    if (IsHero()) {
        if (IsAlive()) RefreshDerivedValues(*this);
        UpdateWornItems(*this);
        UpdateHeroTorch(*this);
    }
    UpdateCreatureLights(*this);
}

void CAliveObject::Draw(bool shadowPass) {
    if (visible == 0 || mesh == nullptr) return;
    if (!shadowPass) {
        ApplyCreatureLights(*this);
        gfx::Device* device = g_Render.GetDevice();
        if (device != nullptr) device->SetMaterial(material);
        // A fading corpse is drawn through its diffuse alpha.
        g_Render.SetTextureById(textureCount > 0 ? textureIds[0] : -1, material.diffuse.a != 1.0f ? 1 : 0);
    }
    DrawFixed();
    if (IsHero()) DrawWornItems(*this, shadowPass);
}

void CAliveObject::UpdateActionSound(float dt) {
    if (playingSound != nullptr && IsSoundPlaying(playingSound)) {
        MoveSound(playingSound, position);
        return;
    }
    if (IsDamaged() || IsDead()) return;
    // The pause counts down only once the last sound has ended; a flinch or death holds it and
    // starts nothing new here.
    soundPause -= dt;
    if (soundPause <= 0.0f) PlayActionSound(currentAction);
}

void CAliveObject::PlayActionSound(int32_t action) {
    StopSound(playingSound);
    playingSound = nullptr;
    if (ValidAction(action) && actionSounds[static_cast<size_t>(action)] != nullptr) {
        playingSound = actionSounds[static_cast<size_t>(action)];
        PlaySoundAt(playingSound, position);
    }
    // 0 to 100 steps of 0.05 s: a draw of 37 waits 1.85 s. It is set even when the action has no
    // sound, so a silent action also waits before it is tried again.
    soundPause = static_cast<float>(SoundRandom() % kSoundPauseSteps) * kSoundPauseStep;
}

void CAliveObject::PlayPhrase(int index) {
    StopPhrase();
    if (index < 0 || index >= phraseCount || phraseSounds[static_cast<size_t>(index)] == nullptr) return;
    playingPhrase = phraseSounds[static_cast<size_t>(index)];
    PlaySoundAt(playingPhrase, position);
}

void CAliveObject::StopPhrase() {
    StopSound(playingPhrase);
    playingPhrase = nullptr;
}

const char* CAliveObject::GetName() const {
    return name[g_Config.lngId == 0 ? 0 : 1];
}

const char* CAliveObject::GetPhrase(int index) const {
    if (index < 0 || index >= phraseCount) return "";
    // The pointer leads into the creature's own string, so it must not be kept past Release, which
    // empties the phrases.
    return phrases[static_cast<size_t>(index)][g_Config.lngId == 0 ? 0 : 1].c_str();
}

void CAliveObject::ReleaseSounds() {
    // playingSound and playingPhrase point at sounds of the arrays released below, so they are
    // stopped and cleared while those sounds are still held.
    StopSound(playingSound);
    StopPhrase();
    playingSound = nullptr;
    for (CGameSound*& sound : actionSounds) {
        ReleaseSound(sound);
        sound = nullptr;
    }
    for (CGameSound*& sound : phraseSounds) {
        ReleaseSound(sound);
        sound = nullptr;
    }
}

void CAliveObject::Release() {
    ReleaseMesh();
    ReleaseTextures();
    ReleaseCreatureEffects(*this);
    for (auto& phrase : phrases)
        phrase = {};
    // A count of 0 makes GetPhrase return "" and PlayPhrase start nothing. ReleaseSounds walks the
    // whole phraseSounds array, so the count can go first.
    phraseCount = 0;
    ReleaseSounds();
    ReleaseInventory(*this);
    ReleaseWayPoints(*this);
    LeaveSpawnPoint(*this);
    RemoveHeroTorch(*this);
}
