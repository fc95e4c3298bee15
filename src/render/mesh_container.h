// CMeshContainer: every key-frame mesh of the game, loaded from its ".msh" file in the world
// archive once per file name and vertex kind, shared by reference count and released in pairs
// with its loads. One global instance, g_MeshContainer (src/app/globals.h); ReleaseAll at exit
// (from FreeD3DRender) names every mesh still referenced ("Mesh lost!").
//
// A record keeps, per key frame, the frame's vertices converted to the record's kind (the CPU copy
// that blood drops, collision and vertex-colour writes read) and a device vertex buffer made at its
// first draw; one 16-bit index list (and its device buffer) serves every frame. So managed and
// system-memory loads behave alike: the options only tell what the caller means to do. Collision
// models and face normals are built on demand.
// Callers may rely on: a record's address stays valid until its last Release; Load returns null
// for a file that is missing or damaged (after one message), and keeps returning null for it
// without a second message; every index of a record is below its vertex count.
#pragma once

#include "formats/mesh_file.h"
#include "math/vector.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class CollisionModel3D;
namespace gfx {
class Device;
class VertexBuffer;
class IndexBuffer;
} // namespace gfx

// The vertex layouts a caller may ask for; 2 and 5 do not exist.
enum MeshKind : int {
    MESH_KIND_NORMAL_TEXTURED = 0, // position, normal, u v (32 bytes)
    MESH_KIND_COLOURED = 1,        // position, ARGB, u v (24)
    MESH_KIND_TEXTURED = 3,        // position, u v (20)
    MESH_KIND_NORMAL = 4,          // position, normal (24)
    MESH_KIND_DIRECT = 6,          // the direct-vertex layout: position, ARGB, u v, centre, axis (48)
    MESH_KIND_LIT_COLOURED = 7,    // position, normal, ARGB, u v (36)
};

// Mesh creation options of the callers: drawn meshes are managed, CPU-read meshes system memory.
constexpr uint32_t kMeshManaged = 0x220;
constexpr uint32_t kMeshSystemMemory = 0x110;

// Bytes per vertex and vertex format of a kind; 0 for a kind that does not exist.
uint32_t MeshKindStride(int kind);
uint32_t MeshKindFormat(int kind);
// Writes one file vertex in the kind's layout (`target` holds MeshKindStride(kind) bytes).
void ConvertMeshVertex(int kind, const MeshFileVertex& source, uint8_t* target);

constexpr size_t kMeshNameSize = 256;
// A mesh file larger than this is refused before it is read.
constexpr uint32_t kMaxMeshFileBytes = 64u << 20;

struct MeshFrame {
    std::vector<uint8_t> vertices; // vertexCount x MeshKindStride(kind)
    std::unique_ptr<gfx::VertexBuffer> buffer;
    std::unique_ptr<CollisionModel3D> collision;
    std::vector<Vector3> faceNormals; // one unit normal per triangle, built with the collision model
    // The box of the frame's vertex positions (what a draw of the frame can cover).
    Vector3 boxMin, boxMax;
};

struct MeshRecord {
    MeshRecord();
    ~MeshRecord();

    int kind = 0;
    char fileName[kMeshNameSize] = {};
    int id = 0;
    int refCount = 1;
    int frameCount = 0;
    uint32_t vertexCount = 0;
    // The file could not be read: kept so that later loads fail quietly, never handed out.
    bool failed = false;
    std::vector<MeshFrame> frames;
    std::vector<uint16_t> indices;
    std::unique_ptr<gfx::IndexBuffer> indexBuffer;
    Vector3 boxMin, boxMax, size;
    Vector3 sphereCentre;
    float radius = 0.0f;
    // Tracks 1..9 as tracks[0..8]; a track may hold fewer points than there are frames.
    std::array<std::vector<Vector3>, kMeshTrackCount> tracks;

    int FaceCount() const { return static_cast<int>(indices.size() / 3); }
    uint32_t Stride() const { return MeshKindStride(kind); }
    // The point of track `track` (1..9) for `frame`, or null when the track has none there.
    const Vector3* TrackPoint(int track, int frame) const;
    // Creates the device buffers of a managed mesh when they are missing; false without a device.
    bool EnsureDeviceBuffers(gfx::Device* device);
};

class CMeshContainer {
public:
    CMeshContainer();
    ~CMeshContainer();
    CMeshContainer(const CMeshContainer&) = delete;
    CMeshContainer& operator=(const CMeshContainer&) = delete;

    // The shared record of (fileName, kind), loaded on first use; null for a missing or damaged file
    // (message "Open mesh file (NAME) error!", caption "Mesh error!", once per file and kind) or a
    // kind that does not exist.
    MeshRecord* Load(const char* fileName, int kind, uint32_t options);
    // Drops one reference; the last one destroys the record. Null does nothing.
    void Release(MeshRecord* record);
    // Logs and destroys every record left.
    void ReleaseAll();
    int CountMeshes() const { return static_cast<int>(records_.size()); }

    // Creates frame `frame`'s collision model and face normals from `indexCount` indices into
    // `vertices` (the record's layout). Nothing when the frame already has a model; false when the
    // frame or an index is out of range.
    bool BuildCollision(MeshRecord* record, int frame, int indexCount, const uint16_t* indices,
                        const uint8_t* vertices);

private:
    bool Fill(MeshRecord& record);
    void Destroy(MeshRecord* record);

    std::vector<std::unique_ptr<MeshRecord>> records_; // load order
    int nextId_ = 0;
};
