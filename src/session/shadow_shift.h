// Moving the shadow layers with the light camera instead of drawing them again: the light camera's
// focus kept on a grid fixed in the world, the whole-texel shift between the targets of two such
// cameras, and the texels a shift brings into the light's square. Texels count as in
// shadow_rect.h: x to the right, rows down, rectangles with exclusive right and bottom.
#pragma once

#include "math/matrix.h"
#include "math/vector.h"
#include "platform/gfx/gfx_types.h"

#include <cstdint>
#include <vector>

// `focus` moved across the light (`lightDirection`) to the nearest point of a grid of `step`
// metres fixed in the world, along the axes of the light camera's view; along the light it stays.
// Light cameras looking at such points have targets that differ by whole multiples of the step.
Vector3 SnappedLightFocus(const Vector3& focus, const Vector3& lightDirection, float step);

// How many texels a world point moves between two targets.
struct TexelShift {
    int32_t x = 0, y = 0;
    bool operator==(const TexelShift&) const = default;
};

// The shift between the side x side targets of two view x projection matrices, measured at
// `point`: true when they see the world in the same direction and the shift is whole, even (the
// half-size layers move by whole texels too) and smaller than the target in both directions.
bool EvenTexelShift(const Matrix& before, const Matrix& after, const Vector3& point, int side, TexelShift& shift);

// A shift's copy within a side x side target: the texels that were in the target before, where
// they were (`from`) and where they are now (`to`); both empty when nothing stays.
struct ShiftedCopy {
    gfx::Rect from, to;
};
ShiftedCopy ShiftedTexels(const TexelShift& shift, int side);
// A rectangle of the target before, where it lies after the shift, cut to the target.
gfx::Rect Shifted(const gfx::Rect& rect, const TexelShift& shift, int side);
// The texels the shift brings in, that were outside the target before: a band along the left or
// right edge, and one along the top or bottom edge beside it; none for no shift.
std::vector<gfx::Rect> UncoveredBands(const TexelShift& shift, int side);
