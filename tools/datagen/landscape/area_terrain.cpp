/*
 * Shapes the height map of an area from its plan and derives walkable cells, grass, slopes and
 * surface weights from it. The constructor runs Shape once, and the later queries only read the
 * heights, mostly through HeightAt. TerrainOf builds an area's terrain on first use and shares it
 * between threads. WayPoints turns heights and bridges into a cell map, which ReachableFromStart
 * floods from the hero's start to find where he can walk.
 */
#include "area_terrain.h"

#include <stb_perlin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>

namespace {

using area_plan::Course;
using area_plan::Place;
using area_plan::Point;

constexpr int kMapSide = static_cast<int>(kMaxLandscapePixels);
constexpr int kCellSide = static_cast<int>(kWayPointsSide);

// The edges may be given in falling order, as Wetness does, which makes the result fall from 1 to
// 0 as x rises. Equal edges would divide by zero.
float SmoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float Fbm(float x, float z, int seed, int octaves = 5) {
    return stb_perlin_fbm_noise3(x, static_cast<float>(seed) * 17.31f, z, 2.0f, 0.5f, octaves);
}

float SegmentDistance(float x, float z, const Point& a, const Point& b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float lengthSquared = dx * dx + dz * dz;
    float t = lengthSquared > 0.0f ? ((x - a.x) * dx + (z - a.z) * dz) / lengthSquared : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float px = a.x + t * dx - x, pz = a.z + t * dz - z;
    return std::sqrt(px * px + pz * pz);
}

// Distance from a point to the edge of a course (negative inside its half width).
float CourseDistance(float x, float z, const Course& course) {
    float best = std::numeric_limits<float>::max();
    // Comparing i + 1 avoids the wrap of size() - 1 on an empty list. With fewer than two points
    // the distance stays huge, so the course has no effect.
    for (size_t i = 0; i + 1 < course.points.size(); ++i)
        best = std::min(best, SegmentDistance(x, z, course.points[i], course.points[i + 1]));
    return best - course.halfWidth;
}

// An empty list gives the largest float, which SmoothStep turns into 1; that is how an area
// without roads gets road weight 0 everywhere.
float NearestCourse(float x, float z, std::span<const Course> courses) {
    float best = std::numeric_limits<float>::max();
    for (const Course& c : courses)
        best = std::min(best, CourseDistance(x, z, c));
    return best;
}

float PlaceDistance(float x, float z, const Place& p) {
    return std::hypot(x - p.at.x, z - p.at.z) - p.radius;
}

// Separable box blur of a square map, edges clamped.
std::vector<float> Blur(const std::vector<float>& map, int radius) {
    // Rows are averaged into `pass`, then the columns of `pass` into `out`. At radius 7 that takes
    // 30 reads for a pixel instead of 225.
    std::vector<float> pass(map.size()), out(map.size());
    for (int axis = 0; axis < 2; ++axis) {
        const std::vector<float>& src = axis == 0 ? map : pass;
        std::vector<float>& dst = axis == 0 ? pass : out;
        for (int r = 0; r < kMapSide; ++r)
            for (int c = 0; c < kMapSide; ++c) {
                float sum = 0.0f;
                for (int k = -radius; k <= radius; ++k) {
                    const int rr = axis == 0 ? r : std::clamp(r + k, 0, kMapSide - 1);
                    const int cc = axis == 0 ? std::clamp(c + k, 0, kMapSide - 1) : c;
                    sum += src[rr * kMapSide + cc];
                }
                dst[r * kMapSide + c] = sum / static_cast<float>(2 * radius + 1);
            }
    }
    return out;
}

// Every planned place that needs level ground.
std::vector<Place> FlatPlaces(const area_plan::AreaPlan& plan) {
    // Order matters: Shape blends the places one after another, so where they overlap the later
    // one wins, and a person inside the village stands on his own level.
    std::vector<Place> places = {plan.village, plan.bossLair, {"hero start", plan.heroStart, 3.0f}};
    for (const Place& p : plan.people)
        places.push_back(p);
    for (const Place& p : plan.teleports)
        places.push_back(p);
    for (const Place& p : plan.restorers)
        places.push_back(p);
    for (const Point& p : plan.introPoints)
        places.push_back({"intro", p, 2.0f});
    return places;
}

} // namespace

AreaTerrain::AreaTerrain(const area_plan::AreaPlan& plan)
    : plan_(plan), heights_(size_t{kMaxLandscapePixels} * kMaxLandscapePixels, 0.0f) {
    parameters_ = {320, 10, 32, 1.0f, 25.0f};
    Shape();
}

// The steps depend on their order. Smoothing needs the finished natural ground, and water is cut
// last so that no road or levelled place fills a river; a bridge carries the way across instead.
void AreaTerrain::Shape() {
    const float half = Extent() / 2.0f;
    const float water = WaterLevel();
    const int seed = plan_.area;
    const area_plan::Terrain kind = plan_.terrain;
    auto worldX = [&](int c) { return c * parameters_.pixelSize - half; };
    auto worldZ = [&](int r) { return half - r * parameters_.pixelSize; };

    // 1. The natural ground of the area.
    for (int r = 0; r < kMapSide; ++r)
        for (int c = 0; c < kMapSide; ++c) {
            const float x = worldX(c), z = worldZ(r);
            const float broad = Fbm(x / 90.0f, z / 90.0f, seed), fine = Fbm(x / 28.0f, z / 28.0f, seed + 7, 4);
            float h = 0.0f;
            if (kind == area_plan::Terrain::Vale) {
                // Rolling meadows rising to wooded highlands in the north-east, broken by cliff bands.
                h = 7.5f + 4.0f * broad + 1.5f * fine;
                const float highland = SmoothStep(70.0f, 170.0f, x + z + 25.0f * fine);
                const float band = SmoothStep(0.05f, 0.2f, Fbm(x / 45.0f, z / 45.0f, seed + 3, 3));
                h += highland * (7.0f + 6.0f * band);
            } else if (kind == area_plan::Terrain::Canyon) {
                // A high rim and a sunken floor; the floor is the union of the planned canyons.
                const float rim = 20.0f + 2.0f * broad + 1.5f * std::fabs(fine);
                const float floor = 6.5f + 1.0f * broad + 0.5f * fine;
                // The noise shifts the wall in and out so its line is ragged. Up to 0 the ground
                // is floor, and from 7 m outwards it is rim.
                const float edge = NearestCourse(x, z, plan_.canyons) + 4.0f * Fbm(x / 14.0f, z / 14.0f, seed + 5, 3);
                h = floor + (rim - floor) * SmoothStep(0.0f, 7.0f, edge);
            } else {
                // Scorched terraces: plateaus 4 m apart with steep broken edges.
                const float level = 11.0f + 9.0f * broad + 2.0f * fine;
                const float step = std::floor(level / 4.0f), within = level / 4.0f - step;
                // With `level` at 10, step is 2 and within is 0.5, which gives a flat 8 m; at 11.6
                // within is 0.9 and the ground reaches about 11 m, before the fine noise. Only the
                // last 30 percent of a step climbs.
                h = 4.0f * (step + SmoothStep(0.7f, 1.0f, within)) + 0.4f * fine;
            }
            // The border rises a little so the edge of the world reads as a wall of hills.
            const float border = std::max(std::fabs(x), std::fabs(z));
            h += 5.0f * SmoothStep(138.0f, 158.0f, border);
            heights_[r * kMapSide + c] = h;
        }

    // 2. Roads follow a smoothed copy of the ground, above the water; planned places are levelled.
    const std::vector<float> smooth = Blur(heights_, kind == area_plan::Terrain::Waste ? 10 : 7);
    const std::vector<Place> places = FlatPlaces(plan_);
    // Metres are used as pixel indices without dividing, which holds while a pixel is 1 m. The
    // smoothed copy was taken before any levelling, so the places do not influence each other's
    // height.
    auto smoothAt = [&](float x, float z) {
        const int c = std::clamp(static_cast<int>(x + half), 0, kMapSide - 1);
        const int r = std::clamp(static_cast<int>(half - z), 0, kMapSide - 1);
        return smooth[r * kMapSide + c];
    };
    for (int r = 0; r < kMapSide; ++r)
        for (int c = 0; c < kMapSide; ++c) {
            const float x = worldX(c), z = worldZ(r);
            float& h = heights_[r * kMapSide + c];
            const float road = 1.0f - SmoothStep(0.0f, 6.0f, NearestCourse(x, z, plan_.roads));
            // A weight of 1 replaces the ground by the smoothed height, and from 6 m beyond the
            // road's edge nothing changes. The minimum of 1.2 m above the water keeps roads dry in
            // hollows.
            h += (std::max(smooth[r * kMapSide + c], water + 1.2f) - h) * road;
            for (const Place& p : places) {
                const float level = 1.0f - SmoothStep(0.0f, 6.0f, PlaceDistance(x, z, p));
                if (level > 0.0f) h += (std::max(smoothAt(p.at.x, p.at.z), water + 1.2f) - h) * level;
            }
        }

    // 3. Rivers, streams, lakes and pools are cut below the water level.
    for (int r = 0; r < kMapSide; ++r)
        for (int c = 0; c < kMapSide; ++c) {
            const float x = worldX(c), z = worldZ(r);
            float& h = heights_[r * kMapSide + c];
            const float bed = 0.8f + 0.3f * Fbm(x / 12.0f, z / 12.0f, seed + 11, 3);
            float edge = NearestCourse(x, z, plan_.waters);
            for (const Place& p : plan_.pools)
                edge = std::min(edge, PlaceDistance(x, z, p));
            const float bank = SmoothStep(0.0f, 9.0f, edge);
            // Inside the course the ground drops to the bed, then climbs back over 9 m: ground at
            // 7 with a bed of 0.8 becomes 3.9 at a distance of 4.5 m. Taking the minimum keeps
            // ground already below the bed from being raised.
            h = std::min(h, bed + (h - bed) * bank);
            h = std::clamp(h, 0.2f, parameters_.maxAltitude - 0.5f);
        }
}

// Clamping repeats the edge vertices, so HeightAt can ask for a row or column outside the map. The
// stride is kMapSide, whatever size is in use.
float AreaTerrain::VertexHeight(int row, int column) const {
    const int size = static_cast<int>(parameters_.sizePixels);
    row = std::clamp(row, 0, size - 1);
    column = std::clamp(column, 0, size - 1);
    return heights_[row * kMapSide + column];
}

float AreaTerrain::HeightAt(float x, float z) const {
    const float half = Extent() / 2.0f;
    const float fc = (x + half) / parameters_.pixelSize, fr = (half - z) / parameters_.pixelSize;
    const int c = static_cast<int>(std::floor(fc)), r = static_cast<int>(std::floor(fr));
    const float u = fc - c, v = fr - r;
    const float top = VertexHeight(r, c) + (VertexHeight(r, c + 1) - VertexHeight(r, c)) * u;
    const float bottom = VertexHeight(r + 1, c) + (VertexHeight(r + 1, c + 1) - VertexHeight(r + 1, c)) * u;
    return top + (bottom - top) * v;
}

// Takes central differences over 1 m; the result is rise per metre, so 1 means 45 degrees.
float AreaTerrain::SlopeAt(float x, float z) const {
    constexpr float d = 0.5f;
    const float gx = (HeightAt(x + d, z) - HeightAt(x - d, z)) / (2.0f * d);
    const float gz = (HeightAt(x, z + d) - HeightAt(x, z - d)) / (2.0f * d);
    return std::sqrt(gx * gx + gz * gz);
}

float AreaTerrain::RoadWeight(float x, float z) const {
    return 1.0f - SmoothStep(-1.0f, 2.5f, NearestCourse(x, z, plan_.roads));
}

float AreaTerrain::Wetness(float x, float z) const {
    return SmoothStep(WaterLevel() + 1.2f, WaterLevel() - 0.2f, HeightAt(x, z));
}

std::vector<uint8_t> AreaTerrain::WayPoints() const {
    // Everything starts blocked, so the border cells and any part of the map beyond the landscape
    // stay closed without being visited.
    std::vector<uint8_t> cells(kWayPointsMapBytes, kWayPointBlocked);
    const float half = Extent() / 2.0f, cell = parameters_.pixelSize / 2.0f;
    const int used = static_cast<int>(2 * parameters_.sizePixels);
    constexpr int kBorderCells = 4;
    for (int cy = kBorderCells; cy < used - kBorderCells; ++cy)
        for (int cx = kBorderCells; cx < used - kBorderCells; ++cx) {
            const float x = cx * cell - half + cell / 2.0f, z = half - cy * cell - cell / 2.0f;
            const bool deep = WaterLevel() - HeightAt(x, z) > kWadingDepth;
            const bool steep = SlopeAt(x, z) > kSteepestWalkableSlope;
            bool onBridge = false;
            // The deck overrides both tests below, because the heights here are those of the
            // ground beneath it. SegmentDistance also frees a rounded cap of one half width past
            // each end of the deck.
            for (const area_plan::Bridge& b : plan_.bridges)
                onBridge = onBridge || SegmentDistance(x, z, b.from, b.to) <= b.halfWidth;
            cells[size_t(cy) * kCellSide + cx] = (deep || steep) && !onBridge ? kWayPointBlocked : kWayPointFree;
        }
    return cells;
}

std::vector<uint8_t> AreaTerrain::Grass() const {
    if (!plan_.grass) return {};
    const int size = static_cast<int>(parameters_.sizePixels), part = static_cast<int>(parameters_.partSizePixels);
    const float half = Extent() / 2.0f;
    std::vector<uint8_t> grass(size_t(size) * size, 0);
    std::vector<int> perPart(size_t(parameters_.partsOnLine) * parameters_.partsOnLine, 0);
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c) {
            const float x = c * parameters_.pixelSize - half + 0.5f, z = half - r * parameters_.pixelSize - 0.5f;
            const float density = Fbm(x / 18.0f, z / 18.0f, plan_.area + 21, 3) + 0.35f * Fbm(x / 4.0f, z / 4.0f, 5, 2);
            if (density < 0.12f || HeightAt(x, z) < WaterLevel() + 0.5f || SlopeAt(x, z) > 0.6f ||
                RoadWeight(x, z) > 0.05f)
                continue;
            const int partIndex = (r / part) * static_cast<int>(parameters_.partsOnLine) + c / part;
            // The part limits are tested before perPart is read, as partIndex can be out of range
            // until then. Pixels come row by row from the north, so a part that reaches its cap
            // stays bare further south.
            if (r / part >= static_cast<int>(parameters_.partsOnLine) ||
                c / part >= static_cast<int>(parameters_.partsOnLine) || perPart[partIndex] >= kMaxGrassPixelsPerPart)
                continue;
            ++perPart[partIndex];
            // Mostly plain blades (entries 0..11); flowers (12..15) in a few patches.
            const float kindNoise = Fbm(x / 9.0f, z / 9.0f, plan_.area + 33, 2) * 0.5f + 0.5f;
            int entry = std::clamp(static_cast<int>(kindNoise * 12.0f), 0, 11);
            if (Fbm(x / 6.0f, z / 6.0f, 77, 2) > 0.35f) entry = 12 + (r + c) % 4;
            // The upper four bits hold the entry and the lower four are all set, so even entry 0
            // is stored as 0x0F and differs from bare ground. Entry 14 becomes 0xEF.
            grass[size_t(r) * size + c] = static_cast<uint8_t>(entry << 4 | 0x0F);
        }
    return grass;
}

const AreaTerrain& TerrainOf(int area) {
    // Generators run on several threads and share the terrain: each area is shaped once, by
    // whichever asks first, while the others wait for it.
    static std::array<std::unique_ptr<AreaTerrain>, area_plan::kAreaCount> built;
    // One flag for each area lets two areas be shaped at the same time. If the constructor throws,
    // the flag stays unset and the next caller tries again.
    static std::array<std::once_flag, area_plan::kAreaCount> shaped;
    const size_t index = size_t(area - 1);
    auto& slot = built.at(index);
    std::call_once(shaped.at(index), [&slot, area] { slot = std::make_unique<AreaTerrain>(area_plan::PlanOf(area)); });
    return *slot;
}

// Points outside the map land in an edge cell. With cells of 0.5 m and a half extent of 160,
// (-128, -128) is column 64 and row 576.
WayPointCell CellOf(const AreaTerrain& terrain, float x, float z) {
    const float half = terrain.Extent() / 2.0f, cell = terrain.Parameters().pixelSize / 2.0f;
    return {std::clamp(static_cast<int>((x + half) / cell), 0, kCellSide - 1),
            std::clamp(static_cast<int>((half - z) / cell), 0, kCellSide - 1)};
}

// Spreads from the hero's cell in eight directions. A cell is marked when it is queued, not when
// it is taken out, so none is queued twice. If the start is blocked, the result is all zeros.
// `wayPoints` must be a full map, as WayPoints returns it.
std::vector<uint8_t> ReachableFromStart(const AreaTerrain& terrain, const std::vector<uint8_t>& wayPoints) {
    std::vector<uint8_t> reached(kWayPointsMapBytes, 0);
    const WayPointCell start = CellOf(terrain, terrain.Plan().heroStart.x, terrain.Plan().heroStart.z);
    std::deque<WayPointCell> open;
    auto visit = [&](int cx, int cy) {
        if (cx < 0 || cy < 0 || cx >= kCellSide || cy >= kCellSide) return;
        const size_t i = size_t(cy) * kCellSide + cx;
        if (reached[i] || wayPoints[i] != kWayPointFree) return;
        reached[i] = 1;
        open.push_back({cx, cy});
    };
    visit(start.column, start.row);
    while (!open.empty()) {
        const WayPointCell c = open.front();
        open.pop_front();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx != 0 || dy != 0) visit(c.column + dx, c.row + dy);
    }
    return reached;
}
