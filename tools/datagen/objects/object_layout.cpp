/*
 * Finds a spot for each static object of an area and records it in that area's AreaLayout.
 * BuildLayout drives one Placer and one seeded Random: markers and bridges are forced in first,
 * then the settlement and ruins, then the woods, and the stones fill what is left. Each accepted
 * footprint joins the Placer's taken list, so earlier calls win the ground and later ones must fit
 * round them. The random stream is shared as well, so one extra draw or one changed rule shifts
 * the random placements that follow it. LayoutOf caches the result, and StampObjectFootprints
 * turns it into blocked way point cells.
 */
#include "objects/object_layout.h"

#include "formats/landscape_data.h"
#include "landscape/area_plan.h"
#include "landscape/area_terrain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>

namespace {

using area_plan::Point;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kMapReach = 148.0f;      // objects stay inside the walkable landscape
constexpr float kRoadClearance = 1.5f;   // between a road's edge and an object
constexpr float kMaxBuildingRise = 1.3f; // ground difference under one building
constexpr float kMaxNatureRise = 3.0f;   // under a stone or a tree
constexpr uint32_t kPartTreeLimit = 90, kPartStaticLimit = 240;

// A footprint part placed in the world: its centre, axes and half extents (circle: halfZ 0).
struct WorldPart {
    // (ux, uz) is the unit vector of the part's own x axis in the world; its z axis is (-uz, ux),
    // which the tests below derive instead of storing.
    float x, z, ux, uz, halfX, halfZ;
    // Radius of a circle round the centre that holds the whole part: half extents 3 and 4 give 5.
    // The distance rules use it, so a long thin part is kept as far off as its corners need.
    float Reach() const { return halfZ > 0 ? std::hypot(halfX, halfZ) : halfX; }
    float ExtentX() const { return halfX; }
    float ExtentZ() const { return halfZ > 0 ? halfZ : halfX; }
    // Turns the offset into the part's frame and compares it with the half extents there; the edge
    // itself counts as covered.
    bool Covers(float px, float pz) const {
        const float dx = px - x, dz = pz - z;
        if (halfZ <= 0) return dx * dx + dz * dz <= halfX * halfX;
        const float along = dx * ux + dz * uz, across = -dx * uz + dz * ux;
        return std::fabs(along) <= halfX && std::fabs(across) <= halfZ;
    }
};

// A small deterministic random stream (the generator's output must not depend on the library).
class Random {
public:
    // A state of 0 would stay 0 through the shifts in Next, so the added 1 gives seed 0 a usable
    // start.
    explicit Random(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float Next() { // 0..1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The low 24 bits fit a float exactly, so the largest result is 0xFFFFFF / 0x1000000, just
        // under 1, and 1 itself is not reached.
        return static_cast<float>(state_ & 0xFFFFFF) / static_cast<float>(0x1000000);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    uint32_t state_;
};

// Whether two parts, each taken as a box (a circle as its square), come closer than `gap`: the
// separating-axis test over the four box axes.
bool Overlap(const WorldPart& a, const WorldPart& b, float gap) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float axes[4][2] = {{a.ux, a.uz}, {-a.uz, a.ux}, {b.ux, b.uz}, {-b.uz, b.ux}};
    for (const auto& axis : axes) {
        // Half the length of the part's shadow on the axis: each half extent times the cosine
        // between its own direction and the axis.
        auto radius = [&](const WorldPart& p) {
            return p.ExtentX() * std::fabs(axis[0] * p.ux + axis[1] * p.uz) +
                   p.ExtentZ() * std::fabs(-axis[0] * p.uz + axis[1] * p.ux);
        };
        // One axis with enough room between the shadows proves the boxes apart, so the loop can
        // stop. A negative gap lets them sink into each other by that much before they count as
        // overlapping.
        if (std::fabs(dx * axis[0] + dz * axis[1]) > radius(a) + radius(b) + gap) return false;
    }
    return true;
}

// Distance from a point to a segment. The clamp holds the nearest point between the ends, and a
// segment of no length is measured as its point a.
float SegmentDistance(float x, float z, const Point& a, const Point& b) {
    const float dx = b.x - a.x, dz = b.z - a.z, length = dx * dx + dz * dz;
    const float t = length > 0 ? std::clamp(((x - a.x) * dx + (z - a.z) * dz) / length, 0.0f, 1.0f) : 0.0f;
    return std::hypot(a.x + t * dx - x, a.z + t * dz - z);
}

class Placer {
public:
    // Collects the circles that TryPlace keeps free round the planned places. The Placer holds
    // references to the terrain, its plan and the layout, so these must outlive it.
    Placer(const AreaTerrain& terrain, AreaLayout& layout) : terrain_(terrain), plan_(terrain.Plan()), layout_(layout) {
        for (const auto& p : plan_.people)
            keepClear_.push_back({p.at, 3.0f});
        for (const auto& p : plan_.teleports)
            keepClear_.push_back({p.at, 5.5f});
        for (const auto& p : plan_.restorers)
            keepClear_.push_back({p.at, 3.5f});
        for (const auto& p : plan_.introPoints)
            keepClear_.push_back({p, 3.0f});
        for (const auto& z : plan_.monsterZones)
            keepClear_.push_back({z.at, 6.0f});
        keepClear_.push_back({plan_.heroStart, 4.0f});
        keepClear_.push_back({plan_.village.at, 4.5f});
        keepClear_.push_back({plan_.bossLair.at, 8.0f});
    }

    // The ground height as the game computes it: the pixel's two triangles split along the
    // north-east / south-west diagonal.
    float Ground(float x, float z) const {
        // Columns count eastwards from x = -half and rows southwards from z = +half, hence the
        // opposite signs for x and z.
        const float half = terrain_.Extent() / 2, pixel = terrain_.Parameters().pixelSize;
        const float fc = (x + half) / pixel, fr = (half - z) / pixel;
        const int c = static_cast<int>(std::floor(fc)), r = static_cast<int>(std::floor(fr));
        const float u = fc - c, v = fr - r;
        const float nw = terrain_.VertexHeight(r, c), ne = terrain_.VertexHeight(r, c + 1);
        const float sw = terrain_.VertexHeight(r + 1, c), se = terrain_.VertexHeight(r + 1, c + 1);
        // u + v <= 1 is the north-west triangle, the rest the south-east one. With nw 0, ne 1, sw
        // 2, se 5 and u = v = 0.75 the second formula gives 5 - 0.75 - 1 = 3.25. On the diagonal
        // both formulas agree, so the ground has no step there.
        if (u + v <= 1.0f) return nw + (ne - nw) * u + (sw - nw) * v;
        return se + (sw - se) * (1.0f - u) + (ne - se) * (1.0f - v);
    }

    std::vector<WorldPart> PartsOf(const ObjectKind& kind, float x, float z, float yaw) const {
        const float ux = std::cos(yaw), uz = -std::sin(yaw); // the object's x axis in the world
        std::vector<WorldPart> parts;
        for (const FootprintPart& p : kind.footprint)
            parts.push_back(
                {x + p.x * ux + p.z * std::sin(yaw), z + p.x * uz + p.z * std::cos(yaw), ux, uz, p.halfX, p.halfZ});
        // A walkable object (teleport, restorer) still needs its ground: its pad's disc.
        if (parts.empty()) parts.push_back({x, z, ux, uz, 1.0f, 0.0f});
        return parts;
    }

    // Bits that switch off single checks of TryPlace. Even kAnywhere keeps the map edge, taken
    // ground, water, steepness and part limit checks.
    enum Rules : unsigned { kAll = 0, kOnRoads = 1, kNearPlaces = 2, kAnywhere = 3 };

    // Places the object when its footprint keeps the rules; returns whether it did.
    bool TryPlace(const ObjectKind& kind, float x, float z, float yaw, unsigned relaxed = kAll) {
        // The checks below change nothing, so a refused object leaves no trace and callers can
        // simply try another spot.
        const std::vector<WorldPart> parts = PartsOf(kind, x, z, yaw);
        float lowest = 1e9f, highest = -1e9f;
        const bool nature = kind.kindClass == KindClass::Stone || kind.kindClass == KindClass::Tree;
        // Pieces of a palisade or a curtain wall join their neighbours.
        const bool joins = kind.kindClass == KindClass::Fence || kind.name.find("Wall") != std::string::npos;
        // Smallest space to the parts already taken. Joining pieces may overlap by up to 0.3,
        // otherwise neighbours in a ring would refuse each other; other objects need 0.3 or 0.6
        // between them.
        const float gap = joins ? -0.3f : nature ? 0.3f : 0.6f;
        for (const WorldPart& p : parts) {
            const float reach = p.Reach();
            // Stones and trees stay out of the village or camp.
            if (nature && std::hypot(p.x - plan_.village.at.x, p.z - plan_.village.at.z) < plan_.village.radius + reach)
                return false;
            if (std::fabs(p.x) + reach > kMapReach || std::fabs(p.z) + reach > kMapReach) return false;
            for (const WorldPart& other : taken_)
                if (Overlap(p, other, gap)) return false;
            if (!(relaxed & kNearPlaces))
                for (const auto& [at, radius] : keepClear_)
                    if (std::hypot(p.x - at.x, p.z - at.z) < radius + reach) return false;
            if (!(relaxed & kOnRoads))
                for (const auto& road : plan_.roads)
                    for (size_t i = 0; i + 1 < road.points.size(); ++i)
                        if (SegmentDistance(p.x, p.z, road.points[i], road.points[i + 1]) <
                            road.halfWidth + kRoadClearance + reach)
                            return false;
            // Samples a 3 x 3 grid over the part, aligned to the world. The factor 0.7 puts the
            // corner samples at 0.7 * 1.414 = 0.99 of the reach, still inside it. lowest and
            // highest run over the parts together, so the rise limit holds for the whole object.
            for (int k = 0; k < 9; ++k) {
                const float sx = p.x + reach * 0.7f * static_cast<float>(k % 3 - 1);
                const float sz = p.z + reach * 0.7f * static_cast<float>(k / 3 - 1);
                const float h = Ground(sx, sz);
                lowest = std::min(lowest, h);
                highest = std::max(highest, h);
            }
        }
        if (kind.kindClass != KindClass::Bridge) {
            // Tested on the lowest sample, so one corner near the water is enough to refuse the
            // object.
            if (lowest < terrain_.WaterLevel() + 0.4f) return false;
            if (highest - lowest > (nature ? kMaxNatureRise : kMaxBuildingRise)) return false;
        }
        // Must stay the last check: it counts the object as soon as it finds room, and a refusal
        // after it would use up a place in the land part for nothing.
        if (!FitsPart(kind, x, z)) return false;
        taken_.insert(taken_.end(), parts.begin(), parts.end());
        // Only the kind's address is stored, so the kind must live as long as the layout. Standing
        // on the lowest sample less the sink keeps the downhill side from hanging in the air.
        layout_.objects.push_back({&kind, x, lowest - kind.sink, z, yaw});
        return true;
    }

    // Places without any check and without counting towards the land part limits; y is taken as
    // given, with no sink applied. The ground is still marked as taken, so later TryPlace calls
    // keep off it.
    void Force(const ObjectKind& kind, float x, float y, float z, float yaw) {
        const std::vector<WorldPart> parts = PartsOf(kind, x, z, yaw);
        taken_.insert(taken_.end(), parts.begin(), parts.end());
        layout_.objects.push_back({&kind, x, y, z, yaw});
    }

    // The lowest ground under a walkable object's pad.
    float PadGround(float x, float z, float radius) const {
        // Takes the lowest of sixteen points on the rim, 22.5 degrees apart, and the centre.
        float lowest = 1e9f;
        for (int k = 0; k < 16; ++k) {
            const float a = kPi / 8 * static_cast<float>(k);
            lowest = std::min({lowest, Ground(x + radius * std::cos(a), z + radius * std::sin(a)), Ground(x, z)});
        }
        return lowest;
    }

    // Blocks every way point cell whose centre a blocking footprint covers.
    void Stamp(const AreaLayout& layout, std::vector<uint8_t>& cells) const {
        const float half = terrain_.Extent() / 2, cell = terrain_.Parameters().pixelSize / 2;
        for (const PlacedObject& o : layout.objects) {
            // This skip keeps walkable objects walkable: PartsOf would hand back its stand-by disc
            // of radius 1 for them, and that disc would be blocked.
            if (o.kind->footprint.empty()) continue;
            for (const WorldPart& p : PartsOf(*o.kind, o.x, o.z, o.yaw)) {
                const float reach = p.Reach();
                // The part's reach gives a box of candidate cells, cut off at the map's edges;
                // Covers then decides for each cell by its centre. The rows take z with its sign
                // turned, since row 0 is the northern edge.
                const int c0 = std::max(0, static_cast<int>((p.x - reach + half) / cell));
                const int c1 =
                    std::min(static_cast<int>(kWayPointsSide) - 1, static_cast<int>((p.x + reach + half) / cell));
                const int r0 = std::max(0, static_cast<int>((half - p.z - reach) / cell));
                const int r1 =
                    std::min(static_cast<int>(kWayPointsSide) - 1, static_cast<int>((half - p.z + reach) / cell));
                for (int r = r0; r <= r1; ++r)
                    for (int c = c0; c <= c1; ++c)
                        if (p.Covers(c * cell - half + cell / 2, half - r * cell - cell / 2))
                            cells[size_t(r) * kWayPointsSide + c] = kWayPointBlocked;
            }
        }
    }

    const AreaTerrain& Terrain() const { return terrain_; }

private:
    // Keeps every land part within the list sizes the game holds.
    bool FitsPart(const ObjectKind& kind, float x, float z) {
        const float half = terrain_.Extent() / 2,
                    edge = terrain_.Parameters().partSizePixels * terrain_.Parameters().pixelSize;
        // The area is treated as 10 x 10 land parts, and the clamp keeps the index inside
        // perPart_. An object counts for the part that holds its origin, even when it reaches into
        // the next one.
        const int column = std::clamp(static_cast<int>((x + half) / edge), 0, 9);
        const int row = std::clamp(static_cast<int>((half - z) / edge), 0, 9);
        auto& counts = perPart_[size_t(row) * 10 + column];
        const bool tree = kind.kindClass == KindClass::Tree;
        // Trees and all other kinds have separate counts. A full part refuses the object and
        // leaves its count as it is.
        if ((tree ? counts[0] : counts[1]) >= (tree ? kPartTreeLimit : kPartStaticLimit)) return false;
        ++(tree ? counts[0] : counts[1]);
        return true;
    }

    const AreaTerrain& terrain_;
    const area_plan::AreaPlan& plan_;
    AreaLayout& layout_;
    std::vector<std::pair<Point, float>> keepClear_;
    std::vector<WorldPart> taken_;
    std::array<std::array<uint32_t, 2>, 100> perPart_ = {};
};

// The yaw that turns an object's z axis from (x, z) towards (tx, tz).
float Facing(float x, float z, float tx, float tz) {
    // The x difference comes first because yaw 0 looks along +z: a target due +x gives pi/2. A
    // target at the same point gives 0.
    return std::atan2(tx - x, tz - z);
}

// Runs before anything else is placed, because Force would not notice an object already standing
// at the planned place.
void PlaceMarkers(Placer& placer, const area_plan::AreaPlan& plan) {
    const bool waste = plan.area == 3;
    const ObjectKind& teleport = Kind(waste ? "Dark Circle" : "Stone Circle");
    const ObjectKind& restorer = Kind(waste ? "Shrine 02" : "Shrine 01");
    for (const auto& t : plan.teleports)
        placer.Force(teleport, t.at.x, placer.PadGround(t.at.x, t.at.z, 2.3f), t.at.z, 0.0f);
    for (const auto& r : plan.restorers)
        placer.Force(restorer, r.at.x, placer.PadGround(r.at.x, r.at.z, 1.5f), r.at.z, 0.0f);
}

void PlaceBridges(Placer& placer, const area_plan::AreaPlan& plan, AreaLayout& layout) {
    // The placed objects point into this vector. Without the reserve a later push_back could move
    // the kinds and leave those pointers dangling.
    layout.bridges.reserve(plan.bridges.size());
    for (const auto& b : plan.bridges) {
        // The extra 2 carries the deck 1 m past each end: banks 10 m apart get a deck of 12 m.
        const float length = std::hypot(b.to.x - b.from.x, b.to.z - b.from.z) + 2.0f;
        layout.bridges.push_back(BridgeKind(plan.area, length, b.halfWidth + 0.3f));
        const float x = (b.from.x + b.to.x) / 2, z = (b.from.z + b.to.z) / 2;
        // The deck lies level with the higher bank, a little above it.
        const float y = std::max(placer.Ground(b.from.x, b.from.z), placer.Ground(b.to.x, b.to.z)) - 0.1f;
        placer.Force(layout.bridges.back(), x, y, z, Facing(b.from.x, b.from.z, b.to.x, b.to.z));
    }
}

// Where a road's polyline crosses a circle: the point and the road's direction there.
bool RoadCrossing(const area_plan::Course& road, Point centre, float radius, Point& at, float& yaw) {
    for (size_t i = 0; i + 1 < road.points.size(); ++i) {
        const Point a = road.points[i], b = road.points[i + 1];
        const float da = std::hypot(a.x - centre.x, a.z - centre.z), db = std::hypot(b.x - centre.x, b.z - centre.z);
        // A segment crosses when its ends lie on different sides of the circle; a product above 0
        // means both are inside or both outside.
        if ((da - radius) * (db - radius) > 0) continue;
        // Interpolates the distance to the centre: ends at 20 and 30 with a radius of 25 give t =
        // 5 / 10 = 0.5. The point is close to the circle rather than exactly on it, as the
        // distance does not grow evenly along a segment.
        const float t = (radius - da) / (db - da);
        at = {a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t};
        yaw = Facing(a.x, a.z, b.x, b.z);
        // The first crossing along the road ends the search, so a road gets one gate at most.
        return true;
    }
    return false;
}

// A ring of wall pieces round a centre, with gates where the roads cross it.
void PlaceRing(Placer& placer, const area_plan::AreaPlan& plan, Point centre, float radius, const ObjectKind& wall,
               float pieceLength, const ObjectKind& gate, const ObjectKind* tower) {
    // Gates go in before the wall, so that pieces which would stand in a gate are refused by its
    // footprint. They need kAnywhere because they stand on the road itself.
    for (const auto& road : plan.roads) {
        Point at;
        float yaw = 0;
        if (RoadCrossing(road, centre, radius, at, yaw)) placer.TryPlace(gate, at.x, at.z, yaw, Placer::kAnywhere);
    }
    // Rounds down, so the pieces spread slightly rather than crowd: radius 25 and length 4 give 39
    // pieces about 4.03 apart; radius 16.5 and length 8 give 12 pieces about 8.64 apart, with
    // towers at 0, 3, 6 and 9.
    const int pieces = static_cast<int>(2 * kPi * radius / pieceLength);
    for (int i = 0; i < pieces; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(pieces);
        const float x = centre.x + radius * std::cos(a), z = centre.z + radius * std::sin(a);
        // The piece's z axis points to the centre, so its length runs along the ring.
        const float yaw = Facing(x, z, centre.x, centre.z);
        if (tower != nullptr && i % 3 == 0)
            placer.TryPlace(*tower, x, z, yaw);
        else
            placer.TryPlace(wall, x, z, yaw);
    }
}

// Buildings on rings round a centre, doors towards it.
void PlaceAround(Placer& placer, Point centre, float inner, float outer, const std::vector<const ObjectKind*>& kinds,
                 int wanted, Random& random) {
    int placed = 0;
    // The cap on attempts ends the search when the ring is full, so fewer than wanted may be
    // placed.
    for (int attempt = 0; attempt < 400 && placed < wanted; ++attempt) {
        const float a = random.Range(0, 2 * kPi), r = random.Range(inner, outer);
        const float x = centre.x + r * std::cos(a), z = centre.z + r * std::sin(a);
        // The kind follows the number placed, not the attempt, so a refused kind is tried again
        // and the mix holds. Tent, Hut, Tent with 8 wanted gives five tents and three huts.
        const ObjectKind& kind = *kinds[static_cast<size_t>(placed) % kinds.size()];
        if (placer.TryPlace(kind, x, z, Facing(x, z, centre.x, centre.z) + random.Range(-0.2f, 0.2f))) ++placed;
    }
}

// A person's work place: the building just behind him, seen from the village centre.
void PlaceBehind(Placer& placer, Point person, Point centre, const ObjectKind& kind, float distance) {
    // Measured like a yaw, from +z towards +x, which is why x below takes the sine and z the
    // cosine.
    const float away = std::atan2(person.x - centre.x, person.z - centre.z);
    for (int d = 0; d < 4; ++d)
        for (int k = 0; k < 16; ++k) {
            // Fans out from straight behind the person: offsets 0, -0.25, 0.25, -0.5, 0.5 and so
            // on to -2.0 rad. When the whole fan fails, the next round stands 2 m further out;
            // after four rounds the building is left out.
            const float a = away + 0.25f * static_cast<float>((k + 1) / 2) * (k % 2 == 0 ? 1.0f : -1.0f);
            const float r = distance + 2.0f * static_cast<float>(d);
            const float x = person.x + r * std::sin(a), z = person.z + r * std::cos(a);
            // kNearPlaces is needed because the person's own clear circle could otherwise push the
            // building away from him. Roads still count.
            if (placer.TryPlace(kind, x, z, Facing(x, z, person.x, person.z), Placer::kNearPlaces)) return;
        }
}

// A ruined hall: broken walls round a rectangle, two rows of columns and an arch at its door.
void PlaceRuinedHall(Placer& placer, Point centre, float halfX, float halfZ, float yaw, Random& random) {
    const float c = std::cos(yaw), s = std::sin(yaw);
    // Turns hall coordinates into world ones with the same rotation as PartsOf, so walls, columns
    // and arch stay in line for any yaw.
    auto world = [&](float lx, float lz) { return Point{centre.x + lx * c + lz * s, centre.z - lx * s + lz * c}; };
    for (int side = 0; side < 4; ++side) {
        // Sides 0 and 1 run along the hall's x axis at +halfZ and -halfZ, sides 2 and 3 along its
        // z axis at +halfX and -halfX. The door is on side 0.
        const bool alongX = side < 2;
        const float length = alongX ? 2 * halfX : 2 * halfZ;
        const int pieces = static_cast<int>(length / 6.2f);
        for (int i = 0; i < pieces; ++i) {
            if (random.Next() < 0.3f || (side == 0 && i == pieces / 2)) continue; // fallen, or the door
            // Centres each piece in its equal share of the side: a length of 28 gives 4 pieces, at
            // -10.5, -3.5, 3.5 and 10.5.
            const float t = -length / 2 + (static_cast<float>(i) + 0.5f) * length / static_cast<float>(pieces);
            const Point p = alongX ? world(t, side == 0 ? halfZ : -halfZ) : world(side == 2 ? halfX : -halfX, t);
            const float pieceYaw = alongX ? yaw : yaw + kPi / 2;
            placer.TryPlace(Kind(random.Next() < 0.5f ? "Ruin Wall 01" : "Ruin Wall 02"), p.x, p.z, pieceYaw);
        }
    }
    // For halfX 14 the columns stand at -11, -6.5, -2, 2.5, 7 and 11.5 in each row. TryPlace drops
    // those that come into a clear circle, such as the one round the boss lair.
    for (float lx = -halfX + 3; lx < halfX - 2; lx += 4.5f)
        for (const float lz : {-halfZ / 2, halfZ / 2}) {
            const Point p = world(lx, lz);
            placer.TryPlace(Kind("Ruin Column 01"), p.x, p.z, yaw);
        }
    const Point door = world(0, halfZ + 3.5f);
    placer.TryPlace(Kind("Ruin Arch 01"), door.x, door.z, yaw);
}

void PlaceWoods(Placer& placer, const area_plan::AreaPlan& plan, Random& random) {
    for (const auto& wood : plan.woods) {
        // One tree per 28 square metres sets the number of tries, three for each. Successes are
        // not counted: a radius of 10 gives 11, hence 33 tries, and the spacing rules decide how
        // many stand.
        const int wanted = static_cast<int>(wood.radius * wood.radius * kPi / 28.0f);
        for (int attempt = 0; attempt < wanted * 3; ++attempt) {
            // The square root spreads the trees evenly over the disc; a plain random radius would
            // crowd them at the centre.
            const float a = random.Range(0, 2 * kPi), r = wood.radius * std::sqrt(random.Next());
            const float x = wood.at.x + r * std::cos(a), z = wood.at.z + r * std::sin(a);
            const char* name = plan.area == 2                               ? "Fungus 01"
                               : plan.area == 3                             ? "Dead 01"
                               : (x + z > -40.0f) == (random.Next() < 0.8f) ? "Pine 01"
                                                                            : "Birch 01";
            placer.TryPlace(Kind(name), x, z, random.Range(0, 2 * kPi));
        }
    }
}

void PlaceStones(Placer& placer, const area_plan::AreaPlan& plan, Random& random, int wanted) {
    const AreaTerrain& terrain = placer.Terrain();
    int placed = 0;
    // Six tries per wanted stone, so 130 wanted stops after 780 tries even if fewer found room.
    for (int attempt = 0; attempt < wanted * 6 && placed < wanted; ++attempt) {
        const float x = random.Range(-140, 140), z = random.Range(-140, 140);
        // The slope picks the kind before TryPlace tests the spot, so a steep place may still be
        // refused for its rise.
        const float slope = terrain.SlopeAt(x, z);
        // Big rocks on the hillsides and cliff feet, boulders and slabs on the flats, standing
        // stones here and there in the Vale.
        const char* name = slope > 0.35f                             ? (random.Next() < 0.6f ? "Rock 01" : "Boulder 01")
                           : random.Next() < 0.35f                   ? "Boulder 02"
                           : plan.area == 1 && random.Next() < 0.08f ? "Menhir 01"
                           : random.Next() < 0.5f                    ? "Slab 01"
                                                                     : "Boulder 01";
        if (placer.TryPlace(Kind(name), x, z, random.Range(0, 2 * kPi))) ++placed;
    }
}

void LayOutVale(Placer& placer, const area_plan::AreaPlan& plan, Random& random) {
    const Point centre = plan.village.at;
    // Hall and smithy come first because they are tied to a person's place; the houses further
    // down can go anywhere in their ring. The plan must list at least two people, and a second
    // road with three points for the fences.
    PlaceBehind(placer, plan.people[0].at, centre, Kind("Hall 01"), 7.5f);
    PlaceBehind(placer, plan.people[1].at, centre, Kind("Smithy 01"), 5.0f);
    for (int k = 0; k < 16; ++k) {
        const float a = kPi / 8 * static_cast<float>(k) + 0.4f;
        // Tries sixteen spots 7 m from the centre and stops at the first that fits, so there is
        // one well at most.
        if (placer.TryPlace(Kind("Well 01"), centre.x + 7.0f * std::cos(a), centre.z + 7.0f * std::sin(a), a)) break;
    }
    PlaceRing(placer, plan, centre, 25.0f, Kind("Palisade 01"), 4.0f, Kind("Gate 01"), nullptr);
    PlaceAround(placer, centre, 9.0f, 20.0f, {&Kind("House 01"), &Kind("House 02")}, 10, random);
    PlaceAround(placer, centre, 8.0f, 19.0f, {&Kind("Cart 01")}, 2, random);
    // Rail fences along the east road beyond the gate, as round the fields.
    const auto& east = plan.roads[1];
    const Point a = east.points[1], b = east.points[2];
    // The fences stand 5.5 m to either side of the road's middle line. Taking pi/2 off the road's
    // yaw turns their x axis along the road.
    const float along = Facing(a.x, a.z, b.x, b.z);
    // A step of 0.06 gives 17 places along the segment on each side, whatever its length.
    for (float t = 0.0f; t < 1.0f; t += 0.06f) {
        const float x = a.x + (b.x - a.x) * t, z = a.z + (b.z - a.z) * t;
        for (const float side : {-1.0f, 1.0f})
            placer.TryPlace(Kind("Wooden 01"), x + side * 5.5f * std::cos(along), z - side * 5.5f * std::sin(along),
                            along - kPi / 2);
    }
}

void LayOutDeeps(Placer& placer, const area_plan::AreaPlan& plan, Random& random) {
    PlaceAround(placer, plan.village.at, 6.0f, 15.0f, {&Kind("Tent 01"), &Kind("Hut 01"), &Kind("Tent 01")}, 8, random);
    PlaceAround(placer, plan.village.at, 6.0f, 14.0f, {&Kind("Cart 01")}, 2, random);
    // The ruins have fixed places and sizes; what varies is which wall pieces have fallen and
    // which of the two wall kinds is used.
    PlaceRuinedHall(placer, plan.bossLair.at, 14.0f, 11.0f, 0.785f, random);
    PlaceRuinedHall(placer, {-100.0f, 92.0f}, 10.0f, 7.0f, 0.4f, random);
    PlaceRuinedHall(placer, {86.0f, -110.0f}, 9.0f, 6.0f, -0.2f, random);
}

void LayOutWaste(Placer& placer, const area_plan::AreaPlan& plan, Random& random) {
    PlaceAround(placer, plan.village.at, 6.0f, 13.0f, {&Kind("Tent 01"), &Kind("Hut 01")}, 5, random);
    // The citadel ring goes up before the ruined halls, so it has the first claim on its ground.
    PlaceRing(placer, plan, plan.bossLair.at, 16.5f, Kind("Citadel Wall 01"), 8.0f, Kind("Citadel Gate 01"),
              &Kind("Citadel Tower 01"));
    for (const Point p : {Point{-20.0f, -100.0f}, Point{10.0f, 40.0f}, Point{-80.0f, 100.0f}})
        PlaceRuinedHall(placer, p, 7.0f, 5.0f, random.Range(0, kPi), random);
}

std::unique_ptr<AreaLayout> BuildLayout(int area) {
    const AreaTerrain& terrain = TerrainOf(area);
    const area_plan::AreaPlan& plan = terrain.Plan();
    // Made on the heap so that its address holds: the Placer writes through a reference to it, and
    // LayoutOf hands out references to it later.
    auto layout = std::make_unique<AreaLayout>();
    Placer placer(terrain, *layout);
    // Each area has its own seed, so its layout does not depend on which areas were built before
    // it.
    Random random(static_cast<uint32_t>(area) * 7919u);
    PlaceMarkers(placer, plan);
    PlaceBridges(placer, plan, *layout);
    if (area == 1) LayOutVale(placer, plan, random);
    if (area == 2) LayOutDeeps(placer, plan, random);
    if (area == 3) LayOutWaste(placer, plan, random);
    PlaceWoods(placer, plan, random);
    PlaceStones(placer, plan, random, area == 2 ? 160 : 130);
    return layout;
}

} // namespace

const AreaLayout& LayoutOf(int area) {
    static std::array<std::unique_ptr<AreaLayout>, area_plan::kAreaCount> built;
    static std::array<std::once_flag, area_plan::kAreaCount> laidOut;
    // Areas count from 1. Area 0 wraps to a huge index, and at() then throws instead of reading
    // outside the arrays.
    const size_t index = size_t(area - 1);
    auto& slot = built.at(index);
    // Threads asking for the same area wait until the first has built it, while different areas
    // can be built side by side. If building throws, the flag stays open and the next call tries
    // again.
    std::call_once(laidOut.at(index), [&slot, area] { slot = BuildLayout(area); });
    return *slot;
}

void StampObjectFootprints(int area, std::vector<uint8_t>& wayPoints) {
    const AreaLayout& layout = LayoutOf(area);
    // The Placer needs a layout to write to, but Stamp reads the one passed in, so the scratch
    // layout stays empty and the cached one is not touched.
    AreaLayout scratch;
    Placer(TerrainOf(area), scratch).Stamp(layout, wayPoints);
}
