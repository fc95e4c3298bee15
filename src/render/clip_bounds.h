// ClipBounds: the rectangle a set of draws covers in clip space (x and y from -1 to 1), grown point
// by point or by whole boxes seen through an orthographic camera, as the shadow pass bounds the
// texels its casters may touch.
#pragma once

#include "math/matrix.h"
#include "math/vector.h"

struct ClipBounds {
    float minX = 1.0f, minY = 1.0f, maxX = -1.0f, maxY = -1.0f;

    bool Empty() const { return !(minX <= maxX && minY <= maxY); }
    // The whole of clip space.
    static constexpr ClipBounds Whole() { return {-1.0f, -1.0f, 1.0f, 1.0f}; }
    // Whether the two share a point (empty bounds share none).
    bool Meets(const ClipBounds& other) const {
        return !Empty() && !other.Empty() && minX <= other.maxX && other.minX <= maxX && minY <= other.maxY &&
               other.minY <= maxY;
    }
    // A point of no place (NaN, from a damaged mesh) makes the bounds cover everything.
    void Add(float x, float y);
    // The eight corners of the box [low, high] through `toClip`: under an orthographic projection
    // every point of the box lies within their rectangle.
    void AddBox(const Vector3& low, const Vector3& high, const Matrix& toClip);
    void Add(const ClipBounds& other);
};
