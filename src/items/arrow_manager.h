// CArrowManager: the arrows in flight. A bow swing fires one at its hit frame; it flies straight at
// 20 m/s for at most 1.2 s, is stopped by the terrain and static objects, leaves the view and is
// gone, or hits the creatures it reaches with the same hit roll and damage range as a blow. A fixed
// pool of 100; one global instance, g_ArrowManager, updated and drawn by the session.
//
// An arrow remembers its shooter only while the shooter exists: the creature manager calls
// ForgetShooter before it deletes a creature, and the arrow flies on as nobody's.
#pragma once

#include "math/matrix.h"
#include "math/vector.h"
#include "render/mesh_object.h"

#include <array>
#include <cstdint>

class CAliveObject;

struct CArrow {
    int32_t active = 0;
    Matrix worldMatrix;
    int32_t kind = -1;
    CAliveObject* shooter = nullptr;
    Vector3 position;  // the tip
    Vector3 direction; // unit
    float life = 0.0f;
    float damage = 0.0f;
    float rating = 0.0f; // the shooter's attack rating at launch
};

class CArrowManager {
public:
    static constexpr int kPoolSize = 100;
    static constexpr float kSpeed = 20.0f;
    static constexpr float kLifetime = 1.2f;

    // Loads the arrow model of kind 0; without it arrows still fly and hit, unseen.
    void Init();
    void Release();
    // Ends every flight (the area is left); the model stays loaded.
    void Clear() { arrows_ = {}; }
    // Takes the first free record; nothing is fired when all are in flight.
    void Fire(int32_t kind, const Vector3& position, const Vector3& direction, float damage, CAliveObject* shooter);
    void Update();
    void Draw();
    void ForgetShooter(const CAliveObject& shooter);

    int ActiveCount() const;
    const CArrow& At(int index) const { return arrows_[static_cast<size_t>(index)]; }

private:
    void UpdateArrow(CArrow& arrow, float dt);
    // Every creature the arrow reached on its way from `previous` this frame.
    void HitCreatures(CArrow& arrow, const Vector3& previous);

    std::array<CArrow, kPoolSize> arrows_{};
    CMeshObject model_;
    bool modelLoaded_ = false;
};

extern CArrowManager g_ArrowManager;
