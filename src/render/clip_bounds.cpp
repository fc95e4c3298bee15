/*
 * Grows a clip-space rectangle; boxes and other bounds go through the single-point Add, so its NaN
 * and first-point handling covers them too.
 */
#include "render/clip_bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

void ClipBounds::Add(float x, float y) {
    if (std::isnan(x) || std::isnan(y)) {
        constexpr float kEverywhere = std::numeric_limits<float>::infinity();
        Add(-kEverywhere, -kEverywhere);
        Add(kEverywhere, kEverywhere);
        return;
    }
    if (Empty()) {
        minX = maxX = x;
        minY = maxY = y;
        return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
}

void ClipBounds::AddBox(const Vector3& low, const Vector3& high, const Matrix& toClip) {
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of corner choose x, y and z: corner 5 is high x, low y, high z.
        const Vector3 local{corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z};
        const Vector3 clip = TransformCoord(local, toClip);
        Add(clip.x, clip.y);
    }
}

void ClipBounds::Add(const ClipBounds& other) {
    // Default empty bounds hold the corners (1, 1) and (-1, -1); adding those would cover all of
    // clip space.
    if (other.Empty()) return;
    Add(other.minX, other.minY);
    Add(other.maxX, other.maxY);
}
