// The texel rectangles of the shadow pass's partial redraw: what the creatures cover on the light
// camera's side x side work target, and how far a redraw of them reaches into each layer. Rows
// count from the top, right and bottom are exclusive (as gfx::Rect; gfx::IsEmpty tells an empty one).
#pragma once

#include "platform/gfx/gfx_types.h"
#include "render/clip_bounds.h"

#include <vector>

// Texels the creatures' draws may differ by from the box of their vertices: the target's
// pixel-centre shift and the rounding of the rasteriser.
constexpr int kShadowCoverMargin = 2;
// How far the smoothing of layer 0 reads round a texel (one-texel taps, filtered).
constexpr int kShadowBlurReach = 2;
// Rectangles redrawn nearer each other than this are drawn as one: the redraw of each reaches two
// blur reaches round it.
constexpr int kShadowRectGap = 4 * kShadowBlurReach;

// The smallest rectangle holding both (an empty one adds nothing).
gfx::Rect Union(const gfx::Rect& a, const gfx::Rect& b);
// Wider by `texels` on every side, within the side x side target.
gfx::Rect Grown(const gfx::Rect& rect, int texels, int side);
// The texels of a clip-space rectangle on a side x side target (clip y up, rows down), rounded
// outwards, widened by kShadowCoverMargin, its edges on even texels (so that the 2:1 copy into the
// half-size layers gives the texels a whole copy gives) and kept within the target. side is even.
gfx::Rect CoveredTexels(const ClipBounds& bounds, int side);
// The rectangle of a half-size copy of an even-edged rectangle.
gfx::Rect Halved(const gfx::Rect& rect);
// The rectangles without the empty ones, those less than `gap` texels apart united, until every two
// left are at least that far apart.
std::vector<gfx::Rect> Merged(std::vector<gfx::Rect> rects, int gap);
