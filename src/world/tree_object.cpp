#include "world/tree_object.h"

#include "app/globals.h"
#include "math/game_random.h"
#include "platform/gfx/device.h"
#include "render/d3d_render.h"
#include "render/mesh_container.h"

#include <cstring>
#include <vector>

namespace {
constexpr int kTrunkVariants = 4;
constexpr float kVariantWidth = 0.25f;
constexpr size_t kUvOffset = 24; // after position and normal in the kind-0 layout
} // namespace

CTreeObject::CTreeObject() = default;

CTreeObject::~CTreeObject() {
    Release();
}

void CTreeObject::Load(const char* path) {
    CStaticObject::Load(path);
    LoadTrunk();
}

void CTreeObject::LoadTrunk() {
    if (mesh == nullptr || mesh->frameCount == 0) return;
    trunkVariant = GameRand() % kTrunkVariants;
    const float k = static_cast<float>(trunkVariant) * kVariantWidth;
    std::vector<uint8_t> vertices = mesh->frames[0].vertices;
    for (size_t v = 0; v + kTrunkVertexBytes <= vertices.size(); v += kTrunkVertexBytes) {
        float uv[2];
        std::memcpy(uv, vertices.data() + v + kUvOffset, sizeof uv);
        uv[0] = uv[0] * kVariantWidth + k;
        uv[1] *= kVariantWidth;
        std::memcpy(vertices.data() + v + kUvOffset, uv, sizeof uv);
    }
    gfx::Device* device = g_Render.GetDevice();
    if (device == nullptr || vertices.empty()) return;
    trunkBuffer = device->CreateVertexBuffer(static_cast<uint32_t>(vertices.size()), 0, kTrunkVertexFormat);
    if (trunkBuffer && !gfx::FillBuffer(trunkBuffer.get(), vertices.data(), vertices.size(), gfx::LOCK_NONE))
        trunkBuffer.reset();
}

void CTreeObject::Release() {
    trunkBuffer.reset();
    leavesBuffer.reset();
    CStaticObject::Release();
}

void CTreeObject::AddShadowBounds(const Matrix& viewProjection, ClipBounds& bounds) const {
    // The trunk buffer holds the first frame's positions, placed by the world matrix alone.
    if (!HasMesh() || !trunkBuffer || mesh->frameCount == 0) return;
    bounds.AddBox(mesh->frames[0].boxMin, mesh->frames[0].boxMax, worldMatrix * viewProjection);
}

void CTreeObject::DrawTrunk(const CCamera* shadowView) {
    gfx::Device* device = g_Render.GetDevice();
    if (!DrawnIn(shadowView) || !trunkBuffer || device == nullptr || !mesh->EnsureDeviceBuffers(device)) return;
    if (shadowView == nullptr) {
        g_Render.SetTextureById(textureIds[0], 0);
        g_Render.SetMaterial(material, 0);
    }
    device->SetTransform(gfx::TS_WORLD, worldMatrix);
    device->SetFVF(kTrunkVertexFormat);
    device->SetStreamSource(trunkBuffer.get(), 0, kTrunkVertexBytes);
    device->SetIndices(mesh->indexBuffer.get());
    device->DrawIndexedPrimitive(gfx::PT_TRIANGLELIST, 0, 0, mesh->vertexCount, 0,
                                 static_cast<uint32_t>(mesh->FaceCount()));
    g_Render.AddPrimitives(mesh->FaceCount());
}
