// The terrain cells under opaque water (water_cover.h): their clearance, built with the area, and
// which of them the main pass draws for their depth only, chosen each frame for the eye.
#include "world/landscape.h"

#include "render/camera.h"
#include "world/land_part.h"
#include "world/water_cover.h"

#include <algorithm>
#include <cmath>

namespace {

// The eye must stand this many near distances above the water, so that no view ray enters the water
// in front of the near plane.
constexpr float kEyeHeightInNearDistances = 4.0f;

// The farthest horizontal distance from `eye` to the block.
float FarthestDistance(const TerrainBlock& block, const Vector3& eye) {
    const float dx = std::max(std::fabs(block.corners[0].x - eye.x), std::fabs(block.corners[7].x - eye.x));
    const float dz = std::max(std::fabs(block.corners[0].z - eye.z), std::fabs(block.corners[7].z - eye.z));
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace

uint8_t CLandscape::CoverClearanceAt(uint32_t row, uint32_t column) const {
    const uint32_t size = parameters_.sizePixels;
    if (row >= size || column >= size || coverClearance_.size() < size_t{size} * size) return 0;
    return coverClearance_[size_t{row} * size + column];
}

void CLandscape::BuildCoverClearance() {
    const uint32_t size = parameters_.sizePixels;
    std::vector<uint8_t> covered(size_t{size} * size, 0);
    for (uint32_t r = 0; r < size; ++r)
        for (uint32_t c = 0; c < size; ++c)
            covered[size_t{r} * size + c] = WaterAlpha(r, c) == 255 && WaterAlpha(r, c + 1) == 255 &&
                                            WaterAlpha(r + 1, c) == 255 && WaterAlpha(r + 1, c + 1) == 255;
    coverClearance_ = CoverClearance(covered, size);
}

void CLandscape::UpdateWaterCover(const CCamera& camera) {
    const Vector3& eye = camera.Eye();
    const float height = eye.y - waterLevel_;
    const bool eyeHighEnough = height > kEyeHeightInNearDistances * camera.NearDistance();
    // A static object drawn with blending, in front of hidden ground, would blend over the depth
    // program's colour instead of the ground's: none may be in view.
    bool blendedObjectSeen = false;
    for (uint32_t i = 0; i < innerPartCount_ && !blendedObjectSeen; ++i) {
        const CLandPart& part = *innerParts_[i];
        for (uint32_t k = 0; k < part.staticCount && part.visible != 0; ++k)
            blendedObjectSeen = blendedObjectSeen || part.staticObjects[k]->alphaTexture != 0;
    }
    for (uint32_t i = 0; i < innerPartCount_; ++i) {
        CLandPart& part = *innerParts_[i];
        // A ray may enter the water over a neighbouring part: each one must be loaded and near
        // enough to be drawn wherever it is in view.
        bool neighboursDrawn = true;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                const int r = static_cast<int>(part.row) + dr, c = static_cast<int>(part.column) + dc;
                const int line = static_cast<int>(parameters_.partsOnLine);
                if (r < 0 || c < 0 || r >= line || c >= line) continue;
                const CLandPart* neighbour = PartAt(static_cast<uint32_t>(c), static_cast<uint32_t>(r));
                neighboursDrawn = neighboursDrawn && neighbour != nullptr && !neighbour->beyondViewReach;
            }
        const bool hiding = eyeHighEnough && !blendedObjectSeen && neighboursDrawn && part.visible != 0;
        for (TerrainBlock& block : part.blocks) {
            block.hiddenIndexCount = 0;
            if (!hiding || !block.visible || block.coverRatios.empty()) continue;
            const float needed = FarthestDistance(block, eye) / height;
            const auto steepEnough = std::lower_bound(block.coverRatios.begin(), block.coverRatios.end(), needed);
            block.hiddenIndexCount = static_cast<uint32_t>(block.coverRatios.end() - steepEnough) * 6;
        }
    }
}
