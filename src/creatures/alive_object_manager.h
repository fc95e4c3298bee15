// CAliveObjectManager: the list of every creature of the loaded area, the hero included, in
// creation order (the NPC list creates the hero first), with their per-frame update and drawing.
// It is the one owner of the creatures: it creates them (Create), deletes them (Remove, ReleaseAll)
// and nothing else keeps a creature alive. One global instance, g_AliveObjectManager.
// The list holds at most kMaxCreatures; Create refuses more and returns null.
//
// g_Hero names the hero (the creature of type GTYPE_ALIVE_HERO); it is set when the hero is loaded
// and cleared when the creatures are released. Code that reads it tests it for null first.
#pragma once

#include "math/vector.h"

#include <array>
#include <cstdint>
#include <memory>

class CAliveObject;

class CAliveObjectManager {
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

    // Every creature but the hero, in list order; a creature whose remove request is set is removed
    // at once and the loop goes on with the one that moved into its place.
    void Update();
    // The hero alone (the session runs it earlier in the frame than the others).
    void UpdateHero();
    // Every creature in list order: z test on, blending off; in the shadow pass z-writing and
    // lighting off, otherwise on.
    void Draw(bool shadowPass);

    int Count() const { return count_; }
    // The creature in list slot `index`, or null outside 0 .. Count() - 1.
    CAliveObject* At(int index) const;

private:
    std::array<std::unique_ptr<CAliveObject>, kMaxCreatures> creatures_;
    int count_ = 0;
};

extern CAliveObject* g_Hero;
extern CAliveObjectManager g_AliveObjectManager;
