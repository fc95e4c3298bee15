/*
 * Turns clip-space bounds into even-edged texel rectangles on a square target, and grows, halves
 * and unites such rectangles. The functions share no state. Empty rectangles are set aside before
 * a union or a growth, so their coordinates cannot stretch a result.
 */
#include "session/shadow_rect.h"

#include <algorithm>
#include <cmath>

namespace {

// A texel coordinate rounded `down` or up, to an even texel, within 0 .. side; a coordinate far
// outside (an infinite one too) stops at the border.
int32_t EvenTexel(float texel, bool down, int side) {
    // Limited before the cast, since converting a float outside int32_t's range is undefined.
    const float limited = std::clamp(texel, -1.0f, static_cast<float>(side) + 1.0f);
    const auto whole = static_cast<int32_t>(down ? std::floor(limited) : std::ceil(limited));
    const int32_t even = down ? whole - (whole & 1) : whole + (whole & 1);
    return std::clamp(even, 0, side);
}

} // namespace

gfx::Rect Union(const gfx::Rect& a, const gfx::Rect& b) {
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

gfx::Rect Grown(const gfx::Rect& rect, int texels, int side) {
    if (IsEmpty(rect)) return {};
    return {std::max(rect.left - texels, 0), std::max(rect.top - texels, 0), std::min(rect.right + texels, side),
            std::min(rect.bottom + texels, side)};
}

gfx::Rect CoveredTexels(const ClipBounds& bounds, int side) {
    if (bounds.Empty()) return {};
    const float half = 0.5f * static_cast<float>(side);
    const float margin = kShadowCoverMargin;
    // Clip y points up, so maxY gives the top row. With side 2048, x from -0.5 to 0 gives left 512
    // - 2 = 510 and right 1024 + 2 = 1026.
    const gfx::Rect rect{EvenTexel((bounds.minX + 1.0f) * half - margin, true, side),
                         EvenTexel((1.0f - bounds.maxY) * half - margin, true, side),
                         EvenTexel((bounds.maxX + 1.0f) * half + margin, false, side),
                         EvenTexel((1.0f - bounds.minY) * half + margin, false, side)};
    // Bounds wholly off the target have both edges clamped to one border.
    return IsEmpty(rect) ? gfx::Rect{} : rect;
}

gfx::Rect Halved(const gfx::Rect& rect) {
    return {rect.left / 2, rect.top / 2, rect.right / 2, rect.bottom / 2};
}

std::vector<gfx::Rect> Merged(std::vector<gfx::Rect> rects, int gap) {
    std::erase_if(rects, gfx::IsEmpty);
    const auto near = [gap](const gfx::Rect& a, const gfx::Rect& b) {
        // Both axes must be close: with gap 8, a right edge at 10 is near a left edge at 17, not
        // 18.
        return a.left < b.right + gap && b.left < a.right + gap && a.top < b.bottom + gap && b.top < a.bottom + gap;
    };
    // The search restarts after each union, as the larger box may now be near one already passed;
    // each union removes a rectangle, so it ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size() && !merged; ++j)
                if (near(rects[i], rects[j])) {
                    rects[i] = Union(rects[i], rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
    }
    return rects;
}
