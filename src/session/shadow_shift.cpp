#include "session/shadow_shift.h"

#include "session/shadow_rect.h"

#include <algorithm>
#include <cmath>

namespace {

// The translation may be off a whole texel by the rounding of the matrices, no more.
constexpr float kWholeTexelTolerance = 0.01f;
// Matrices that see the world in another direction differ in how x and y follow the world by more
// than this; the rounding of two look-at views in one direction stays far below it (a shift that
// differs across the light's square by a hundredth of a texel at 2048 texels).
constexpr float kSameDirectionTolerance = 1e-7f;

float Snapped(float value, float step) {
    return std::round(value / step) * step;
}

} // namespace

Vector3 SnappedLightFocus(const Vector3& focus, const Vector3& lightDirection, float step) {
    // The axes the light camera's look-at view builds from its direction and the up vector.
    const Vector3 forward = Normalise(lightDirection);
    const Vector3 right = Normalise(Cross({0, 1, 0}, forward));
    const Vector3 up = Cross(forward, right);
    const float x = Dot(focus, right), y = Dot(focus, up);
    return focus + right * (Snapped(x, step) - x) + up * (Snapped(y, step) - y);
}

bool EvenTexelShift(const Matrix& before, const Matrix& after, const Vector3& point, int side, TexelShift& shift) {
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column)
            if (std::fabs(before.m[row][column] - after.m[row][column]) > kSameDirectionTolerance) return false;
    const Vector3 was = TransformCoord(point, before), is = TransformCoord(point, after);
    const float half = 0.5f * static_cast<float>(side);
    // Clip y points up, rows down.
    const float x = (is.x - was.x) * half, y = (was.y - is.y) * half;
    const float wholeX = std::round(x), wholeY = std::round(y);
    if (std::fabs(x - wholeX) > kWholeTexelTolerance || std::fabs(y - wholeY) > kWholeTexelTolerance) return false;
    shift = {static_cast<int32_t>(wholeX), static_cast<int32_t>(wholeY)};
    return shift.x % 2 == 0 && shift.y % 2 == 0 && std::abs(shift.x) < side && std::abs(shift.y) < side;
}

ShiftedCopy ShiftedTexels(const TexelShift& shift, int side) {
    const gfx::Rect to{std::max(shift.x, 0), std::max(shift.y, 0), std::min(side, side + shift.x),
                       std::min(side, side + shift.y)};
    if (IsEmpty(to)) return {};
    return {{to.left - shift.x, to.top - shift.y, to.right - shift.x, to.bottom - shift.y}, to};
}

gfx::Rect Shifted(const gfx::Rect& rect, const TexelShift& shift, int side) {
    if (IsEmpty(rect)) return {};
    const gfx::Rect moved{std::clamp(rect.left + shift.x, 0, side), std::clamp(rect.top + shift.y, 0, side),
                          std::clamp(rect.right + shift.x, 0, side), std::clamp(rect.bottom + shift.y, 0, side)};
    return IsEmpty(moved) ? gfx::Rect{} : moved;
}

std::vector<gfx::Rect> UncoveredBands(const TexelShift& shift, int side) {
    std::vector<gfx::Rect> bands;
    const ShiftedCopy kept = ShiftedTexels(shift, side);
    if (IsEmpty(kept.to)) {
        bands.push_back({0, 0, side, side});
        return bands;
    }
    if (kept.to.left > 0) bands.push_back({0, 0, kept.to.left, side});
    if (kept.to.right < side) bands.push_back({kept.to.right, 0, side, side});
    if (kept.to.top > 0) bands.push_back({kept.to.left, 0, kept.to.right, kept.to.top});
    if (kept.to.bottom < side) bands.push_back({kept.to.left, kept.to.bottom, kept.to.right, side});
    return bands;
}
