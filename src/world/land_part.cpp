#include "world/land_part.h"

#include "app/globals.h"
#include "platform/gfx/device.h"
#include "render/camera.h"
#include "world/landscape.h"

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
    const Vector3 bottom[4] = {{x0, 0, zs + edge}, {x0 + edge, 0, zs + edge}, {x0, 0, zs}, {x0 + edge, 0, zs}};
    for (int i = 0; i < 4; ++i) {
        boxCorners[i] = bottom[i];
        boxCorners[i + 4] = bottom[i] + Vector3{0, p.maxAltitude, 0};
    }
    boxExtent = boxMaximum - boxMinimum;
    centre = (boxMinimum + boxMaximum) * 0.5f;
    ownRadius = Distance(centre, boxMaximum);

    // Each cell is split along its north-east / south-west diagonal, as the height query splits it.
    const uint32_t size = p.partSizePixels, width = p.sizePixels + 1, last = p.sizePixels - 1;
    const uint32_t base = size * (column + width * row);
    const float waterLevel = landscape.WaterLevel();
    terrainIndices.reserve(size_t{size} * size * 6);
    for (uint32_t a = 0; a < size; ++a)
        for (uint32_t b = 0; b < size; ++b) {
            const uint32_t cell[6] = {a * width + base + b,       (a + 1) * width + base + b,
                                      a * width + base + b + 1,   a * width + base + b + 1,
                                      (a + 1) * width + base + b, (a + 1) * width + base + b + 1};
            terrainIndices.insert(terrainIndices.end(), cell, cell + 6);
            const uint32_t r0 = std::min(last, row * size + a), r1 = std::min(last, row * size + a + 1);
            const uint32_t c0 = std::min(last, column * size + b), c1 = std::min(last, column * size + b + 1);
            const float lowest = std::min({landscape.AltitudeAt(r0, c0), landscape.AltitudeAt(r0, c1),
                                           landscape.AltitudeAt(r1, c0), landscape.AltitudeAt(r1, c1)});
            if (lowest <= waterLevel) waterIndices.insert(waterIndices.end(), cell, cell + 6);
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
    grassCreated = 0;
    visible = 0;
}

int CLandPart::UpdateVisibility(const CCamera& camera, const Vector3& shadowFocus) {
    const Vector3 target = {camera.Target().x, centre.y, camera.Target().z};
    cameraDistance = Distance(target, centre) - ownRadius;
    shadowFocusDistance = Distance(centre, shadowFocus) - ownRadius;
    // Cheap distance tests first: near parts are always drawn (even behind the camera), far ones never.
    const float groundDistance = camera.GroundPointDistance();
    if (cameraDistance > 1.5f * groundDistance)
        visible = 0;
    else if (cameraDistance < 0.5f * groundDistance)
        visible = 1;
    else
        visible = camera.BoxVisible(boxCorners) != 0 ? 1 : 0;
    return visible;
}
