/*
 * Loads meshes from the world archive, converts their vertices to the layout asked for and shares
 * the result by reference count. Load looks for a record with the same name and kind and counts it
 * up; otherwise it adds a record and Fill reads the file into it. Device buffers and collision
 * models are made later from the CPU copy of the vertices, when a caller first asks for them.
 * Release undoes one Load, and the record with all its buffers and models goes with the last
 * reference.
 */
#include "render/mesh_container.h"

#include "app/debug_log.h"
#include "app/globals.h"
#include "formats/text.h"
#include "platform/collide/collision_model.h"
#include "platform/gfx/device.h"
#include "resources/pack_manager.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Returns the position after the bytes written, so that a chain of calls lays the fields out
// without gaps. The copy goes through memcpy because the target is a plain byte array.
uint8_t* Put(uint8_t* target, const void* source, size_t bytes) {
    std::memcpy(target, source, bytes);
    return target + bytes;
}

// One log line, cut to its buffer (names are at most 255 characters).
__attribute__((format(printf, 1, 2))) void Log(const char* format, ...) {
    char line[kMeshNameSize + 64];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    DebugLog(line);
}

// The whole entry, or false when it is missing, too large or cut short.
bool ReadEntry(const char* name, std::vector<uint8_t>& bytes) {
    uint32_t size = 0;
    const int32_t handle = g_PackManager.OpenFile(name, PACK_WORLD, &size);
    if (handle == kNoFile) return false;
    // The size is checked before the buffer grows, so an oversized entry costs no memory. Either
    // way the code goes on to Close, since the handle is open by now.
    bool ok = size <= kMaxMeshFileBytes;
    if (ok) {
        bytes.resize(size);
        ok = g_PackManager.Read(bytes.data(), 1, size, handle) == size;
    }
    g_PackManager.Close(handle);
    return ok;
}

// Works for every mesh kind, because each layout starts with the position; only the stride
// differs.
Vector3 VertexPosition(const uint8_t* vertices, uint32_t stride, uint16_t index) {
    Vector3 p;
    std::memcpy(&p, vertices + size_t{index} * stride, sizeof p);
    return p;
}

} // namespace

// The sizes are sums of the fields that ConvertMeshVertex writes: 12 bytes each for position and
// normal, 4 for a colour, 8 for u v. The direct layout is 12 + 4 + 8 + 24 = 48. A change to a
// layout has to be made here, in MeshKindFormat and in ConvertMeshVertex together.
uint32_t MeshKindStride(int kind) {
    switch (kind) {
    case MESH_KIND_NORMAL_TEXTURED:
        return 32;
    case MESH_KIND_COLOURED:
        return 24;
    case MESH_KIND_TEXTURED:
        return 20;
    case MESH_KIND_NORMAL:
        return 24;
    case MESH_KIND_DIRECT:
        return 48;
    case MESH_KIND_LIT_COLOURED:
        return 36;
    default:
        return 0;
    }
}

uint32_t MeshKindFormat(int kind) {
    switch (kind) {
    case MESH_KIND_NORMAL_TEXTURED:
        return gfx::FVF_MESH;
    case MESH_KIND_COLOURED:
        return gfx::FVF_COLOURED;
    case MESH_KIND_TEXTURED:
        return gfx::FVF_TEXTURED;
    case MESH_KIND_NORMAL:
        return gfx::FVF_NORMAL_ONLY;
    case MESH_KIND_DIRECT:
        return gfx::FVF_DIRECT;
    case MESH_KIND_LIT_COLOURED:
        return gfx::FVF_LIT_COLOURED;
    default:
        return 0;
    }
}

void ConvertMeshVertex(int kind, const MeshFileVertex& source, uint8_t* target) {
    const float uv[2] = {source.u, source.v};
    uint8_t* p = Put(target, &source.position, sizeof source.position);
    switch (kind) {
    case MESH_KIND_NORMAL_TEXTURED:
        p = Put(p, &source.normal, sizeof source.normal);
        Put(p, uv, sizeof uv);
        break;
    case MESH_KIND_COLOURED:
        p = Put(p, &kWhite, sizeof kWhite);
        Put(p, uv, sizeof uv);
        break;
    case MESH_KIND_TEXTURED:
        Put(p, uv, sizeof uv);
        break;
    case MESH_KIND_NORMAL:
        Put(p, &source.normal, sizeof source.normal);
        break;
    case MESH_KIND_DIRECT: {
        // The file has no centre or axis, so every vertex gets a centre at the origin and the y
        // axis.
        const float centreAndAxis[6] = {0, 0, 0, 0, 1, 0};
        p = Put(p, &kWhite, sizeof kWhite);
        p = Put(p, uv, sizeof uv);
        Put(p, centreAndAxis, sizeof centreAndAxis);
        break;
    }
    case MESH_KIND_LIT_COLOURED:
        p = Put(p, &source.normal, sizeof source.normal);
        p = Put(p, &kWhite, sizeof kWhite);
        Put(p, uv, sizeof uv);
        break;
    default:
        break;
    }
}

MeshRecord::MeshRecord() = default;
MeshRecord::~MeshRecord() = default;

// Tracks count from 1 but are stored from 0, so track 3 is tracks[2]. A track with 5 points
// answers frames 0 to 4 and gives null for frame 5, even if the mesh has more frames. The pointer
// leads into the record and lives no longer than it does.
const Vector3* MeshRecord::TrackPoint(int track, int frame) const {
    if (track < 1 || track > kMeshTrackCount || frame < 0) return nullptr;
    const auto& points = tracks[static_cast<size_t>(track - 1)];
    return static_cast<size_t>(frame) < points.size() ? &points[static_cast<size_t>(frame)] : nullptr;
}

bool MeshRecord::EnsureDeviceBuffers(gfx::Device* device) {
    if (device == nullptr || failed || vertexCount == 0 || indices.empty()) return false;
    if (!indexBuffer) {
        const auto bytes = static_cast<uint32_t>(indices.size() * sizeof(uint16_t));
        indexBuffer = device->CreateIndexBuffer(bytes, gfx::USAGE_WRITEONLY, gfx::INDEX16);
        if (!indexBuffer) return false;
        gfx::FillBuffer(indexBuffer.get(), indices.data(), bytes, gfx::LOCK_NONE);
    }
    for (MeshFrame& frame : frames) {
        // Buffers that exist are kept, so a call after a failure part of the way through makes
        // only those still missing.
        if (frame.buffer) continue;
        const auto bytes = static_cast<uint32_t>(frame.vertices.size());
        frame.buffer = device->CreateVertexBuffer(bytes, gfx::USAGE_WRITEONLY, MeshKindFormat(kind));
        if (!frame.buffer) return false;
        gfx::FillBuffer(frame.buffer.get(), frame.vertices.data(), bytes, gfx::LOCK_NONE);
    }
    return true;
}

CMeshContainer::CMeshContainer() = default;
CMeshContainer::~CMeshContainer() = default;

MeshRecord* CMeshContainer::Load(const char* fileName, int kind, uint32_t options) {
    (void)options; // see the header: every record serves both uses
    if (fileName == nullptr) return nullptr;
    // A name longer than the record's field is kept cut, so it is looked up cut as well.
    std::string_view name(fileName);
    name = name.substr(0, std::min(name.size(), kMeshNameSize - 1));
    for (const auto& record : records_) {
        // The kind is part of the key: one file asked for in two kinds gives two records, each
        // with its own vertices and count.
        if (record->kind != kind || !SameName(FixedText(record->fileName), name)) continue;
        if (record->failed) return nullptr;
        ++record->refCount;
        return record.get();
    }
    // Tested before a record is made, so an unknown kind leaves nothing in the list and is logged
    // at each attempt.
    if (MeshKindStride(kind) == 0) {
        Log("Mesh kind %d does not exist! (Name: %s", kind, fileName);
        return nullptr;
    }
    auto record = std::make_unique<MeshRecord>();
    record->id = nextId_++;
    record->kind = kind;
    BoundedCopy(record->fileName, fileName);
    // Taken before the move empties `record`. It stays valid when the list grows, because the list
    // holds pointers and the records themselves do not move.
    MeshRecord* result = record.get();
    records_.push_back(std::move(record));
    // A new record starts with a count of 1, which is this caller's reference, so nothing is added
    // here.
    if (Fill(*result)) return result;
    // Kept as a failed record, so that the box is shown once and later loads fail quietly.
    result->failed = true;
    char text[kMeshNameSize + 32];
    std::snprintf(text, sizeof text, "Open mesh file (%s) error!", result->fileName);
    ShowMessage(text, "Mesh error!", MB_OK);
    return nullptr;
}

bool CMeshContainer::Fill(MeshRecord& record) {
    std::vector<uint8_t> bytes;
    if (!ReadEntry(record.fileName, bytes)) return false;
    MeshFileData file;
    if (const char* error = ReadMeshFile(bytes, file)) {
        Log("Mesh file damaged: %s (Name: %s", error, record.fileName);
        return false;
    }
    record.frameCount = static_cast<int>(file.frameCount);
    record.vertexCount = file.vertexCount;
    record.boxMin = file.boxMin;
    record.boxMax = file.boxMax;
    record.size = file.boxMax - file.boxMin;
    record.sphereCentre = file.sphereCentre;
    record.radius = file.sphereRadius;
    record.indices = std::move(file.indices);
    record.tracks = std::move(file.tracks);
    const uint32_t stride = record.Stride();
    record.frames.resize(file.frameCount);
    for (uint32_t f = 0; f < file.frameCount; ++f) {
        MeshFrame& frame = record.frames[f];
        // Widened to size_t before multiplying, so that the byte count is not cut to 32 bits.
        frame.vertices.resize(size_t{file.vertexCount} * stride);
        const auto source = file.Frame(f);
        for (uint32_t v = 0; v < file.vertexCount; ++v)
            ConvertMeshVertex(record.kind, source[v], frame.vertices.data() + size_t{v} * stride);
        // The box starts at the first vertex; starting from zero would stretch it to the origin
        // for a mesh that lies away from it.
        if (file.vertexCount > 0) frame.boxMin = frame.boxMax = source[0].position;
        for (const MeshFileVertex& vertex : source) {
            const Vector3& p = vertex.position;
            frame.boxMin = {std::min(frame.boxMin.x, p.x), std::min(frame.boxMin.y, p.y),
                            std::min(frame.boxMin.z, p.z)};
            frame.boxMax = {std::max(frame.boxMax.x, p.x), std::max(frame.boxMax.y, p.y),
                            std::max(frame.boxMax.z, p.z)};
        }
    }
    return true;
}

void CMeshContainer::Release(MeshRecord* record) {
    if (record == nullptr) return;
    if (record->refCount <= 0) {
        Log("Mesh reference counter in use! (ID: %d; Name: %s", record->id, record->fileName);
        return;
    }
    // With two loads, the first Release leaves a count of 1 and returns; the second reaches 0 and
    // destroys the record, after which the caller's pointer must not be used.
    if (--record->refCount > 0) return;
    Destroy(record);
}

void CMeshContainer::Destroy(MeshRecord* record) {
    const auto it = std::find_if(records_.begin(), records_.end(), [&](const auto& r) { return r.get() == record; });
    if (it != records_.end()) records_.erase(it);
}

void CMeshContainer::ReleaseAll() {
    DebugLog("\tCMeshContainer::Release() start...");
    // Failed records were never handed out, so they are not reported as lost.
    for (const auto& record : records_)
        if (!record->failed)
            Log("\t\tMesh lost! (ID: %d; REF: %d; Name: %s", record->id, record->refCount, record->fileName);
    records_.clear();
    DebugLog("\tCMeshContainer::Release() done!");
}

bool CMeshContainer::BuildCollision(MeshRecord* record, int frame, int indexCount, const uint16_t* indices,
                                    const uint8_t* vertices) {
    if (record == nullptr || frame < 0 || frame >= record->frameCount || indexCount < 0 || indices == nullptr ||
        vertices == nullptr)
        return false;
    MeshFrame& target = record->frames[static_cast<size_t>(frame)];
    if (target.collision) return true;
    const int triangles = indexCount / 3;
    // Every index is checked before anything is built, so a false result leaves the frame as it
    // was. Only whole triangles count: 8 indices make 2 triangles, and the last two are ignored.
    for (int i = 0; i < triangles * 3; ++i)
        if (indices[i] >= record->vertexCount) return false;
    const uint32_t stride = record->Stride();
    auto model = newCollisionModel3D(false);
    model->setTriangleNumber(triangles);
    target.faceNormals.resize(static_cast<size_t>(triangles));
    for (int t = 0; t < triangles; ++t) {
        // For v0 = (0,0,0), v1 = (1,0,0) and v2 = (0,1,0) the normal below comes out as (0,0,-1).
        // Normal t belongs to the triangle added as number t.
        const Vector3 v0 = VertexPosition(vertices, stride, indices[3 * t]);
        const Vector3 v1 = VertexPosition(vertices, stride, indices[3 * t + 1]);
        const Vector3 v2 = VertexPosition(vertices, stride, indices[3 * t + 2]);
        model->addTriangle(v0, v1, v2);
        // The engine's own winding: (v2 - v0) x (v1 - v0) faces outwards.
        target.faceNormals[static_cast<size_t>(t)] = Normalise(Cross(v2 - v0, v1 - v0));
    }
    model->finalize();
    // Stored only once it is finalized, since a frame that holds a model counts as done and is not
    // built again.
    target.collision = std::move(model);
    return true;
}
