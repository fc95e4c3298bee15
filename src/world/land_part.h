// CLandPart: one loaded square of the landscape, streamed in around the camera by CLandscape. It
// owns the index lists of its cells into the landscape's two shared vertex buffers (terrain, and
// the water's triangles where the water shows at a corner) ordered by block, its bounding box and its
// blocks' boxes, its per-frame distances and visibility, and the trees and static objects of its
// "StaticObjects.obj", which live exactly as long as the part is loaded. It lives from the streaming
// step that finds it in range to the one that finds it out of range, or to the landscape's Release.
#pragma once

#include "math/vector.h"
#include "world/static_object.h"
#include "world/tree_object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CCamera;
class CLandscape;
class CTeleportTable;
namespace gfx {
class Device;
class IndexBuffer;
} // namespace gfx

// A square of a part's cells with a box over the heights it really holds, so that a pass can leave
// out what its camera does not see (off-screen triangles would only be clipped away, after their
// vertices were lit and set up). Its cells are one run of the part's terrain list and one of its
// water list, and the blocks follow each other in both lists, so neighbouring blocks draw as one.
struct TerrainBlock {
    Vector3 corners[8]; // from the lowest vertex to the highest, or to the water level where higher
    uint32_t firstIndex = 0, indexCount = 0;
    uint32_t firstWaterIndex = 0, waterIndexCount = 0;
    // The cells under opaque water come last in the block's terrain run, one ratio each (CoverRatio),
    // ascending; the others first.
    std::vector<float> coverRatios;
    bool visible = false; // in the main camera's view, as of the last visibility test
    // Of this frame: the indices at the run's end that the main pass draws for their depth only.
    uint32_t hiddenIndexCount = 0;
};

// Calls draw(firstIndex, indexCount) once for each run of indices that `keep` keeps, `range` giving
// a block's (first, count) in the list drawn; the ranges of kept blocks that follow each other in the
// list make one run.
template <typename Keep, typename Range, typename Draw>
void ForEachBlockRun(const std::vector<TerrainBlock>& blocks, Keep keep, Range range, Draw draw) {
    uint32_t first = 0, count = 0;
    for (const TerrainBlock& block : blocks) {
        const auto [blockFirst, blockCount] = range(block);
        if (blockCount == 0) continue; // an empty range neither breaks nor adds to a run
        if (!keep(block) || (count != 0 && blockFirst != first + count)) {
            if (count != 0) draw(first, count);
            count = 0;
            if (!keep(block)) continue;
        }
        if (count == 0) first = blockFirst;
        count += blockCount;
    }
    if (count != 0) draw(first, count);
}

class FnvHash;

class CLandPart {
public:
    CLandPart();
    ~CLandPart();
    CLandPart(const CLandPart&) = delete;
    CLandPart& operator=(const CLandPart&) = delete;

    // Sets position, folder, seed and box, and builds the index lists (and, with a device, their
    // index buffers). The landscape must hold a loaded area.
    void Init(const CLandscape& landscape, uint32_t column, uint32_t row, gfx::Device* device);
    void Release();
    // Distances and the view test of this frame; returns the visible flag.
    int UpdateVisibility(const CCamera& camera, const Vector3& shadowFocus);

    // Reads "StaticObjects.obj" of the part folder (none: the part has no objects), creating, loading
    // and placing its trees and static objects with the random generator seeded by the part. Teleport
    // objects register their positions with `teleports`.
    void LoadStaticObjects(CTeleportTable& teleports);
    void ReleaseTrees();
    void ReleaseStaticObjects();
    // Every tree, then every static object.
    void UpdateObjects(const StaticObjectFrame& frame);
    // `shadowView`: the light camera in the shadow pass, null in the main pass.
    void DrawStaticObjects(const CCamera* shadowView);
    void DrawStaticObjectEffects();
    void DrawTreeTrunks(const CCamera* shadowView);
    // What the trunks and static objects draw in the shadow pass of `shadowView`.
    void AddShadowCasterBounds(const CCamera& shadowView, const Matrix& viewProjection, ClipBounds& bounds) const;
    // The same for those in its view that cast otherwise than when MarkShadowCasters last ran
    // (CStaticObject::ShadowCastChanged), in or out of the pass now.
    void AddChangedShadowCasterBounds(const CCamera& shadowView, const Matrix& viewProjection,
                                      ClipBounds& bounds) const;
    // What the shadow layers hold of the part's trunks and static objects: their casts of now.
    void MarkShadowCasters();
    // Which of the part's trees and static objects the main pass draws, by identity.
    void MixDrawnObjects(FnvHash& hash) const;

    static constexpr uint32_t kMaxTrees = 100;
    static constexpr uint32_t kMaxStaticObjects = 256;
    // The serial numbers of a part's stones start at (column + row) x this, so that neighbouring
    // parts show their stones in other textures.
    static constexpr uint32_t kStoneSerialStep = 11;
    // The side of a terrain block in cells: 8 x 8 of them (128 triangles) per block.
    static constexpr uint32_t kBlockCells = 8;

    uint32_t column = 0, row = 0;
    char folder[256] = {};
    int32_t seed = 0;
    float cameraDistance = 0.0f;
    float shadowFocusDistance = 0.0f;
    int32_t visible = 0;
    bool beyondViewReach = false; // too far from the camera's target to be drawn, in or out of view
    std::vector<uint32_t> terrainIndices;
    std::vector<uint32_t> waterIndices; // empty when the water shows nowhere on the part
    std::vector<TerrainBlock> blocks;   // row by row, their cells in the lists in this order
    std::unique_ptr<gfx::IndexBuffer> terrainIndexBuffer;
    std::unique_ptr<gfx::IndexBuffer> waterIndexBuffer;
    int32_t grassCreated = 0;
    Vector3 boxMinimum, boxMaximum;
    Vector3 boxCorners[8];
    Vector3 boxExtent;
    Vector3 centre;
    float ownRadius = 0.0f;
    std::array<std::unique_ptr<CTreeObject>, kMaxTrees> trees;
    uint32_t treeCount = 0;
    std::array<std::unique_ptr<CStaticObject>, kMaxStaticObjects> staticObjects;
    uint32_t staticCount = 0;
};
