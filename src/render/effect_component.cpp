/*
 * Builds the effect attachments of a game object from description blocks, runs them and gives
 * their resources back. The factory picks a class by kind, and Read then fills it or reports
 * failure with a non-zero result. A collision component hands out its mesh frame's model placed
 * for the owner, while a flame component counts game time and spawns particles at the owner's
 * attachment point. Both take the owner's world matrix at the moment of use.
 */
#include "render/effect_component.h"

#include "app/game_timer.h"
#include "app/globals.h"
#include "creatures/game_object.h"
#include "formats/description_file.h"
#include "formats/mesh_file.h"
#include "render/mesh_container.h"
#include "session/game_session.h"
#include "world/flame_system.h"

#include <cmath>
#include <cstring>
#include <string_view>

namespace {

constexpr size_t kFlameLines = 10;

// The colour line of a flame: R in columns 32-34, G in 36-38, B from 40 to the end.
Colour FlameColour(std::string_view line) {
    // A line that ends before the column gives an empty field; without the test, substr would
    // throw for a start beyond the end.
    auto field = [&](size_t start, size_t width) {
        return start < line.size() ? line.substr(start, width) : std::string_view{};
    };
    return {ColourChannel(field(32, 3)), ColourChannel(field(36, 3)), ColourChannel(field(40, std::string_view::npos)),
            1.0f};
}

} // namespace

void CEffectComponent::Release() {
    ReleaseMesh();
    ReleaseTextures();
}

// A mesh that loads but has no triangles also fails, and its reference is still held then, so
// Release is needed after a failure too.
int CCollisionComponent::Read(const EffectBlock& block) {
    if (block.lines.empty()) return 1;
    const std::string path(LabelValue(block.lines[0]));
    if (!LoadMesh(path.c_str(), MESH_KIND_NORMAL_TEXTURED, kMeshSystemMemory) || mesh->FaceCount() == 0) return 1;
    BuildCollisionModels();
    return 0;
}

CollisionModel3D* CCollisionComponent::PlacedModel() {
    if (mesh == nullptr || currentFrame < 0 || currentFrame >= mesh->frameCount) return nullptr;
    CollisionModel3D* model = mesh->frames[static_cast<size_t>(currentFrame)].collision.get();
    if (model == nullptr) return nullptr;
    worldMatrix = owner != nullptr ? owner->worldMatrix : MatrixIdentity();
    const Matrix placed = MatrixScaling(scale.x, scale.y, scale.z) * worldMatrix;
    // Bit for bit: the kept inverse is then exactly the one inverting `placed` would give.
    if (std::memcmp(&placed, &placement_.world, sizeof placed) != 0) placement_ = CollisionTransform(placed);
    // The model belongs to the mesh record, which other objects may share, so the transform is set
    // on every call and holds only until another component places the same model.
    model->setTransform(placement_);
    return model;
}

int CFlameComponent::Read(const EffectBlock& block) {
    if (block.lines.size() < kFlameLines) return 1;
    auto real = [&](size_t line) { return ParseReal(LabelValue(block.lines[line])); };
    particleSize = real(0);
    life = real(1);
    emissionInterval = real(2);
    riseSpeed = real(3);
    growthRate = real(4);
    baseColour = FlameColour(block.lines[5]);
    colourShift = ParseDecimal(LabelValue(block.lines[6]));
    baseLightRange = real(7);
    lightFactors[0] = real(8);
    lightFactors[1] = real(9);
    for (float v : {particleSize, life, emissionInterval, riseSpeed, growthRate, baseLightRange, lightFactors[0],
                    lightFactors[1]})
        if (!std::isfinite(v)) return 1;
    SetLit(true);
    return 0;
}

void CFlameComponent::Update() {
    if (owner == nullptr || owner->mesh == nullptr) return;
    const Vector3* point = owner->mesh->TrackPoint(kMeshTrackAttachment, owner->currentFrame);
    if (point == nullptr) return;
    const Vector3 emitter = TransformCoord(*point, owner->worldMatrix);
    emissionTimer += g_GameTimer.GameStep();
    if (emissionTimer < emissionInterval || colour == Colour{}) return;
    // Restarted before the sight test, so a hidden flame waits a whole interval again. An unlit
    // flame returns earlier and keeps its time, so it can emit in the first update after being
    // lit.
    emissionTimer = 0.0f;
    // Out of sight: beyond the ground the camera sees, by half the light's reach and 5 m more.
    const CCamera& camera = g_GameSession.MainCamera();
    // With a light range of 10 and a ground distance of 40, an emitter 52 m from the centre gives
    // 47 and is skipped, as 45 <= 47; one at 49 m gives 44 and emits.
    const float beyond = Distance(emitter, camera.CentreGroundPoint()) - lightRange * 0.5f;
    if (camera.GroundPointDistance() + 5.0f <= beyond) return;
    g_FlameSystem.SpawnFlame(emitter, {}, particleSize, life, riseSpeed, growthRate, colour, colourShift, 0.0f,
                             nullptr);
}

void CFlameComponent::SetLit(bool lit) {
    colour = lit ? baseColour : Colour{};
    lightRange = lit ? baseLightRange : 0.0f;
}

int CKeptEffectComponent::Read(const EffectBlock& block) {
    lines = block.lines;
    return 0;
}

std::unique_ptr<CEffectComponent> CreateEffectComponent(int32_t kind, CGameObject* owner) {
    switch (kind) {
    case GEFFECT_COLLISION_MODEL:
    case GEFFECT_COLLISION_MODEL_2:
        return std::make_unique<CCollisionComponent>(kind, owner);
    case GEFFECT_SIMPLE_FLAME:
        return std::make_unique<CFlameComponent>(kind, owner);
    default:
        if (EffectSlot(kind) == 0) return nullptr;
        return std::make_unique<CKeptEffectComponent>(kind, owner);
    }
}

void ReleaseEffectComponents(CGameObject& object) {
    for (CEffectComponent*& component : object.effects) {
        if (component == nullptr) continue;
        // Release gives back the counted mesh reference and the textures, and needs the component
        // alive, so it comes before the delete.
        component->Release();
        delete component;
        component = nullptr;
    }
}
