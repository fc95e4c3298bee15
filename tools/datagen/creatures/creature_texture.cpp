/*
 * Paints a square atlas of material cells from a palette, a style and a seed. PaintCreatureTexture
 * walks the cells row by row, turns each texel into u and v inside its cell, and takes the colour
 * from the painter at that cell's index in kPainters. The painters keep no state, so the same
 * inputs give the same image. Where a painter returns early, the order of its tests is the order
 * of its layers, topmost first. CellRect and HandRect give the meshes the matching rectangles,
 * pulled in from the cell borders.
 */
#include "creatures/creature_texture.h"

#include <stb_perlin.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCells = 4;
// 256 / 4 = 64 texels, so one texel spans about 0.0156 in u or v. Painted details narrower than
// that can fall between two texel centres and vanish.
constexpr int kCellSize = kCreatureTextureSize / kCells;
// Texture coordinates of the front of a lathed part.
constexpr float kFront = 0.25f;

// The seed picks a slice of the 3D noise along z, so seeds that differ by a multiple of 97 give
// the same pattern. The 0.37 keeps z off whole numbers, where gradient noise has its zero lattice
// points.
float Noise(float x, float y, uint32_t seed, float scale) {
    return stb_perlin_noise3(x * scale, y * scale, static_cast<float>(seed % 97) + 0.37f, 0, 0, 0);
}

// The weights add up to 1, so the sum keeps the range of a single Noise call. Each octave takes
// another slice through its seed offset.
float Fbm(float x, float y, uint32_t seed) {
    return 0.6f * Noise(x, y, seed, 6.0f) + 0.3f * Noise(x, y, seed + 11, 14.0f) + 0.1f * Noise(x, y, seed + 23, 31.0f);
}

// Distance in u around a lathed part, wrapping at 1.
float AroundDistance(float u, float centre) {
    // For u = 0.95 and centre 0.25, d is 0.7 and the way across the seam is 0.3, so 0.3 is
    // returned. The result is at most 0.5 while u and centre differ by no more than 1.
    float d = std::fabs(u - centre);
    return std::min(d, 1.0f - d);
}

// A squared distance scaled by the radii: below 1 is inside the ellipse, so callers need no square
// root.
float Ellipse(float u, float v, float cu, float cv, float ru, float rv) {
    const float du = AroundDistance(u, cu) / ru, dv = (v - cv) / rv;
    return du * du + dv * dv;
}

using Painter = Rgb (*)(const CreaturePalette&, const CreatureTextureStyle&, float u, float v, uint32_t seed);

Rgb Skin(const CreaturePalette& p, const CreatureTextureStyle&, float u, float v, uint32_t seed) {
    return Shade(p.skin, 0.92f + 0.12f * Fbm(u, v, seed));
}

Rgb Face(const CreaturePalette& p, const CreatureTextureStyle& style, float u, float v, uint32_t seed) {
    const float n = Fbm(u, v, seed);
    const bool front = AroundDistance(u, kFront) < 0.2f;
    switch (style.face) {
    case FaceKind::Skull: {
        Rgb c = Shade(p.bone, 0.9f + 0.15f * n);
        // The small ellipse inside each socket is tested only once the texel is known to lie in a
        // socket, so the glow always has a dark rim.
        if (Ellipse(u, v, kFront - 0.055f, 0.47f, 0.04f, 0.07f) < 1 ||
            Ellipse(u, v, kFront + 0.055f, 0.47f, 0.04f, 0.07f) < 1)
            return Ellipse(u, v, kFront - 0.055f, 0.47f, 0.015f, 0.025f) < 1 ||
                           Ellipse(u, v, kFront + 0.055f, 0.47f, 0.015f, 0.025f) < 1
                       ? p.glow
                       : Rgb{20, 15, 12};
        if (Ellipse(u, v, kFront, 0.56f, 0.02f, 0.03f) < 1) return Rgb{30, 25, 20};
        // One texel moves u * 160 on by 2.5, so the whole part runs 1, 3, 6, 8, 11, 13: two odd
        // texels, then two even ones. Teeth and gaps are therefore two texels wide.
        if (front && v > 0.63f && v < 0.7f)
            return (static_cast<int>(u * 160) % 2) ? Rgb{40, 35, 28} : Shade(p.bone, 1.05f);
        return c;
    }
    case FaceKind::Shade: {
        Rgb c = Shade(p.cloak, 0.5f + 0.3f * n);
        if (Ellipse(u, v, kFront - 0.05f, 0.5f, 0.03f, 0.03f) < 1 ||
            Ellipse(u, v, kFront + 0.05f, 0.5f, 0.03f, 0.03f) < 1)
            return p.glow;
        return c;
    }
    default:
        break;
    }
    // Hair: the top, and the back down to the neck.
    const bool back = AroundDistance(u, kFront + 0.5f) < 0.3f;
    // The sine makes the hairline wander between v = 0.24 and 0.32. The back reaches 0.3 either
    // side of u = 0.75, which leaves free just the 0.2 either side of the front where the face is
    // painted.
    if (style.face != FaceKind::Goblin && style.face != FaceKind::Demon &&
        (v < 0.28f + 0.04f * std::sin(u * 40.0f) || (back && v < 0.62f)))
        return Shade(p.hair, 0.8f + 0.3f * Noise(u, v * 0.2f, seed, 40.0f));
    Rgb c = Shade(p.skin, 0.93f + 0.1f * n);
    // Cheeks a little warmer, the chin a little darker.
    if (Ellipse(u, v, kFront, 0.55f, 0.12f, 0.08f) < 1) c = Mix(c, Rgb{200, 90, 80}, 0.08f);
    const float eyeSize = style.face == FaceKind::Goblin ? 1.5f : 1.0f;
    for (const float side : {-1.0f, 1.0f}) {
        const float eu = kFront + side * 0.05f;
        if (Ellipse(u, v, eu, 0.47f, 0.025f * eyeSize, 0.022f * eyeSize) < 1) {
            // The pupil is tested inside the white of the eye and both return, so no later layer
            // can paint over an eye.
            if (Ellipse(u, v, eu, 0.47f, 0.011f * eyeSize, 0.016f * eyeSize) < 1)
                return style.face == FaceKind::Demon ? p.glow : Mix(p.eye, Rgb{10, 10, 10}, 0.4f);
            return style.face == FaceKind::Demon ? Rgb{40, 10, 5} : Rgb{235, 230, 220};
        }
        // Brows.
        if (AroundDistance(u, eu) < 0.03f && v > 0.41f && v < 0.43f) return Shade(p.hair, 0.6f);
    }
    // The two texels beside the front have their centres 0.0078 away from it, just within 0.008. A
    // narrower limit would lose the ridge altogether.
    if (AroundDistance(u, kFront) < 0.008f && v > 0.47f && v < 0.56f) c = Shade(c, 0.85f); // nose ridge
    if (Ellipse(u, v, kFront, 0.63f, 0.035f, 0.008f) < 1) return Mix(Rgb{120, 40, 40}, c, 0.3f);
    if (style.face == FaceKind::Goblin && front && v > 0.64f && v < 0.67f && AroundDistance(u, kFront) < 0.04f)
        return (static_cast<int>(u * 200) % 3) ? Rgb{230, 220, 180} : Rgb{50, 20, 20};
    // The mouth has already returned above, so the beard grows around it.
    if (style.face == FaceKind::Bearded && front && v > 0.58f && !(Ellipse(u, v, kFront, 0.63f, 0.035f, 0.01f) < 1))
        return Shade(p.hair, 0.75f + 0.35f * Noise(u * 0.3f, v, seed, 50.0f));
    return c;
}

Rgb Hair(const CreaturePalette& p, const CreatureTextureStyle&, float u, float v, uint32_t seed) {
    // Scaling u down stretches the noise around the part, which turns it into streaks. The factor
    // stays between about 0.75 and 1.1.
    return Shade(p.hair, 0.75f + 0.35f * (0.5f + 0.5f * Noise(u * 0.15f, v, seed, 60.0f)));
}

Rgb Weave(Rgb base, float u, float v, uint32_t seed) {
    const int x = static_cast<int>(u * 200.0f), y = static_cast<int>(v * 200.0f);
    // The two factors average 1, so the checker adds texture without making the cloth lighter or
    // darker overall.
    const float weave = ((x + y) % 2 == 0) ? 0.96f : 1.04f;
    return Shade(base, weave * (0.9f + 0.15f * Fbm(u, v, seed)));
}

Rgb Tunic(const CreaturePalette& p, const CreatureTextureStyle& style, float u, float v, uint32_t seed) {
    if (style.plateTunic) {
        // The last term peaks where the distance from the front is 0.125, an eighth of a turn to
        // either side. There it adds 0.15, at the front 0.075, and at the back it takes 0.075
        // away.
        Rgb c = Shade(p.metal, 0.85f + 0.2f * Noise(u, v, seed, 30.0f) +
                                   0.15f * (1.0f - std::fabs(AroundDistance(u, kFront) * 4 - 0.5f)));
        // Five plates from top to bottom. The first 7% of each is the dark joint, and a row of
        // rivets runs around its middle.
        const float band = std::fmod(v * 5.0f, 1.0f);
        if (band < 0.07f) return Shade(c, 0.55f);
        if (band > 0.45f && band < 0.55f && static_cast<int>(u * 24.0f) % 2 == 0 && std::fmod(u * 24.0f, 1.0f) < 0.3f)
            return Shade(p.metal, 1.35f);
        if (v > 0.86f) return Shade(p.leather, 0.8f);
        return c;
    }
    Rgb c = Weave(p.tunic, u, v, seed);
    // Wear changes only the base colour, so the collar, belt and lacing below are painted over it
    // unpatched.
    if (style.ragged && Fbm(u * 2.0f, v * 2.0f, seed + 5) > 0.35f) c = Shade(Mix(p.tunic, p.leather, 0.5f), 0.8f);
    if (v < 0.06f) return Weave(p.trim, u, v, seed); // collar
    if (v > 0.82f && v < 0.93f) {                    // belt and buckle
        // Inside the buckle, dark slots lie between 0.02 and 0.035 from the front; the centre and
        // the upper and lower edges stay bright.
        if (AroundDistance(u, kFront) < 0.035f)
            return (v > 0.845f && v < 0.905f && AroundDistance(u, kFront) > 0.02f) ? Shade(p.trim, 0.6f)
                                                                                   : Shade(p.trim, 1.2f);
        return Shade(p.leather, 0.7f + 0.1f * Noise(u, v, seed, 40.0f));
    }
    // Lacing down the front of the chest.
    if (AroundDistance(u, kFront) < 0.012f && v < 0.5f) return Shade(p.tunic, 0.55f);
    // The dark lace line has returned already, so these crossings show only on both sides of it.
    if (AroundDistance(u, kFront) < 0.03f && v < 0.5f && std::fmod(v * 30.0f, 1.0f) < 0.25f) return Shade(p.trim, 1.1f);
    // Folds.
    return Shade(c, 0.93f + 0.07f * std::sin(u * 50.0f + 3.0f * Noise(u, v, seed, 5.0f)));
}

Rgb Sleeve(const CreaturePalette& p, const CreatureTextureStyle& style, float u, float v, uint32_t seed) {
    if (style.plateTunic) return Shade(p.metal, 0.8f + 0.25f * (0.5f + 0.5f * std::sin(v * 30.0f)));
    if (v > 0.86f) return Weave(p.trim, u, v, seed);
    return Shade(Weave(p.tunic, u, v, seed), 0.92f);
}

Rgb Trousers(const CreaturePalette& p, const CreatureTextureStyle&, float u, float v, uint32_t seed) {
    Rgb c = Weave(p.trousers, u, v, seed);
    if (AroundDistance(u, kFront + 0.5f) < 0.01f) c = Shade(c, 0.7f); // seam at the back
    return Shade(c, 0.92f + 0.08f * std::sin(v * 40.0f + u * 7.0f));
}

Rgb Leather(const CreaturePalette& p, const CreatureTextureStyle&, float u, float v, uint32_t seed) {
    Rgb c = Shade(p.leather, 0.85f + 0.25f * Fbm(u * 1.5f, v * 1.5f, seed));
    // The 0.01 tolerance catches one texel row per seam: row 6 at v = 0.1016 and row 57 at v =
    // 0.8984.
    if ((std::fabs(v - 0.1f) < 0.01f || std::fabs(v - 0.9f) < 0.01f) && static_cast<int>(u * 60.0f) % 2 == 0)
        return Shade(p.trim, 0.9f); // stitches
    return c;
}

Rgb Metal(const CreaturePalette& p, const CreatureTextureStyle&, float u, float v, uint32_t seed) {
    // The last term brightens the top of the part by up to 0.25 and fades to nothing at the
    // bottom.
    Rgb c = Shade(p.metal, 0.8f + 0.12f * Noise(u * 0.2f, v * 8.0f, seed, 20.0f) + 0.25f * (1.0f - v));
    const float fu = std::fmod(u * 8.0f, 1.0f), fv = std::fmod(v * 4.0f, 1.0f);
    if (std::fabs(fu - 0.5f) < 0.1f && std::fabs(fv - 0.5f) < 0.1f) return Shade(p.metal, 1.4f); // rivets
    if (fv < 0.04f) return Shade(p.metal, 0.5f);
    return c;
}

Rgb Wood(const CreaturePalette& p, const CreatureTextureStyle&, float u, float v, uint32_t seed) {
    // The noise shifts the phase of the sine, so the grain lines running along v waver instead of
    // standing straight.
    const float grain = std::sin(u * 90.0f + 6.0f * Noise(u, v, seed, 3.0f));
    return Shade(p.wood, 0.85f + 0.15f * grain + 0.05f * Noise(u, v, seed, 30.0f));
}

Rgb Blade(const CreaturePalette& p, const CreatureTextureStyle&, float u, float v, uint32_t seed) {
    Rgb c = Mix(p.metal, Rgb{235, 240, 250}, 0.4f + 0.4f * (0.5f + 0.5f * std::sin(u * 12.0f)));
    return Shade(c, 0.9f + 0.1f * Noise(u, v, seed, 25.0f));
}

Rgb Cloak(const CreaturePalette& p, const CreatureTextureStyle& style, float u, float v, uint32_t seed) {
    Rgb c = Weave(p.cloak, u, v, seed);
    c = Shade(c, 0.8f + 0.2f * std::sin(u * 30.0f + 2.0f * Noise(u, v, seed, 4.0f)));
    // The hem is decided before the wear, so ragged cloaks keep a whole trimmed edge.
    if (v > 0.93f) return Shade(p.trim, 0.9f);
    if (style.ragged && v > 0.8f && Noise(u, v, seed, 20.0f) > 0.2f) return Shade(c, 0.6f);
    return c;
}

Rgb Fur(const CreaturePalette& p, const CreatureTextureStyle& style, float u, float v, uint32_t seed) {
    float n = 0.5f + 0.5f * Noise(u * 0.3f, v * 3.0f, seed, 40.0f);
    Rgb c = Shade(p.fur, 0.7f + 0.5f * n);
    if (style.stripedFur && std::sin(u * 40.0f + 4.0f * Noise(u, v, seed, 3.0f)) > 0.6f) c = Shade(c, 0.55f);
    // The belly is blended after the stripes, so they still show through it faintly.
    if (v > 0.7f) c = Mix(c, p.skin, 0.35f); // lighter belly
    return c;
}

Rgb Bone(const CreaturePalette& p, const CreatureTextureStyle&, float u, float v, uint32_t seed) {
    Rgb c = Shade(p.bone, 0.88f + 0.15f * Fbm(u, v, seed));
    // Noise crosses zero along thin winding curves; keeping only values close to zero draws those
    // curves as cracks.
    if (std::fabs(Noise(u, v, seed + 3, 9.0f)) < 0.02f) return Shade(p.bone, 0.55f); // cracks
    return c;
}

Rgb Glow(const CreaturePalette& p, const CreatureTextureStyle&, float u, float v, uint32_t seed) {
    return Mix(p.glow, Rgb{255, 250, 210}, 0.3f + 0.3f * (0.5f + 0.5f * Noise(u, v, seed, 10.0f)));
}

Rgb Trim(const CreaturePalette& p, const CreatureTextureStyle&, float u, float v, uint32_t seed) {
    Rgb c = Shade(p.trim, 0.9f + 0.15f * Noise(u, v, seed, 20.0f));
    // The sum of u and v is constant along diagonals, which gives slanted bright bands 4 texels
    // wide in every 16.
    if (static_cast<int>(u * 16.0f + v * 16.0f) % 4 == 0) c = Shade(c, 1.25f);
    return c;
}

Rgb Scales(const CreaturePalette& p, const CreatureTextureStyle&, float u, float v, uint32_t seed) {
    const float su = u * 24.0f, sv = v * 16.0f;
    const float row = std::floor(sv);
    // Odd rows shift by half a scale, so each scale sits over the gap between two in the next row.
    const float fu = std::fmod(su + (static_cast<int>(row) % 2) * 0.5f, 1.0f), fv = sv - row;
    // Measured from the top middle of the scale, so brightness falls off towards its sides and
    // lower edge.
    const float edge = std::sqrt((fu - 0.5f) * (fu - 0.5f) + fv * fv * 0.8f);
    Rgb c = Shade(p.fur, 0.75f + 0.35f * (1.0f - edge) + 0.1f * Noise(u, v, seed, 10.0f));
    if (v > 0.7f) c = Mix(c, p.skin, 0.45f);
    return c;
}

// Indexed by CreatureCell, so the order must match that enum exactly; a swapped pair would paint
// one material where meshes expect another.
constexpr Painter kPainters[16] = {Face, Hair,  Skin,  Tunic, Sleeve, Trousers, Leather, Metal,
                                   Wood, Blade, Cloak, Fur,   Bone,   Glow,     Trim,    Scales};

} // namespace

namespace {
// A margin of a texel and a half keeps filtering inside the cell.
constexpr float kCellMargin = 1.5f / kCreatureTextureSize;
constexpr float kHandShare = 0.25f;
} // namespace

// The skin cell loses its lowest quarter to the hands. Of its 64 texel rows this rectangle spans
// 1.5 to 46.5 and HandRect 49.5 to 62.5, so filtering on one never picks up the other.
AtlasRect CellRect(CreatureCell cell) {
    const AtlasRect r = AtlasCell(kCells, kCells, cell);
    const float bottom = cell == CELL_SKIN ? r.v1 - (r.v1 - r.v0) * kHandShare : r.v1;
    return {r.u0 + kCellMargin, r.v0 + kCellMargin, r.u1 - kCellMargin, bottom - kCellMargin};
}

AtlasRect HandRect() {
    const AtlasRect r = AtlasCell(kCells, kCells, CELL_SKIN);
    return {r.u0 + kCellMargin, r.v1 - (r.v1 - r.v0) * kHandShare + kCellMargin, r.u1 - kCellMargin,
            r.v1 - kCellMargin};
}

RgbImage PaintCreatureTexture(const CreaturePalette& palette, const CreatureTextureStyle& style, uint32_t seed) {
    RgbImage image(kCreatureTextureSize, kCreatureTextureSize);
    for (int cell = 0; cell < kCells * kCells; ++cell) {
        const int x0 = (cell % kCells) * kCellSize, y0 = (cell / kCells) * kCellSize;
        for (int y = 0; y < kCellSize; ++y)
            for (int x = 0; x < kCellSize; ++x) {
                // Sampling at texel centres keeps u and v strictly between 0 and 1, so the fmod
                // and integer casts in the painters never see a negative value.
                const float u = (static_cast<float>(x) + 0.5f) / kCellSize,
                            v = (static_cast<float>(y) + 0.5f) / kCellSize;
                // The step of 7 per cell gives each cell its own noise seed, so materials sharing
                // a painter formula do not repeat the same blotches.
                image.At(x0 + x, y0 + y) =
                    kPainters[cell](palette, style, u, v, seed + static_cast<uint32_t>(cell) * 7);
            }
    }
    return image;
}
