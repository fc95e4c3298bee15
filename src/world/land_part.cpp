#include "world/land_part.h"

#include "app/globals.h"
#include "platform/gfx/device.h"
#include "render/camera.h"
#include "world/landscape.h"
#include "world/water_cover.h"

#include <algorithm>
#include <cstdio>

namespace {

std::unique_ptr<gfx::IndexBuffer> UploadIndices(gfx::Device* device, const std::vector<uint32_t>& indices) {
    if (device == nullptr || indices.empty()) return nullptr;
    const auto bytes = static_cast<uint32_t>(indices.size() * sizeof(uint32_t));
    std::unique_ptr<gfx::IndexBuffer> buffer = device->CreateIndexBuffer(bytes, 0, gfx::INDEX32);
    if (!buffer) return nullptr;
    gfx::FillBuffer(buffer.get(), indices.data(), bytes, gfx::LOCK_NONE);
    return buffer;
}

// The eight corners of the box: the bottom four (north-west, north-east, south-west, south-east),
// then the top four in the same order.
void BoxCorners(const Vector3& minimum, const Vector3& maximum, Vector3 corners[8]) {
    const float xs[2] = {minimum.x, maximum.x}, zs[2] = {maximum.z, minimum.z}, ys[2] = {minimum.y, maximum.y};
    for (int i = 0; i < 8; ++i)
        corners[i] = {xs[i & 1], ys[i >> 2], zs[(i >> 1) & 1]};
}

} // namespace

CLandPart::CLandPart() = default;
CLandPart::~CLandPart() = default;

void CLandPart::Init(const CLandscape& landscape, uint32_t partColumn, uint32_t partRow, gfx::Device* device) {
    Release();
    column = partColumn;
    row = partRow;
    // The area folder is short; a folder name that would not fit is left empty rather than cut.
    if (std::snprintf(folder, sizeof folder, "%s/%02u_%02u", landscape.AreaFolder(), column, row) >=
        static_cast<int>(sizeof folder))
        folder[0] = '\0';
    const LandscapeParameters& p = landscape.Parameters();
    seed = static_cast<int32_t>(row * p.partsOnLine + column + 100);

    const float edge = p.partSizePixels * p.pixelSize, half = landscape.SizeMetres() / 2.0f;
    const float x0 = -half + column * edge, zs = half - (row + 1) * edge;
    boxMinimum = {x0, 0.0f, zs};
    boxMaximum = {x0 + edge, p.maxAltitude, zs + edge};
    BoxCorners(boxMinimum, boxMaximum, boxCorners);
    boxExtent = boxMaximum - boxMinimum;
    centre = (boxMinimum + boxMaximum) * 0.5f;
    ownRadius = Distance(centre, boxMaximum);

    // Each cell is split along its north-east / south-west diagonal, as the height query splits it.
    const uint32_t size = p.partSizePixels, width = p.sizePixels + 1, last = p.sizePixels - 1;
    const uint32_t base = size * (column + width * row);
    const float waterLevel = landscape.WaterLevel();
    // The height of grid vertex (a, b) of the part as the vertex buffer holds it.
    const auto height = [&](uint32_t a, uint32_t b) {
        return landscape.AltitudeAt(std::min(last, row * size + a), std::min(last, column * size + b));
    };
    // The water's alpha at grid vertex (a, b) of the part, as its vertex holds it.
    const auto waterAlpha = [&](uint32_t a, uint32_t b) {
        return landscape.WaterAlpha(row * size + a, column * size + b);
    };
    terrainIndices.reserve(size_t{size} * size * 6);
    const uint32_t side = kBlockCells;
    struct HiddenCell {
        float ratio;
        uint32_t northWest; // the cell's first vertex
    };
    std::vector<HiddenCell> hidden;
    for (uint32_t blockA = 0; blockA < size; blockA += side)
        for (uint32_t blockB = 0; blockB < size; blockB += side) {
            TerrainBlock block;
            block.firstIndex = static_cast<uint32_t>(terrainIndices.size());
            block.firstWaterIndex = static_cast<uint32_t>(waterIndices.size());
            const uint32_t endA = std::min(size, blockA + side), endB = std::min(size, blockB + side);
            float lowest = height(blockA, blockB), highest = lowest;
            for (uint32_t a = blockA; a <= endA; ++a)
                for (uint32_t b = blockB; b <= endB; ++b) {
                    lowest = std::min(lowest, height(a, b));
                    highest = std::max(highest, height(a, b));
                }
            // The cells under opaque water go after the others, the least steep view they need first.
            hidden.clear();
            for (uint32_t a = blockA; a < endA; ++a)
                for (uint32_t b = blockB; b < endB; ++b) {
                    const uint32_t cell[6] = {a * width + base + b,       (a + 1) * width + base + b,
                                              a * width + base + b + 1,   a * width + base + b + 1,
                                              (a + 1) * width + base + b, (a + 1) * width + base + b + 1};
                    const float cellLowest =
                        std::min({height(a, b), height(a, b + 1), height(a + 1, b), height(a + 1, b + 1)});
                    // Water triangles clear at all three corners are clear all over: blended, they
                    // would leave every pixel as it was (the water writes no depth), so they are left
                    // out, and with them the cells above the water.
                    const bool shows[4] = {waterAlpha(a, b) != 0, waterAlpha(a + 1, b) != 0, waterAlpha(a, b + 1) != 0,
                                           waterAlpha(a + 1, b + 1) != 0};
                    if (shows[0] || shows[1] || shows[2]) waterIndices.insert(waterIndices.end(), cell, cell + 3);
                    if (shows[2] || shows[1] || shows[3]) waterIndices.insert(waterIndices.end(), cell + 3, cell + 6);
                    const uint8_t clearance = landscape.CoverClearanceAt(row * size + a, column * size + b);
                    if (clearance == 0)
                        terrainIndices.insert(terrainIndices.end(), cell, cell + 6);
                    else
                        hidden.push_back({CoverRatio(clearance, p.pixelSize, waterLevel - cellLowest), cell[0]});
                }
            std::stable_sort(hidden.begin(), hidden.end(),
                             [](const HiddenCell& x, const HiddenCell& y) { return x.ratio < y.ratio; });
            for (const HiddenCell& h : hidden) {
                const uint32_t i = h.northWest;
                const uint32_t cell[6] = {i, i + width, i + 1, i + 1, i + width, i + width + 1};
                terrainIndices.insert(terrainIndices.end(), cell, cell + 6);
                block.coverRatios.push_back(h.ratio);
            }
            block.indexCount = static_cast<uint32_t>(terrainIndices.size()) - block.firstIndex;
            block.waterIndexCount = static_cast<uint32_t>(waterIndices.size()) - block.firstWaterIndex;
            const float pixel = p.pixelSize;
            const float west = x0 + blockB * pixel, east = x0 + endB * pixel;
            const float north = zs + edge - blockA * pixel, south = zs + edge - endA * pixel;
            // The box holds the block's water too, so one view test serves both passes.
            if (block.waterIndexCount != 0) highest = std::max(highest, waterLevel);
            BoxCorners({west, lowest, south}, {east, highest, north}, block.corners);
            blocks.push_back(block);
        }
    terrainIndexBuffer = UploadIndices(device, terrainIndices);
    waterIndexBuffer = UploadIndices(device, waterIndices);
}

void CLandPart::Release() {
    ReleaseTrees();
    ReleaseStaticObjects();
    terrainIndexBuffer.reset();
    waterIndexBuffer.reset();
    terrainIndices.clear();
    waterIndices.clear();
    blocks.clear();
    grassCreated = 0;
    visible = 0;
}

int CLandPart::UpdateVisibility(const CCamera& camera, const Vector3& shadowFocus) {
    const Vector3 target = {camera.Target().x, centre.y, camera.Target().z};
    cameraDistance = Distance(target, centre) - ownRadius;
    shadowFocusDistance = Distance(centre, shadowFocus) - ownRadius;
    // Cheap distance tests first: near parts are always drawn (even behind the camera), far ones never.
    const float groundDistance = camera.GroundPointDistance();
    beyondViewReach = cameraDistance > 1.5f * groundDistance;
    if (beyondViewReach)
        visible = 0;
    else if (cameraDistance < 0.5f * groundDistance)
        visible = 1;
    else
        visible = camera.BoxVisible(boxCorners) != 0 ? 1 : 0;
    for (TerrainBlock& block : blocks)
        block.visible = visible != 0 && camera.BoxVisible(block.corners) != 0;
    return visible;
}
