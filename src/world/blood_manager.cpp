/*
 * Runs a fixed pool of blood drops whose geometry is built on the CPU. Spawning fills a free slot;
 * each update ages and moves the drop, then writes its own copy of the shared mesh in world space,
 * laid over the ground once it has landed. Drawing only submits those vertices with the mesh's
 * shared indices, so a drop needs one update before it can appear. Textures and mesh are loaded
 * once and shared by the drops.
 */
#include "world/blood_manager.h"

#include "app/game_timer.h"
#include "app/globals.h"
#include "math/game_random.h"
#include "platform/gfx/device.h"
#include "render/d3d_render.h"
#include "render/mesh_container.h"
#include "session/game_session.h"
#include "world/landscape.h"
#include "world/pool_slots.h"
#include "world/terrain_light.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kDropMesh[] = "Data/Effects/Bloods/Main.msh";
constexpr float kStartScale = 0.15f;
constexpr float kRaise = 0.5f;
constexpr float kLandingHeight = 0.2f;
constexpr float kLyingHeight = 0.1f;
constexpr float kGravity = 10.0f;
constexpr float kMinimumSun = 0.25f;
constexpr int kFloatsPerVertex = 5;

// Maps two random numbers to a level direction, x from b and z from a, each -100..100 before
// normalising. When both come out as 0, as with a = b = 100, there is no direction to normalise
// and +z is used.
Vector3 DirectionFrom(int a, int b) {
    const Vector3 direction{static_cast<float>(b % 201 - 100), 0.0f, static_cast<float>(a % 201 - 100)};
    return Length(direction) > 0.0f ? Normalise(direction) : Vector3{0, 0, 1};
}

} // namespace

void CBloodManager::Init() {
    // Gives back what an earlier Init loaded, so calling it again leaks nothing.
    Release();
    for (int i = 0; i < kTextureCount; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "Data/Effects/Bloods/Main%02d.dds", i + 1);
        textures_[static_cast<size_t>(i)] = g_Render.LoadTexture(name, 1);
    }
    mesh_ = g_MeshContainer.Load(kDropMesh, MESH_KIND_TEXTURED, kMeshSystemMemory);
}

void CBloodManager::Release() {
    Clear();
    for (int& texture : textures_) {
        if (texture >= 0) g_Render.ReleaseTexture(texture);
        texture = -1;
    }
    if (mesh_ != nullptr) g_MeshContainer.Release(mesh_);
    mesh_ = nullptr;
}

void CBloodManager::Clear() {
    for (Drop& drop : drops_)
        drop = Drop{};
}

void CBloodManager::SpawnBlood(const Vector3& position, const Colour& colour) {
    Drop* slot = FreeSlot(drops_);
    if (slot == nullptr) return;
    Drop& drop = *slot;
    // Clears landed, drawn and the vertices that the slot's last user may have left.
    drop = Drop{};
    drop.texture = textures_[static_cast<size_t>(GameRand() % kTextureCount)];
    drop.active = 1;
    drop.position = {position.x, position.y + kRaise, position.z};
    // The numbers go into named variables one after another, which fixes the order in which they
    // are drawn; as function arguments their order would be unspecified.
    const int a = GameRand(), b = GameRand();
    drop.lookAt = drop.position + DirectionFrom(a, b) * 100.0f;
    // The upward part is 100..200 against at most 100 on each level axis, so a drop leaves at 35
    // degrees or steeper. Its speed is 2 to 4: s = 100 gives 3.
    const int s = GameRand(), c = GameRand(), d = GameRand(), e = GameRand();
    const Vector3 throwDirection = Normalise(Vector3{
        static_cast<float>(e % 201 - 100), static_cast<float>(d % 101 + 100), static_cast<float>(c % 201 - 100)});
    drop.velocity = throwDirection * (static_cast<float>(s % 201) / 100.0f + 2.0f);
    drop.scale = kStartScale;
    drop.life = drop.initialLife = static_cast<float>(GameRand() % 101) / 10.0f + 10.0f;
    drop.colour = colour;
    drop.material = {};
    drop.material.emissive = colour;
}

void CBloodManager::Update() {
    const float dt = g_GameTimer.GameStep();
    for (Drop& drop : drops_)
        if (drop.active != 0) UpdateDrop(drop, dt);
}

void CBloodManager::UpdateDrop(Drop& drop, float dt) {
    drop.life = std::max(0.0f, drop.life - dt);
    if (drop.life <= 0.0f) {
        drop = Drop{};
        return;
    }
    if (drop.landed == 0) {
        // Dividing by 1 + 2dt slows the level motion without ever turning it round, however long
        // the step; at dt = 0.05 the speed is divided by 1.1.
        drop.velocity.x /= 2.0f * dt + 1.0f;
        drop.velocity.z /= 2.0f * dt + 1.0f;
        drop.velocity.y -= kGravity * dt;
        // The drop travels at twice its stored velocity, so a velocity of 3 covers 6 units per
        // second.
        drop.position = drop.position + drop.velocity * (dt * 2.0f);
    }
    const float ground = g_Landscape.GetHeight(drop.position);
    // A drop that a long step carried below the ground has a negative height here and lands too.
    if (drop.landed == 0 && drop.position.y - ground < kLandingHeight) {
        drop.position.y = ground + kLyingHeight;
        drop.landed = 1;
    }
    // Swelling lasts for the first quarter of the life and slows steadily to nothing. With an
    // initial life of 12 it ends at 9 left; the rate starts at 3 / 9 * 2 = 0.67 per second and
    // adds about 1.0 to the scale in all.
    const float swellUntil = 0.75f * drop.initialLife;
    if (drop.life > swellUntil) drop.scale += (drop.life - swellUntil) / swellUntil * dt * 2.0f;

    const CCamera* camera = g_GameSession.ActiveCamera();
    // Ends the drop for good instead of hiding it. The mesh tests also guard the reading of the
    // first frame further down.
    if (camera == nullptr || camera->SphereVisible(drop.position, drop.scale) == 0 || mesh_ == nullptr ||
        mesh_->frames.empty()) {
        drop = Drop{};
        return;
    }
    // Without point lights near it, a drop glows with the sun alone.
    const float light = std::max(kTerrainLightSunIntensity, kMinimumSun);
    drop.material.emissive = {drop.colour.r * light, drop.colour.g * light, drop.colour.b * light, drop.colour.a};
    // Holds 0.5 until a quarter of the life is left, then falls to 0: with an initial life of 12,
    // 3 left gives 0.5 and 1.5 left gives 0.25.
    drop.material.diffuse.a = std::min(0.5f, 2.0f * drop.life / drop.initialLife);
    drop.drawn = 1;

    Matrix world;
    // The inverse of a view matrix places the mesh at the drop, facing lookAt. If it cannot be
    // inverted, the drop is only moved into place, without a turn.
    if (!MatrixInverse(MatrixLookAtLH(drop.position, drop.lookAt, {0, 1, 0}), world))
        world = MatrixTranslation(drop.position.x, drop.position.y, drop.position.z);
    const std::vector<uint8_t>& source = mesh_->frames.front().vertices;
    const size_t count = source.size() / MeshKindStride(MESH_KIND_TEXTURED);
    drop.vertices.resize(count * kFloatsPerVertex);
    for (size_t i = 0; i < count; ++i) {
        // Reading steps by five floats while the count comes from the kind's stride, so the two
        // sizes have to agree.
        float vertex[kFloatsPerVertex];
        std::memcpy(vertex, source.data() + i * sizeof(vertex), sizeof(vertex));
        Vector3 point = TransformCoord(Vector3{vertex[0], vertex[1], vertex[2]} * drop.scale, world);
        // Each vertex takes the height of the ground beneath it, so a lying drop bends with the
        // slope. It is redone every update because the scale may still grow.
        if (drop.landed != 0) point.y = g_Landscape.GetHeight(point) + kLyingHeight;
        float* target = drop.vertices.data() + i * kFloatsPerVertex;
        target[0] = point.x;
        target[1] = point.y;
        target[2] = point.z;
        target[3] = vertex[3];
        target[4] = vertex[4];
    }
}

void CBloodManager::Draw() {
    gfx::Device* device = g_Render.GetDevice();
    if (device == nullptr || mesh_ == nullptr || mesh_->indices.empty()) return;
    g_Render.SetZEnable(1);
    // Drops are tested against the scene's depth but write none, so overlapping ones do not cut
    // each other off.
    g_Render.SetZWrite(0);
    g_Render.SetLighting(1);
    g_Render.SetFogEnable(0);
    device->SetFVF(MeshKindFormat(MESH_KIND_TEXTURED));
    // The vertices are already in world space; any other matrix would move them twice.
    device->SetTransform(gfx::TS_WORLD, MatrixIdentity());
    const auto vertexCount = static_cast<uint32_t>(mesh_->vertexCount);
    const auto triangles = static_cast<uint32_t>(mesh_->indices.size() / 3);
    for (const Drop& drop : drops_) {
        // Skips a drop spawned since the last update, which has no vertices yet.
        if (drop.active == 0 || drop.drawn == 0 || drop.vertices.empty()) continue;
        g_Render.SetTextureById(drop.texture, 1);
        device->SetMaterial(drop.material);
        device->DrawIndexedPrimitiveUP(gfx::PT_TRIANGLELIST, 0, vertexCount, triangles, mesh_->indices.data(),
                                       gfx::INDEX16, drop.vertices.data(), MeshKindStride(MESH_KIND_TEXTURED));
    }
    g_Render.SetZWrite(1);
}

int CBloodManager::ActiveCount() const {
    return ActiveSlots(drops_);
}
