// CAliveObjectManager: the list of every creature of the loaded area, the hero included, in
// creation order (the NPC list creates the hero first), with their per-frame update and drawing.
// It is the one owner of the creatures: it creates them (Create), deletes them (Remove, ReleaseAll)
// and nothing else keeps a creature alive. One global instance, g_AliveObjectManager.
// The list holds at most kMaxCreatures; Create refuses more and returns null. Init registers the
// list with the landscape as the creatures its world queries test (slot 0, the hero, last).
//
// g_Hero names the hero (the creature of type GTYPE_ALIVE_HERO); it is set when the hero is loaded
// and cleared when the creatures are released. Code that reads it tests it for null first.
//
// It also owns the area's spawn points (CSpawnList): monsters and animals are created near the hero
// and removed again when he is far; every removal goes through ForgetCreature
// (creature_lifetime.h) first, so no reference to a removed creature survives it.
#pragma once

#include "creatures/spawn_points.h"
#include "math/matrix.h"
#include "math/vector.h"
#include "render/clip_bounds.h"
#include "world/world_queries.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class CAliveObject;

class CAliveObjectManager final : public ICreatureQuerySource {
public:
    static constexpr int kMaxCreatures = 128;

    CAliveObjectManager();
    ~CAliveObjectManager();
    CAliveObjectManager(const CAliveObjectManager&) = delete;
    CAliveObjectManager& operator=(const CAliveObjectManager&) = delete;

    // Empties the list. Returns 1.
    int Init();
    // Releases and deletes every creature and clears the hero reference.
    void ReleaseAll();
    void Release() { ReleaseAll(); }

    // Loads a creature from `model`, places it at `position` facing `lookAt`, keeps the position as
    // its start position and appends it. Null (nothing created) when the list is full.
    CAliveObject* Create(const char* model, const Vector3& position, const Vector3& lookAt, int32_t playerControlled,
                         int32_t seed);
    // Releases and deletes the creature and closes the gap in the list. A creature not in the list
    // is left alone.
    void Remove(CAliveObject* creature);
    // Takes the creature out of the list (the gap is closed) without releasing it; the caller owns
    // it from then on. Null when it is not in the list.
    std::unique_ptr<CAliveObject> Detach(CAliveObject* creature);
    // The area change: the hero the new area's NPC list created (list slot 0) hands over where he
    // stands and faces and is deleted; `kept` takes his slot, becomes the hero and stands there.
    void ReplaceHero(std::unique_ptr<CAliveObject> kept);

    // Among the living creatures whose type has a bit in `typeMask`, the one nearest to `point` and
    // nearer than `limit`; with `after` the search starts behind that creature. Null when none.
    CAliveObject* FindNearest(const Vector3& point, int32_t typeMask, const CAliveObject* after, float limit) const;

    // Builds the spawn points from the loaded area's "MonstersPlaceMap.dat" (none when it is
    // missing); the first spawn check waits 10 s.
    void LoadPlaceMap();
    // The spawn points as a saved game holds them, and back (the creatures of the points before are
    // cut loose from them). False when the saved list is longer than the list holds.
    std::vector<SavedSpawnPoint> SaveSpawnPoints() const;
    bool LoadSpawnPoints(std::span<const SavedSpawnPoint> saved);
    const CSpawnList& SpawnPoints() const { return spawnList_; }
    CSpawnList& SpawnPoints() { return spawnList_; }

    // Every creature but the hero, in list order; a creature whose remove request is set is removed
    // at once and the loop goes on with the one that moved into its place.
    void Update();
    // The hero alone (the session runs it earlier in the frame than the others).
    void UpdateHero();
    // Every creature in list order: z test on, blending off; in the shadow pass z-writing and
    // lighting off, otherwise on. With `within` (a view x projection) only the creatures whose box
    // meets its view are drawn: a part of the shadow map drawn again skips the others' vertices.
    void Draw(bool shadowPass, const Matrix* within = nullptr);

    // Changes whenever a visible creature moves, turns or shows another frame, or the hero wears
    // another mesh: the shadow layers they are drawn into are kept while it stays the same.
    uint64_t ShadowSignature() const;

    // What Draw covers seen through `viewProjection` (an orthographic camera), creature by creature in
    // drawing order: the box of each drawn creature's current frame, the hero's with his worn meshes.
    std::vector<ClipBounds> DrawnBoundsEach(const Matrix& viewProjection) const;

    int Count() const { return count_; }
    // The creature in list slot `index`, or null outside 0 .. Count() - 1.
    CAliveObject* At(int index) const;

    // The world queries' view of the list: its slots, and the creature of a slot while it lives.
    int QueryCreatureCount() const override { return count_; }
    CGameObject* LivingCreature(int slot) const override;

    // Seconds between spawn checks, and before the first one of an area or a loaded game.
    static constexpr float kSpawnCheckSeconds = 2.0f;
    static constexpr float kFirstSpawnCheckDelay = 10.0f;

private:
    // Every 2 s: the points without a living creature nearer to the hero than 24 m spawn.
    void CheckSpawns(float dt);
    void Spawn(SpawnPoint& point);
    // A new monster's values grow with the hero's level.
    void ScaleToHero(CAliveObject& monster) const;
    // The list slot of a creature, -1 when it is not in the list.
    int SlotOf(const CAliveObject* creature) const;
    void CloseGap(int slot);

    std::array<std::unique_ptr<CAliveObject>, kMaxCreatures> creatures_;
    int count_ = 0;
    CSpawnList spawnList_;
    float spawnTimer_ = kFirstSpawnCheckDelay;
};

extern CAliveObject* g_Hero;
extern CAliveObjectManager g_AliveObjectManager;
