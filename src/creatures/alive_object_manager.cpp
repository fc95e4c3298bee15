/*
 * Keeps the creatures in a packed array: slots 0 to count_ - 1 are filled and the rest are null,
 * and the loops below rely on that. Create appends at the end, while Remove and Detach look up the
 * slot, drop outside references through ForgetCreature and let CloseGap shift the rest down, so
 * the order is kept but slot numbers and not pointers change. g_Hero points into the same array
 * without owning, so it has to be cleared or moved whenever its creature leaves. Drawing, shadow
 * signature and bounds walk the same slots.
 */
#include "creatures/alive_object_manager.h"
#include "creatures/hero_sounds.h"

#include "app/game_timer.h"
#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/creature_hooks.h"
#include "creatures/creature_lifetime.h"
#include "creatures/hero_in_world.h"
#include "creatures/hero_statistics.h"
#include "math/fnv_hash.h"
#include "platform/gfx/device.h"
#include "render/d3d_render.h"
#include "render/mesh_container.h"
#include "world/landscape.h"

#include <algorithm>

CAliveObject* g_Hero = nullptr;
HeroStatistics g_HeroStatistics;

CAliveObjectManager::CAliveObjectManager() = default;
CAliveObjectManager::~CAliveObjectManager() = default;

// The old creatures go first; only then are the statistics reset and the starting money given, so
// nothing done during the release carries over into the new values.
int CAliveObjectManager::Init() {
    ReleaseAll();
    g_Landscape.SetCreatureQuerySource(this);
    g_Landscape.SetHero(&g_HeroInWorld);
    g_HeroStatistics = {};
    g_HeroStatistics.money = kStartingMoney;
    LoadHeroSounds();
    return 1;
}

void CAliveObjectManager::ReleaseAll() {
    // A pass of its own: ForgetCreature runs for all creatures while the whole list still exists.
    // In one loop with the deletion it would run with null slots below count_.
    for (int i = 0; i < count_; ++i)
        ForgetCreature(*creatures_[static_cast<size_t>(i)]);
    for (int i = 0; i < count_; ++i) {
        creatures_[static_cast<size_t>(i)]->Release();
        creatures_[static_cast<size_t>(i)].reset();
    }
    count_ = 0;
    g_Hero = nullptr;
    spawnList_.Clear();
    spawnTimer_ = kFirstSpawnCheckDelay;
}

CAliveObject* CAliveObjectManager::Create(const char* model, const Vector3& position, const Vector3& lookAt,
                                          int32_t playerControlled, int32_t seed) {
    // Tested before anything is loaded, so a refused creature has no side effects such as a new
    // g_Hero.
    if (count_ >= kMaxCreatures) return nullptr;
    auto creature = std::make_unique<CAliveObject>();
    creature->Load(model, seed);
    creature->Place(position, lookAt, playerControlled);
    // Read back from the creature after Place, so it holds the position the creature really got,
    // even if that differs from the argument.
    creature->startPosition = creature->position;
    // The creature joins the list only now, so during Load and Place it is not counted and SlotOf
    // does not find it.
    creatures_[static_cast<size_t>(count_)] = std::move(creature);
    return creatures_[static_cast<size_t>(count_++)].get();
}

// Compares addresses without reading through the pointer. Null gives -1, since slots below count_
// are never null.
int CAliveObjectManager::SlotOf(const CAliveObject* creature) const {
    for (int i = 0; i < count_; ++i)
        if (creatures_[static_cast<size_t>(i)].get() == creature) return i;
    return -1;
}

// With A B C D and slot 1, C moves to 1 and D to 2, count_ becomes 3 and slot 3 is emptied. Moving
// C in deletes a B still held there; for the last slot the loop does nothing and the reset deletes
// it.
void CAliveObjectManager::CloseGap(int slot) {
    for (int j = slot; j + 1 < count_; ++j)
        creatures_[static_cast<size_t>(j)] = std::move(creatures_[static_cast<size_t>(j + 1)]);
    creatures_[static_cast<size_t>(--count_)].reset();
}

void CAliveObjectManager::Remove(CAliveObject* creature) {
    const int slot = SlotOf(creature);
    if (slot == -1) return;
    // Runs while the creature is still whole and in its slot; Release and the deletion in CloseGap
    // come after.
    ForgetCreature(*creature);
    if (creature == g_Hero) g_Hero = nullptr;
    creature->Release();
    CloseGap(slot);
}

std::unique_ptr<CAliveObject> CAliveObjectManager::Detach(CAliveObject* creature) {
    const int slot = SlotOf(creature);
    if (slot == -1) return nullptr;
    ForgetCreature(*creature);
    if (creature == g_Hero) g_Hero = nullptr;
    // The ownership has to leave the slot before CloseGap, which would otherwise delete the
    // creature.
    std::unique_ptr<CAliveObject> detached = std::move(creatures_[static_cast<size_t>(slot)]);
    CloseGap(slot);
    return detached;
}

void CAliveObjectManager::ReplaceHero(std::unique_ptr<CAliveObject> kept) {
    if (kept == nullptr) return;
    if (count_ == 0) {
        // No NPC list hero to stand in for: the kept hero stays where he is.
        creatures_[0] = std::move(kept);
        count_ = 1;
        g_Hero = creatures_[0].get();
        return;
    }
    CAliveObject& placeholder = *creatures_[0];
    // Copied by value, because the placeholder is deleted when the kept hero is moved into slot 0.
    const Vector3 position = placeholder.position, start = placeholder.startPosition;
    const Vector3 rotation = placeholder.rotation;
    const Vector3 facing = position + placeholder.Forward() * 100.0f;
    // The kept hero takes the placeholder's NPC table entry before everything else forgets it.
    g_Landscape.ReplaceNpc(&placeholder, kept.get());
    ForgetCreature(placeholder);
    placeholder.Release();
    creatures_[0] = std::move(kept);
    CAliveObject& hero = *creatures_[0];
    g_Hero = &hero;
    // The kept footprint belongs to the map of the area before: drop it unclaimed.
    hero.occupancy = {};
    hero.PlaceAt(position, facing);
    hero.startPosition = start;
    // Set after PlaceAt so that the placeholder's exact rotation wins; the world matrix is then
    // rebuilt from it.
    hero.rotation = rotation;
    hero.UpdateWorldMatrix();
    StandOnGround(hero);
}

CAliveObject* CAliveObjectManager::FindNearest(const Vector3& point, int32_t typeMask, const CAliveObject* after,
                                               float limit) const {
    // A creature that is not in the list gives -1 + 1 = 0, so the search then covers the whole
    // list, as it does for null.
    const int first = after != nullptr ? SlotOf(after) + 1 : 0;
    CAliveObject* nearest = nullptr;
    float best = limit;
    for (int i = std::max(first, 0); i < count_; ++i) {
        CAliveObject* c = creatures_[static_cast<size_t>(i)].get();
        if (c->IsDead() || (c->objectType & typeMask) == 0) continue;
        const float d = Distance(c->position, point);
        // Strictly nearer: at equal distance the earlier slot wins, and a creature exactly at the
        // limit is not found.
        if (d < best) {
            best = d;
            nearest = c;
        }
    }
    return nearest;
}

uint64_t CAliveObjectManager::ShadowSignature() const {
    FnvHash hash;
    const auto mixMesh = [&hash](const CMeshObject& object) {
        // The mesh enters by its address and not its contents, so signatures compare only within
        // one run of the program.
        hash.MixBytes(&object.mesh, sizeof object.mesh);
        hash.MixBytes(&object.worldMatrix, sizeof object.worldMatrix);
        hash.MixBytes(&object.scale, sizeof object.scale);
        hash.MixBytes(&object.currentFrame, sizeof object.currentFrame);
    };
    for (int i = 0; i < count_; ++i) {
        const CAliveObject& c = *creatures_[static_cast<size_t>(i)];
        if (c.visible == 0 || c.mesh == nullptr) continue;
        mixMesh(c);
        if (c.IsHero()) ForEachWornMesh(c, mixMesh);
    }
    return hash.Value();
}

namespace {

bool Drawn(const CAliveObject& creature) {
    return creature.visible != 0 && creature.mesh != nullptr;
}

// What Draw draws of one creature (the hero with what he wears), through `viewProjection`.
ClipBounds CreatureBounds(const CAliveObject& creature, const Matrix& viewProjection) {
    ClipBounds bounds;
    const auto addMesh = [&](const CMeshObject& object) { object.AddDrawnBounds(viewProjection, bounds); };
    addMesh(creature);
    if (creature.IsHero()) ForEachWornMesh(creature, addMesh);
    return bounds;
}

} // namespace

std::vector<ClipBounds> CAliveObjectManager::DrawnBoundsEach(const Matrix& viewProjection) const {
    std::vector<ClipBounds> each;
    for (int i = 0; i < count_; ++i) {
        const CAliveObject& c = *creatures_[static_cast<size_t>(i)];
        // Creatures that are not drawn leave no entry, so an index here is not a list slot.
        if (Drawn(c)) each.push_back(CreatureBounds(c, viewProjection));
    }
    return each;
}

CAliveObject* CAliveObjectManager::At(int index) const {
    return index >= 0 && index < count_ ? creatures_[static_cast<size_t>(index)].get() : nullptr;
}

CGameObject* CAliveObjectManager::LivingCreature(int slot) const {
    CAliveObject* creature = At(slot);
    return creature != nullptr && creature->IsAlive() ? creature : nullptr;
}

void CAliveObjectManager::Update() {
    for (int i = 0; i < count_;) {
        CAliveObject* creature = creatures_[static_cast<size_t>(i)].get();
        if (creature == g_Hero) {
            ++i;
            continue;
        }
        creature->Update();
        if (creature->removeRequest != 0)
            Remove(creature);
        else
            ++i;
    }
    // Runs after the loop, so a creature spawned here gets its first update in the next call.
    CheckSpawns(g_GameTimer.GameStep());
}

void CAliveObjectManager::UpdateHero() {
    if (g_Hero != nullptr) g_Hero->Update();
}

void CAliveObjectManager::Draw(bool shadowPass, const Matrix* within) {
    gfx::Device* device = g_Render.GetDevice();
    if (device == nullptr || count_ == 0) return;
    // Through the render's state cache, so the passes after this one see the states as they are.
    g_Render.SetZEnable(1);
    g_Render.SetAlphaBlend(0);
    g_Render.SetZWrite(shadowPass ? 0 : 1);
    g_Render.SetLighting(shadowPass ? 0 : 1);
    for (int i = 0; i < count_; ++i) {
        CAliveObject& c = *creatures_[static_cast<size_t>(i)];
        // Drawn is asked before the bounds, so these are computed only for a visible creature with
        // a mesh.
        if (within != nullptr && Drawn(c) && !CreatureBounds(c, *within).Meets(ClipBounds::Whole())) continue;
        c.Draw(shadowPass);
    }
    // The same closing states follow both passes: lighting off, z-writing on, blending off.
    g_Render.SetLighting(0);
    g_Render.SetZWrite(1);
    g_Render.SetAlphaBlend(0);
}
