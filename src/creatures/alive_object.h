// CAliveObject: every creature of the game (the hero, talking and walking NPCs, animals, bums and
// monster bosses). One class serves all of them; the object type read from the creature's
// description file decides which behaviour its update runs. This file holds the creature record,
// loading from the description file, placing, the action state machine, the frame-table animation,
// the per-frame update order, the action sounds, the phrases, drawing, the hero's saved record and
// release. Behaviour that other subsystems own (walking along paths, monster and animal thinking,
// combat, hero control, the character formulas, the inventory, lights and sounds) is reached through
// the calls of creature_hooks.h.
//
// Owned by CAliveObjectManager, which creates (Load, Place), updates, draws and deletes it. A
// creature whose file could not be read still exists: it has no mesh and no variants, so it is
// placed but never acts. Every value read from a file is bounded before it reaches a table.
#pragma once

#include "creatures/enumerations.h"
#include "creatures/game_object.h"
#include "items/inventory.h"
#include "math/vector.h"
#include "world/way_points.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CGameSound;
class CItem;
struct SpawnPoint;
struct CreatureFileData;

constexpr int kMaxActionVariants = 5;
constexpr int kMaxPhrases = 24;
constexpr int kMaxPathPoints = 100;
constexpr int kDialogStateBytes = 96;
constexpr size_t kCreatureNameLength = 128;
constexpr size_t kCreatureTexturePathLength = 256;
// The largest radius the radius rule gives.
constexpr float kMaxCreatureRadius = 2.0f;
// Frames per second per unit of animation speed: moving, attacking, flinching and dying; idling.
constexpr float kActionFrameRate = 10.0f;
constexpr float kIdleFrameRate = 3.0f;

// The radius rule: half the diagonal of a mesh's scaled x-z extent plus 0.2, at most 2.
float CreatureRadiusFor(const Vector3& scaledSize);

// The hero's record in a saved game: start position, rotation, dialog state, experience, level,
// base parameters, base skills and weapon type, little-endian, in this order. The inventory follows
// it in the file and is written by its own owner.
constexpr size_t kHeroRecordBytes = 12 + 12 + kDialogStateBytes + 4 + 4 + 4 * kParameterCount + 4 * kSkillCount + 4;

class CAliveObject : public CGameObject {
public:
    CAliveObject();
    ~CAliveObject();
    CAliveObject(const CAliveObject&) = delete;
    CAliveObject& operator=(const CAliveObject&) = delete;

    // Reads the description file (normalised first; objects archive) and loads its mesh, texture,
    // sounds and phrases. `seed` picks the texture variant (-1: a random one). A file that cannot be
    // opened shows "Create human object error!" ("CAliveObject error!") and leaves the creature
    // empty. Returns true when the file was read to its end.
    bool Load(const char* path, int32_t seed);
    // The same from file contents already read (the loader above, tests, the tools).
    void Apply(const CreatureFileData& data, int32_t seed);

    // Stands at `at` looking towards `lookAt` (up is +y), then stays.
    void Place(const Vector3& at, const Vector3& lookAt, int32_t playerControlled);
    // Stands on the ground at `point` (height from the landscape), waypoint and target there, and
    // stays facing `lookAt`.
    void PlaceAt(const Vector3& point, const Vector3& lookAt);

    // The action state machine. `target` is the creature attacked or talked to; `point` the place to
    // face, walk to or strike (null: none); `item` the item to take.
    void SetAction(int32_t action, CAliveObject* target = nullptr, const Vector3* point = nullptr,
                   CItem* item = nullptr);
    void SetAction(int32_t action, const Vector3& point) { SetAction(action, nullptr, &point); }
    // The end of a flinch: the interrupted action is issued again.
    void ResumeAction();

    int32_t GetAction() const { return currentAction; }
    bool IsAlive() const { return currentAction != ACTION_DEAD; }
    bool IsDead() const { return currentAction == ACTION_DEAD; }
    bool IsDamaged() const { return currentAction == ACTION_DAMAGE; }
    bool IsHero() const { return objectType == GTYPE_ALIVE_HERO; }
    bool HasVariants(int32_t action) const;

    // Once per frame, by the manager: think, run the action's handler, stand on the ground, then
    // distances, visibility, sounds, the hero's worn items and torch, lights.
    void Update();
    // Visible creatures only. In the shadow pass only the mesh is drawn.
    void Draw(bool shadowPass);

    // ---- Animation (the handlers of the actions use these) ----
    // Each advances the frame by `delta` (dt x kActionFrameRate or kIdleFrameRate x the variant's
    // speed) in one play mode and shows the frame, truncated and kept inside the variant's range.
    // Idle loop: past end + 0.5 it restarts at the start.
    void AnimateLoop(int32_t action, int32_t variantIndex, float delta);
    // Walk cycle: past end + 1 it wraps back by the cycle's length.
    void AnimateWalkCycle(int32_t action, int32_t variantIndex, float delta);
    // Ping-pong between start and end + 0.5. With `pauses` (staying) it waits 1.0 to 5.9 s at both
    // ends and draws a new stay variant into `variantIndex` at the start.
    void AnimatePingPong(int32_t action, int32_t& variantIndex, float delta, bool pauses);
    // Forward to end + 0.5, then held there; returns true once there.
    bool AnimateForward(int32_t action, int32_t variantIndex, float delta);
    // The handler of ACTION_STAY, also used by others to stand and face the waypoint.
    void Stay(float dt);
    // The handler of ACTION_DAMAGE: forward, then back when the damage returns; then the interrupted
    // action resumes.
    void Flinch(float dt);
    // Turns towards `point` at `rate` (heading += s x rate x dt x 20 / (mass / 50 + 1)).
    void TurnTowards(const Vector3& point, float rate, float dt);
    // Rebuilds the world matrix from the heading and the position.
    void UpdateWorldMatrix();
    // The point in the creature's own frame: x to the right, z forward (not normalised).
    Vector3 ToOwnFrame(const Vector3& point) const;
    Vector3 Forward() const;
    int StartFrame(int32_t action, int32_t variant) const { return frameRanges[action][variant][0]; }
    int EndFrame(int32_t action, int32_t variant) const { return frameRanges[action][variant][1]; }

    // ---- Sounds and phrases ----
    void PlayActionSound(int32_t action);
    void PlayPhrase(int index);
    void StopPhrase();
    const char* GetName() const;
    // The phrase in the current language; "" outside 0..phraseCount - 1.
    const char* GetPhrase(int index) const;

    // ---- The hero in a saved game ----
    // Appends the hero's record (kHeroRecordBytes) to `out`.
    void SaveHero(std::vector<uint8_t>& out) const;
    // Reads the record from the front of `in` and returns the bytes it used, or 0 (nothing changed)
    // when `in` is shorter than a record or holds a value no hero can have.
    size_t RestoreHero(std::span<const uint8_t> in);
    // Whether RestoreHero would accept the record at the front of `in` (a load checks before it
    // empties the world).
    static bool IsValidHeroRecord(std::span<const uint8_t> in);

    // Releases mesh, textures, sounds and phrases, the inventory and the way-point claim.
    void Release();

    // ---- The record ----
    int32_t playerControlled = 0;
    int32_t removeRequest = 0;
    char name[2][kCreatureNameLength] = {};
    char texturePath[kCreatureTexturePathLength] = {};
    int32_t frameRanges[kActionCount][kMaxActionVariants][2] = {};
    int32_t variantCount[kActionCount] = {};
    float animationSpeed[kActionCount][kMaxActionVariants] = {};
    int32_t hitFrame[kMaxActionVariants] = {};
    int32_t stayPingPong = 1;
    int32_t damageReturn = 1;
    int32_t currentAction = ACTION_NONE;
    int32_t interruptedAction = ACTION_NONE;
    int32_t variant = 0;
    int32_t phase = 0;
    // 1 once the current swing reached its hit frame: a swing lands at most one blow.
    int32_t swingStruck = 0;
    float pause = 0.0f;
    int32_t direction = 0;
    uint32_t lastSpecial = 0;
    uint32_t animationStamp = 0;
    uint32_t replanStamp = 0;
    float actionTimer = 0.0f;
    int32_t weaponType = WEAPON_TYPE_NONE;
    int32_t dropChance = 0;
    std::array<CGameSound*, kActionCount> actionSounds = {};
    CGameSound* playingSound = nullptr;
    float soundPause = 0.0f;
    Vector3 startPosition;
    Vector3 markerPosition;
    Vector3 position;
    Vector3 waypoint;
    Vector3 targetPosition;
    Vector3 savedTargetPosition;
    Vector3 rotation; // y is the heading
    Vector3 velocity;
    CAliveObject* targetCreature = nullptr;
    CAliveObject* savedTargetCreature = nullptr;
    CItem* targetItem = nullptr;
    CItem* savedTargetItem = nullptr;
    SpawnPoint* spawnPoint = nullptr;
    int32_t variantSeed = -1;
    std::array<Vector3, kMaxPathPoints> path = {};
    int32_t pathLength = 0;
    // Non-zero: the creature's footprint blocks the way point cells it stands on (kept in
    // `occupancy`); animals have 0 and claim nothing.
    uint32_t pathOption = 1;
    OccupancyBuffer occupancy;
    int32_t lightId = -1;
    float frame = 0.0f;
    uint8_t dialogState[kDialogStateBytes] = {};
    std::array<std::array<std::string, 2>, kMaxPhrases> phrases;
    int32_t phraseCount = 0;
    std::array<CGameSound*, kMaxPhrases> phraseSounds = {};
    CGameSound* playingPhrase = nullptr;
    Colour bloodColour{0, 0, 0, 1};
    float mass = 0.0f;
    float maxHealth = 0.0f, health = 0.0f, baseHealth = 0.0f;
    float maxVigour = 0.0f, vigour = 0.0f;
    float walkSpeed = 0.0f, runSpeed = 0.0f;
    float baseDamage = 0.0f, weaponDamage = 0.0f;
    float baseArmour = 0.0f, wornArmour = 0.0f;
    float attackRating = 0.0f, defenceRating = 0.0f;
    float viewRange = 0.0f;
    float creatureRadius = 0.0f; // collision and reach radius (the radius rule)
    int32_t experience = 0;
    int32_t level = 0;
    int32_t parameters[kParameterCount] = {};
    int32_t skills[kSkillCount] = {};
    int32_t itemParameterBonus[kParameterCount] = {};
    int32_t itemSkillBonus[kSkillCount] = {};
    CInventory inventory;

private:
    void ApplyActions(const CreatureFileData& data);
    void ApplyPhrases(const CreatureFileData& data);
    void LoadSounds(const CreatureFileData& data);
    void ReleaseSounds();
    void RunActionHandler(float dt);
    void UpdateActionSound(float dt);
    void PlayIdle(float dt);
    void ShowFrame(int32_t action, int32_t variantIndex);
};
