// The game cursor's sprite sheet "Data/Interface/Cursors/Cursors.dds" (512 x 512) and the click
// marker "Data/Interface/Cursors/ClickMarker.dds" (64 x 64).
// Sheet cells: the large arrow at (0, 384, 96, 128); five animations of eight 32 x 32 frames: walk
// at (32 i, 0), take at (32 i, 64), talk at (224 - 32 i, 32), attack at (224 - 32 i, 96) and "nothing
// to do" at (256 + 32 i, 0). The game tints walk and talk green, "nothing" red and the arrow white
// to yellow, so those are drawn white and grey; take and attack keep their own colours. Every shape
// has a dark outline so that it reads over bright meadows and dark rock alike; each cursor's hot spot
// (where the game puts the mouse point) is where the picture points.
#include "data_tree.h"

#include "formats/dds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr int kSheetSide = 512;
constexpr int kMarkerSide = 64;
constexpr int kFrames = 8;
constexpr float kPi = 3.14159265f;

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// Signed distance in texels from a point of the cell to a shape's edge: negative inside.
using Shape = std::function<float(float x, float y)>;

class Canvas {
public:
    explicit Canvas(int side) : side_(side), texels_(size_t(side) * side) {}

    // Paints `shape` inside the cell (cx, cy, w, h): a black outline `outline` texels wide under a fill
    // of `fill`; coverage is sampled 4 x 4 per texel so edges are smooth. `colourAt` may vary the fill.
    void Paint(int cx, int cy, int w, int h, const Shape& shape, Rgba fill, float outline,
               const std::function<Rgba(float, float)>& colourAt = nullptr) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float inside = 0, edge = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) {
                        const float d = shape(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f);
                        inside += d < 0 ? 1.0f / 16 : 0;
                        edge += d < outline ? 1.0f / 16 : 0;
                    }
                const Rgba colour = colourAt ? colourAt(x + 0.5f, y + 0.5f) : fill;
                Rgba& texel = texels_[size_t(cy + y) * side_ + (cx + x)];
                Over(texel, {0.05f, 0.04f, 0.03f, 0.85f * edge});
                Over(texel, {colour.r, colour.g, colour.b, colour.a * inside});
            }
    }

    std::vector<uint8_t> Dds() const {
        DdsImage image;
        image.format = DdsFormat::A8R8G8B8;
        image.width = image.height = static_cast<uint32_t>(side_);
        image.levels.push_back({image.width, image.height, 0, texels_.size() * 4});
        image.data.resize(texels_.size() * 4);
        auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        for (size_t i = 0; i < texels_.size(); ++i) {
            const Rgba& t = texels_[i];
            image.data[4 * i + 0] = byte(t.b);
            image.data[4 * i + 1] = byte(t.g);
            image.data[4 * i + 2] = byte(t.r);
            image.data[4 * i + 3] = byte(t.a);
        }
        return WriteDds(image);
    }

private:
    // Straight-alpha "over".
    static void Over(Rgba& under, const Rgba& over) {
        const float a = over.a + under.a * (1 - over.a);
        if (a <= 0) return;
        under.r = (over.r * over.a + under.r * under.a * (1 - over.a)) / a;
        under.g = (over.g * over.a + under.g * under.a * (1 - over.a)) / a;
        under.b = (over.b * over.a + under.b * under.a * (1 - over.a)) / a;
        under.a = a;
    }

    int side_;
    std::vector<Rgba> texels_;
};

// ---- shapes ----------------------------------------------------------------------------------------

Shape Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Shape Ellipse(float cx, float cy, float rx, float ry) {
    // Scaled distance: close enough to the true one for outlines of a few texels.
    return [=](float x, float y) { return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1) * std::min(rx, ry); };
}

Shape Ring(const Shape& shape, float halfWidth) {
    return [=](float x, float y) { return std::fabs(shape(x, y)) - halfWidth; };
}

// A segment with round ends.
Shape Capsule(float ax, float ay, float bx, float by, float r) {
    return [=](float x, float y) {
        const float dx = bx - ax, dy = by - ay;
        const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return std::hypot(x - ax - t * dx, y - ay - t * dy) - r;
    };
}

// A simple polygon given clockwise or anticlockwise.
Shape Polygon(std::vector<std::pair<float, float>> points) {
    return [points = std::move(points)](float x, float y) {
        float nearest = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto [xi, yi] = points[i];
            const auto [xj, yj] = points[j];
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
            const float dx = xj - xi, dy = yj - yi;
            const float t = std::clamp(((x - xi) * dx + (y - yi) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
            nearest = std::min(nearest, std::hypot(x - xi - t * dx, y - yi - t * dy));
        }
        return inside ? -nearest : nearest;
    };
}

Shape Union(const Shape& a, const Shape& b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Shape Minus(const Shape& a, const Shape& b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

const Rgba kWhite{1, 1, 1, 1};
const Rgba kLightGrey{0.82f, 0.84f, 0.86f, 1};

// ---- the cursors -------------------------------------------------------------------------------------

// Frame i of a ping-pong animation as a phase 0..1.
float Phase(int frame) {
    return static_cast<float>(frame) / (kFrames - 1);
}

// Walk (hot spot 16, 22): an arrow pointing down at a ring on the ground that widens frame by frame.
void PaintWalk(Canvas& canvas, int frame) {
    const int cx = 32 * frame, cy = 0;
    const float p = Phase(frame);
    const float rx = 7.0f + 5.0f * p;
    canvas.Paint(cx, cy, 32, 32, Ring(Ellipse(16, 22, rx, rx * 0.42f), 1.1f), {1, 1, 1, 1.0f - 0.4f * p}, 1.5f);
    const float tip = 19.0f - 3.0f * p;
    canvas.Paint(cx, cy, 32, 32,
                 Polygon({{16, tip},
                          {9, tip - 7},
                          {13.5f, tip - 7},
                          {13.5f, tip - 15},
                          {18.5f, tip - 15},
                          {18.5f, tip - 7},
                          {23, tip - 7}}),
                 kWhite, 1.6f);
}

// Take (hot spot 16, 22): a golden chest with an arrow rising out of it.
void PaintTake(Canvas& canvas, int frame) {
    const int cx = 32 * frame, cy = 64;
    const float p = Phase(frame);
    const Rgba gold{0.95f, 0.72f, 0.18f, 1}, wood{0.55f, 0.32f, 0.14f, 1};
    canvas.Paint(cx, cy, 32, 32, Polygon({{7, 18}, {25, 18}, {25, 28}, {7, 28}}), wood, 1.5f,
                 [&](float, float y) { return y < 21 ? gold : wood; });
    canvas.Paint(cx, cy, 32, 32, Polygon({{14.5f, 20}, {17.5f, 20}, {17.5f, 24}, {14.5f, 24}}), gold, 0.8f);
    const float top = 3.0f + 3.0f * (1 - p);
    canvas.Paint(
        cx, cy, 32, 32,
        Polygon({{16, top}, {23, top + 7}, {18.5f, top + 7}, {18.5f, 16}, {13.5f, 16}, {13.5f, top + 7}, {9, top + 7}}),
        kWhite, 1.5f);
}

// Talk (hot spot at the centre): a speech bubble whose three dots appear one after another.
void PaintTalk(Canvas& canvas, int frame) {
    const int cx = 224 - 32 * frame, cy = 32;
    const Shape bubble = Union(Ellipse(16, 14, 13, 9.5f), Polygon({{8, 19}, {15, 21}, {6, 29}}));
    const int dots = frame * 4 / kFrames; // 0..3
    Shape cut = Circle(-10, -10, 0.1f);
    for (int d = 0; d < dots; ++d)
        cut = Union(cut, Circle(10.0f + 6.0f * d, 14, 1.9f));
    canvas.Paint(cx, cy, 32, 32, Minus(bubble, cut), kWhite, 1.6f);
}

// Attack (hot spot 16, 22): two crossed swords with a spark at the crossing that flares and fades.
void PaintAttack(Canvas& canvas, int frame) {
    const int cx = 224 - 32 * frame, cy = 96;
    const float p = Phase(frame);
    const Rgba steel{0.86f, 0.9f, 0.95f, 1}, hilt{0.8f, 0.55f, 0.15f, 1}, spark{1, 0.35f, 0.1f, 1};
    for (const float side : {-1.0f, 1.0f}) {
        const float x0 = 16 + side * 11, x1 = 16 - side * 10;
        canvas.Paint(cx, cy, 32, 32, Capsule(x0, 27, x1, 4, 1.6f), steel, 1.4f);
        canvas.Paint(cx, cy, 32, 32, Capsule(x0 - side * 4, 23, x0 + side * 1.5f, 27.5f, 1.3f), hilt, 1.2f);
        canvas.Paint(cx, cy, 32, 32, Capsule(x0 + side * 0.5f, 27.5f, x0 + side * 2.2f, 30, 1.4f), hilt, 1.0f);
    }
    if (p > 0.1f) canvas.Paint(cx, cy, 32, 32, Circle(16, 14, 1.0f + 3.0f * p), {spark.r, spark.g, spark.b, p}, 0.6f);
}

// Nothing to do (hot spot 16, 22): a barred circle that breathes.
void PaintNothing(Canvas& canvas, int frame) {
    const int cx = 256 + 32 * frame, cy = 0;
    const float r = 9.0f + 1.2f * std::sin(Phase(frame) * kPi);
    const Shape sign = Union(Ring(Circle(16, 16, r), 1.8f),
                             Capsule(16 - r * 0.68f, 16 - r * 0.68f, 16 + r * 0.68f, 16 + r * 0.68f, 1.8f));
    canvas.Paint(cx, cy, 32, 32, sign, kWhite, 1.6f);
}

// The large arrow of the interface (hot spot at its tip, texel 18, 0), pale with a brighter edge so
// the white-to-yellow pulse shows.
void PaintArrow(Canvas& canvas) {
    const Shape arrow = Polygon({{18, 4}, {18, 100}, {42, 77}, {59, 117}, {73, 111}, {56, 71}, {88, 71}});
    canvas.Paint(0, 384, 96, 128, arrow, kWhite, 4.0f, [&](float x, float y) {
        const float shade = 0.78f + 0.22f * std::clamp(1.0f - (x - 18) / 70.0f - y / 400.0f, 0.0f, 1.0f);
        return Rgba{shade, shade, shade * 0.98f, 1};
    });
}

// The click marker on the ground where the hero walks: a ring with four notches, white (the game
// tints and fades it).
std::vector<uint8_t> ClickMarker() {
    Canvas canvas(kMarkerSide);
    const float c = kMarkerSide / 2.0f;
    Shape ring = Ring(Circle(c, c, 24), 3.0f);
    for (int k = 0; k < 4; ++k) {
        const float a = kPi / 4 + k * kPi / 2;
        ring = Minus(ring, Circle(c + 24 * std::cos(a), c + 24 * std::sin(a), 4.5f));
    }
    canvas.Paint(0, 0, kMarkerSide, kMarkerSide, Union(ring, Circle(c, c, 4)), kLightGrey, 2.0f);
    return canvas.Dds();
}

} // namespace

void GenerateCursors(DataTree& tree) {
    Canvas sheet(kSheetSide);
    for (int frame = 0; frame < kFrames; ++frame) {
        PaintWalk(sheet, frame);
        PaintTake(sheet, frame);
        PaintTalk(sheet, frame);
        PaintAttack(sheet, frame);
        PaintNothing(sheet, frame);
    }
    PaintArrow(sheet);
    tree.WriteFile("Data/Interface/Cursors/Cursors.dds", sheet.Dds());
    tree.WriteFile("Data/Interface/Cursors/ClickMarker.dds", ClickMarker());
}
