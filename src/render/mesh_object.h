// CMeshObject: a placed, textured, scaled instance of a shared mesh record. Every game object and
// every effect component embeds one. It holds at most one mesh reference and the textures it
// loaded; its owner releases both (ReleaseMesh, ReleaseTextures) before it goes away.
// Drawing needs the render device of g_Render; without a mesh, or with a mesh of no frames, every
// draw does nothing. currentFrame must stay below the mesh's frame count (draws of a frame past the
// end do nothing).
#pragma once

#include "math/matrix.h"
#include "math/vector.h"
#include "platform/gfx/gfx_types.h"
#include "render/clip_bounds.h"

#include <cstddef>
#include <cstdint>

struct MeshRecord;

constexpr int kMeshObjectTextures = 8;
constexpr size_t kMeshObjectTextureName = 255;

class CMeshObject {
public:
    CMeshObject();

    // Loads through g_MeshContainer and copies size, centre and radius; the material becomes
    // diffuse and ambient white, the rest 0. Returns false (nothing held) when the load fails.
    bool LoadMesh(const char* fileName, int kind, uint32_t options);
    // The same, releasing a mesh already held first.
    bool ReloadMesh(const char* fileName, int kind, uint32_t options);
    // Loads into slot 0..7 through g_Render and counts it. An empty or null name, or a slot outside
    // 0..7, is ignored and yields -1.
    int LoadTexture(int slot, const char* fileName, int mipLevels);
    void ReleaseMesh();
    // Releases every counted texture id and sets the count to 0.
    void ReleaseTextures();

    // Stores the scale and multiplies size and centre by it, the radius by its mean. Once, after LoadMesh.
    void SetScale(const Vector3& factors);
    // Per-frame collision models and face normals of the mesh, built once per record.
    void BuildCollisionModels();

    // Fixed-function draw of the current frame: world = scaling(scale) x worldMatrix.
    void DrawFixed();
    // What DrawFixed covers seen through `viewProjection` (orthographic): the current frame's box.
    void AddDrawnBounds(const Matrix& viewProjection, ClipBounds& bounds) const;
    // Draw of the current frame inside the current technique (the caller set technique and parameters).
    void DrawEffect();
    // Kind-1 meshes: writes vertexColour into every vertex of the current frame; clears colourChanged.
    void ApplyVertexColour();
    // The vector from the object's position to `point`, turned into object space (no translation).
    Vector3 WorldToLocalDirection(const Vector3& point) const;

    Matrix worldMatrix;
    char textureNames[kMeshObjectTextures][kMeshObjectTextureName] = {};
    int textureIds[kMeshObjectTextures];
    int textureCount = 0;
    int vertexColour = -1; // ARGB; -1 = white
    int colourChanged = 0;
    gfx::Material material;
    MeshRecord* mesh = nullptr;
    int currentFrame = 0;
    Vector3 scale{1, 1, 1};
    Vector3 size;
    Vector3 sphereCentre;
    float radius = 0.0f;

private:
    // Device, buffers and format set for the current frame; false when there is nothing to draw.
    bool BindCurrentFrame();
};
