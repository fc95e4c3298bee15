#include "items/arrow_manager.h"

#include "app/game_timer.h"
#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "creatures/combat_rules.h"
#include "creatures/creature_hits.h"
#include "platform/gfx/device.h"
#include "render/d3d_render.h"
#include "session/game_session.h"
#include "world/landscape.h"
#include "world/pool_slots.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char kArrowMesh[] = "Data/Items/Weapon/Arrows/01/Main.msh";
constexpr char kArrowTexture[] = "Data/Items/Weapon/Arrows/01/Main.bmp";
constexpr uint32_t kMeshOptions = 544;
constexpr float kViewRadius = 1.0f;
constexpr float kTestLength = 2.0f;
constexpr float kCreatureReachShare = 0.3333f;
constexpr float kSearchLimit = 100000.0f;

// Placed at `position`, its z axis along `direction`, up as near +y as the direction allows.
Matrix ArrowMatrix(const Vector3& position, const Vector3& direction) {
    const Vector3 up = std::fabs(direction.y) > 0.999f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
    Matrix view = MatrixLookAtLH(position, position + direction * 10.0f, up);
    Matrix world;
    if (!MatrixInverse(view, world)) world = MatrixTranslation(position.x, position.y, position.z);
    return world;
}

// How near the arrow came to a creature's upright axis on this frame's stretch of its flight. A
// slow frame moves an arrow a metre or more, far beyond a creature's reach share, so testing only
// the end point would let arrows fly through creatures whenever the frame rate drops.
float HorizontalDistanceToSegment(const Vector3& point, const Vector3& from, const Vector3& to) {
    const float dx = to.x - from.x, dz = to.z - from.z;
    const float lengthSquared = dx * dx + dz * dz;
    float t = 0.0f;
    if (lengthSquared > 0.0f)
        t = std::clamp(((point.x - from.x) * dx + (point.z - from.z) * dz) / lengthSquared, 0.0f, 1.0f);
    const float nearestX = from.x + t * dx, nearestZ = from.z + t * dz;
    return std::hypot(point.x - nearestX, point.z - nearestZ);
}

} // namespace

void CArrowManager::Init() {
    Release();
    modelLoaded_ = model_.LoadMesh(kArrowMesh, 0, kMeshOptions);
    if (!modelLoaded_) return;
    model_.LoadTexture(0, kArrowTexture, 1);
    model_.material.specular = {1, 1, 1, 1};
    model_.material.power = 10.0f;
}

void CArrowManager::Release() {
    if (modelLoaded_) {
        model_.ReleaseTextures();
        model_.ReleaseMesh();
    }
    modelLoaded_ = false;
    arrows_ = {};
}

void CArrowManager::Fire(int32_t kind, const Vector3& position, const Vector3& direction, float damage,
                         CAliveObject* shooter) {
    CArrow* slot = FreeSlot(arrows_);
    if (slot == nullptr) return;
    CArrow& arrow = *slot;
    arrow.active = 1;
    arrow.kind = kind;
    arrow.shooter = shooter;
    arrow.position = position;
    arrow.direction = Length(direction) > 0.0f ? Normalise(direction) : Vector3{0, 0, 1};
    arrow.life = kLifetime;
    arrow.damage = damage;
    arrow.rating = shooter != nullptr ? shooter->attackRating : 0.0f;
    arrow.worldMatrix = ArrowMatrix(arrow.position, arrow.direction);
}

void CArrowManager::Update() {
    const float dt = g_GameTimer.GameStep();
    for (CArrow& arrow : arrows_)
        if (arrow.active != 0) UpdateArrow(arrow, dt);
}

void CArrowManager::UpdateArrow(CArrow& arrow, float dt) {
    arrow.life -= dt;
    if (arrow.life <= 0.0f) {
        arrow.active = 0;
        return;
    }
    const Vector3 previous = arrow.position;
    arrow.position = arrow.position + arrow.direction * (kSpeed * dt);
    const CCamera* camera = g_GameSession.ActiveCamera();
    if (camera != nullptr && camera->SphereVisible(arrow.position, kViewRadius) == 0) {
        arrow.active = 0;
        return;
    }
    arrow.worldMatrix = ArrowMatrix(arrow.position, arrow.direction);
    Vector3 hit;
    const Vector3 tail = arrow.position - arrow.direction * kTestLength;
    if (g_Landscape.RayQuery(tail, arrow.position, kTestLength, hit) != 0) {
        arrow.active = 0;
        return;
    }
    HitCreatures(arrow, previous);
}

void CArrowManager::HitCreatures(CArrow& arrow, const Vector3& previous) {
    CAliveObject* shooter = arrow.shooter;
    const bool fromHero = shooter != nullptr && shooter->IsHero();
    const CAliveObject* after = nullptr;
    // Every creature standing at the point the arrow reached is tested, so one arrow may hit several.
    while (CAliveObject* candidate =
               g_AliveObjectManager.FindNearest(arrow.position, GTYPE_MASK_ARROW_TARGETS, after, kSearchLimit)) {
        after = candidate;
        if (candidate == shooter) continue;
        // Monsters' arrows hit only the hero.
        if (!fromHero && !candidate->IsHero()) continue;
        if (HorizontalDistanceToSegment(candidate->position, previous, arrow.position) >=
            kCreatureReachShare * candidate->creatureRadius)
            continue;
        if (!RollArrowHit(arrow.rating, candidate->defenceRating)) continue;
        ApplyHit(shooter, *candidate, RollDamage(arrow.damage), HitKind::Arrow, arrow.damage);
        arrow.active = 0;
    }
}

void CArrowManager::Draw() {
    gfx::Device* device = g_Render.GetDevice();
    if (!modelLoaded_ || device == nullptr) return;
    for (const CArrow& arrow : arrows_) {
        if (arrow.active == 0 || arrow.kind != 0) continue;
        model_.worldMatrix = arrow.worldMatrix;
        device->SetMaterial(model_.material);
        g_Render.SetTextureById(model_.textureCount > 0 ? model_.textureIds[0] : -1, 0);
        model_.DrawFixed();
    }
}

void CArrowManager::ForgetShooter(const CAliveObject& shooter) {
    for (CArrow& arrow : arrows_)
        if (arrow.shooter == &shooter) arrow.shooter = nullptr;
}

int CArrowManager::ActiveCount() const {
    return ActiveSlots(arrows_);
}
