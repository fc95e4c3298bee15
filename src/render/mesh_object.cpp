/*
 * Gives a game object its own view of a shared mesh: placement, scale, material, textures and
 * current frame live here, while vertices and indices stay in the mesh record. A mesh is loaded
 * first; the draw calls then bind the buffers of the current frame and send the triangles, either
 * with the fixed transform or through the effect. Without a mesh, or with a frame out of range,
 * drawing does nothing.
 */
#include "render/mesh_object.h"

#include "app/globals.h"
#include "formats/text.h"
#include "platform/gfx/device.h"
#include "render/d3d_render.h"
#include "render/mesh_container.h"

#include <cstring>

namespace {

constexpr size_t kColourOffset = 12; // after the position in the kind-1 layout

} // namespace

CMeshObject::CMeshObject() : worldMatrix(MatrixIdentity()) {
    for (int& id : textureIds)
        id = kNoTexture;
}

// The previous mesh pointer is overwritten without a release, so an object that already holds a
// mesh goes through ReloadMesh. Size, centre and radius are copied so that SetScale can change
// them without touching the shared record.
bool CMeshObject::LoadMesh(const char* fileName, int kind, uint32_t options) {
    mesh = g_MeshContainer.Load(fileName, kind, options);
    if (mesh == nullptr) return false;
    size = mesh->size;
    sphereCentre = mesh->sphereCentre;
    radius = mesh->radius;
    material = {};
    material.diffuse = {1, 1, 1, 1};
    material.ambient = {1, 1, 1, 1};
    return true;
}

bool CMeshObject::ReloadMesh(const char* fileName, int kind, uint32_t options) {
    // Released first, so if this was the last reference the record is destroyed and even the same
    // file is read again.
    ReleaseMesh();
    return LoadMesh(fileName, kind, options);
}

int CMeshObject::LoadTexture(int slot, const char* fileName, int mipLevels) {
    if (fileName == nullptr || fileName[0] == '\0' || slot < 0 || slot >= kMeshObjectTextures) return kNoTexture;
    const int id = g_Render.LoadTexture(fileName, mipLevels, 1, 0);
    BoundedCopy(textureNames[slot], fileName);
    textureIds[slot] = id;
    // The count is the highest slot used plus one. Filling slot 1 first gives 2, and slot 0 keeps
    // kNoTexture, which ReleaseTextures skips.
    if (slot >= textureCount) textureCount = slot + 1;
    return id;
}

void CMeshObject::ReleaseMesh() {
    g_MeshContainer.Release(mesh);
    mesh = nullptr;
}

void CMeshObject::ReleaseTextures() {
    for (int i = 0; i < textureCount; ++i) {
        if (textureIds[i] != kNoTexture) g_Render.ReleaseTexture(textureIds[i]);
        textureIds[i] = kNoTexture;
    }
    textureCount = 0;
}

void CMeshObject::SetScale(const Vector3& factors) {
    scale = factors;
    size = {size.x * factors.x, size.y * factors.y, size.z * factors.z};
    sphereCentre = {sphereCentre.x * factors.x, sphereCentre.y * factors.y, sphereCentre.z * factors.z};
    // A sphere has one radius, so it takes the mean of the factors: 1, 2 and 3 double it.
    radius *= (factors.x + factors.y + factors.z) / 3.0f;
}

// All frames share one index list, and each brings its own vertices. Frames that already have a
// model, perhaps built through another object with the same record, are left alone.
void CMeshObject::BuildCollisionModels() {
    if (mesh == nullptr || mesh->frameCount == 0) return;
    for (int f = 0; f < mesh->frameCount; ++f)
        g_MeshContainer.BuildCollision(mesh, f, mesh->FaceCount() * 3, mesh->indices.data(),
                                       mesh->frames[static_cast<size_t>(f)].vertices.data());
}

// All tests come before the first device call, so a false result leaves the device state
// unchanged. EnsureDeviceBuffers also refuses a null device, which is why `device` is used below
// without a test.
bool CMeshObject::BindCurrentFrame() {
    gfx::Device* device = g_Render.GetDevice();
    if (mesh == nullptr || mesh->frameCount == 0 || currentFrame < 0 || currentFrame >= mesh->frameCount ||
        !mesh->EnsureDeviceBuffers(device))
        return false;
    g_Render.SetMaterial(material, 0);
    device->SetFVF(MeshKindFormat(mesh->kind));
    device->SetStreamSource(mesh->frames[static_cast<size_t>(currentFrame)].buffer.get(), 0, mesh->Stride());
    device->SetIndices(mesh->indexBuffer.get());
    return true;
}

void CMeshObject::DrawFixed() {
    if (!BindCurrentFrame()) return;
    gfx::Device* device = g_Render.GetDevice();
    // Scale stands on the left and so acts first, in the mesh's own axes, before the object is
    // turned and moved. AddDrawnBounds uses the same order so that its box matches the drawing.
    device->SetTransform(gfx::TS_WORLD, MatrixScaling(scale.x, scale.y, scale.z) * worldMatrix);
    device->DrawIndexedPrimitive(gfx::PT_TRIANGLELIST, 0, 0, mesh->vertexCount, 0,
                                 static_cast<uint32_t>(mesh->FaceCount()));
    g_Render.AddPrimitives(mesh->FaceCount());
}

void CMeshObject::AddDrawnBounds(const Matrix& viewProjection, ClipBounds& bounds) const {
    if (mesh == nullptr || currentFrame < 0 || currentFrame >= mesh->frameCount) return;
    const MeshFrame& frame = mesh->frames[static_cast<size_t>(currentFrame)];
    bounds.AddBox(frame.boxMin, frame.boxMax, MatrixScaling(scale.x, scale.y, scale.z) * worldMatrix * viewProjection);
}

void CMeshObject::DrawEffect() {
    gfx::Effect* effect = g_Render.GetEffect();
    if (effect == nullptr || !BindCurrentFrame()) return;
    effect->Begin(nullptr, 0);
    effect->Pass(0);
    g_Render.GetDevice()->DrawIndexedPrimitive(gfx::PT_TRIANGLELIST, 0, 0, mesh->vertexCount, 0,
                                               static_cast<uint32_t>(mesh->FaceCount()));
    effect->End();
    g_Render.AddPrimitives(mesh->FaceCount());
}

// Writes into the shared record, so every object showing this frame of it takes the colour; other
// frames keep theirs. In the 24-byte layout, vertex 2 has its colour at bytes 60 to 63.
void CMeshObject::ApplyVertexColour() {
    if (mesh == nullptr || mesh->kind != MESH_KIND_COLOURED || currentFrame < 0 || currentFrame >= mesh->frameCount)
        return;
    MeshFrame& frame = mesh->frames[static_cast<size_t>(currentFrame)];
    const auto colour = static_cast<uint32_t>(vertexColour);
    const uint32_t stride = mesh->Stride();
    for (uint32_t v = 0; v < mesh->vertexCount; ++v)
        std::memcpy(frame.vertices.data() + size_t{v} * stride + kColourOffset, &colour, sizeof colour);
    gfx::FillBuffer(frame.buffer.get(), frame.vertices.data(), frame.vertices.size(), gfx::LOCK_DISCARD);
    colourChanged = 0;
}

// For an unturned object at (10,0,0), the point (12,0,0) gives (2,0,0). The result is not
// normalised, and a world matrix without an inverse gives the zero vector.
Vector3 CMeshObject::WorldToLocalDirection(const Vector3& point) const {
    Matrix inverse;
    if (!MatrixInverse(worldMatrix, inverse)) return {};
    const Vector3 position{worldMatrix.m[3][0], worldMatrix.m[3][1], worldMatrix.m[3][2]};
    return TransformNormal(point - position, inverse);
}
