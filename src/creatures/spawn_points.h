// The monster placements of the loaded area: one SpawnPoint per non-zero cell of the area's
// "MonstersPlaceMap.dat", and the followers of each group drawn round their leader when the list is
// built. The creature manager owns the one list; a point names the creature spawned from it (empty
// while none lives) and a living creature names its point back. The points never move in memory
// while the list lives (it holds at most kMaxSpawnPoints), so those references stay valid until
// Clear. Kind slots: the four bum kinds chosen for the area, -1 while unset.
#pragma once

#include "formats/saved_game_file.h"
#include "math/vector.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class CAliveObject;

struct SpawnPoint {
    static constexpr size_t kModelLength = 260;

    int32_t code = 0;
    int32_t id = 0;
    Vector3 position; // height 0
    CAliveObject* creature = nullptr;
    char model[kModelLength] = {};
    int32_t seed = -1; // texture variant, -1 = none
    int32_t dead = 0;  // 1 once its creature was killed: it never spawns again
    SpawnPoint* leader = nullptr;
    int32_t leaderId = -1;

    bool IsGroupLeader() const;
    bool IsMonster() const; // a bum or a monster boss
};

// Where a monster or animal belongs: its spawn point, or the living leader of its group; its start
// position when it has no spawn point.
Vector3 CreatureHome(const CAliveObject& creature);

// The 13 bum kinds: large model (size 0) and small model (size 1) of each.
constexpr int kBumKindCount = 13;
const char* BumModel(int kind, int size);
// The monster boss of area 1..3, the chicken; null outside the areas.
const char* BossModel(int32_t area);
extern const char* const kChickenModel;

// What building the list needs of the landscape, so that tests can give a simple ground.
struct SpawnGround {
    uint32_t sizePixels = 0; // L
    float sizeMetres = 0.0f;
    float pixelSize = 1.0f;
    // A point `distance` from `centre` whose way point cell is free: 1 when found (CLandscape::RandomFreePoint).
    std::function<int(const Vector3& centre, Vector3& out, float distance)> randomFreePoint;
};

class CSpawnList {
public:
    static constexpr size_t kMaxSpawnPoints = 4096;
    // Attempts to place one group follower before it is dropped (a leader boxed in by water or
    // other codes would otherwise draw points for ever).
    static constexpr int kFollowerAttempts = 64;

    CSpawnList();

    // Deletes every point and unsets the kind slots.
    void Clear();
    // Chooses the area's kind slots and builds the points from the place map (L x L bytes; a map of
    // another size gives no points). Draws from the game's random generator in a fixed order.
    void Build(int32_t area, std::span<const uint8_t> placeMap, const SpawnGround& ground, int32_t worldSeed);

    std::span<SpawnPoint> Points() { return {points_.data(), points_.size()}; }
    std::span<const SpawnPoint> Points() const { return {points_.data(), points_.size()}; }
    const std::array<int32_t, 4>& KindSlots() const { return kindSlots_; }

    // The points as a saved game holds them, and back: the creature references come back empty and
    // each leader reference is rebuilt from its leader id. Returns false (and keeps the list empty)
    // when there are more points than the list holds.
    std::vector<SavedSpawnPoint> Save() const;
    bool Restore(std::span<const SavedSpawnPoint> saved);

private:
    void ChooseKindSlots(int32_t area);
    // Appends a point; null when the list is full.
    SpawnPoint* Append(int32_t code, const Vector3& position, const char* model, int32_t seed);
    void AddGroup(SpawnPoint& leader, int kind, int32_t area, std::span<const uint8_t> placeMap,
                  const SpawnGround& ground);

    std::vector<SpawnPoint> points_;
    int32_t nextId_ = 0;
    std::array<int32_t, 4> kindSlots_ = {-1, -1, -1, -1};
};
