// The monster places of each area ("MonstersPlaceMap.dat"), drawn from the area plan: single bums
// and groups in the monster zones, denser and with more groups the stronger the zone (the zones
// rise in strength away from the village), one boss cell in the lair and, in area 1, chickens in the
// village. Every code stands on a pixel whose way point cells are all free and reachable on foot from
// the hero's start, and no monster code lies within the spawn range of the start or the village.
#include "area_plan.h"
#include "area_terrain.h"
#include "data_tree.h"
#include "walkable_map.h"

#include "formats/monster_place_map.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using area_plan::AreaPlan;
using area_plan::Point;

// A monster spawns when the hero comes nearer than 24 m; keep the village and the start out of reach.
constexpr float kSpawnRange = 24.0f;
constexpr float kQuietRadius = kSpawnRange + 10.0f;
// Free ground kept between two codes, and around the planned people, teleports and restorers.
constexpr float kCodeSpacing = 3.0f;
constexpr float kPlaceClearance = 3.0f;
// Followers stand 5 to 10 m from their leader: a leader needs that ring mostly walkable.
constexpr float kFollowerRingInner = 5.0f, kFollowerRingOuter = 10.0f;
constexpr int kChickensInVillage = 6;
constexpr int kTriesPerCode = 400;

struct PlaceMap {
    const AreaTerrain& terrain;
    std::vector<uint8_t> walkable; // per way point cell: free and reachable from the start
    std::vector<uint8_t> codes;    // L x L
    std::vector<Point> taken;      // every code placed so far

    uint32_t Side() const { return terrain.Parameters().sizePixels; }
    float Pixel() const { return terrain.Parameters().pixelSize; }

    // The pixel (row, column) of a world point; false outside the map.
    bool PixelOf(Point p, uint32_t& row, uint32_t& column) const {
        const float half = terrain.Extent() / 2;
        const float c = std::floor((p.x + half) / Pixel()), r = std::floor((half - p.z) / Pixel());
        if (c < 0 || r < 0 || c >= static_cast<float>(Side()) || r >= static_cast<float>(Side())) return false;
        row = static_cast<uint32_t>(r);
        column = static_cast<uint32_t>(c);
        return true;
    }

    // All four way point cells of the pixel are walkable.
    bool PixelWalkable(uint32_t row, uint32_t column) const {
        for (uint32_t dy = 0; dy < 2; ++dy)
            for (uint32_t dx = 0; dx < 2; ++dx)
                if (!walkable[size_t(2 * row + dy) * kWayPointsSide + (2 * column + dx)]) return false;
        return true;
    }

    bool Walkable(Point p) const {
        uint32_t row = 0, column = 0;
        return PixelOf(p, row, column) && PixelWalkable(row, column);
    }

    Point Centre(uint32_t row, uint32_t column) const {
        const Vector3 c = MonsterPlaceCellCentre(row, column, terrain.Extent(), Pixel());
        return {c.x, c.z};
    }

    bool NearPlannedPlace(Point p) const {
        const AreaPlan& plan = terrain.Plan();
        auto near = [&](Point at, float radius) { return std::hypot(p.x - at.x, p.z - at.z) < radius; };
        for (const auto& place : plan.people)
            if (near(place.at, place.radius + kPlaceClearance)) return true;
        for (const auto& place : plan.teleports)
            if (near(place.at, place.radius + kPlaceClearance)) return true;
        for (const auto& place : plan.restorers)
            if (near(place.at, place.radius + kPlaceClearance)) return true;
        for (const Point& taken : taken)
            if (near(taken, kCodeSpacing)) return true;
        return false;
    }

    // Puts `code` on the pixel under p when it is walkable, free of codes and clear of the planned
    // places; returns whether it did.
    bool TryPlace(Point p, uint8_t code) {
        uint32_t row = 0, column = 0;
        if (!PixelOf(p, row, column) || !PixelWalkable(row, column)) return false;
        const Point centre = Centre(row, column);
        if (codes[size_t(row) * Side() + column] != PLACE_CODE_NONE || NearPlannedPlace(centre)) return false;
        codes[size_t(row) * Side() + column] = code;
        taken.push_back(centre);
        return true;
    }

    // The share of the follower ring around p that is walkable.
    float RingWalkable(Point p) const {
        int walkableCount = 0, total = 0;
        for (float radius = kFollowerRingInner; radius <= kFollowerRingOuter; radius += 1.0f)
            for (int step = 0; step < 24; ++step, ++total) {
                const float angle = static_cast<float>(step) * 6.2831853f / 24.0f;
                walkableCount += Walkable({p.x + radius * std::cos(angle), p.z + radius * std::sin(angle)}) ? 1 : 0;
            }
        return static_cast<float>(walkableCount) / static_cast<float>(total);
    }
};

class Draw {
public:
    explicit Draw(uint32_t seed) : engine_(seed) {}
    // 0..n-1.
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(engine_() % n); }
    float Unit() { return static_cast<float>(engine_() % 1000001u) / 1000000.0f; }
    // A uniform point in the disc.
    Point InDisc(Point centre, float radius) {
        const float r = radius * std::sqrt(Unit()), angle = 6.2831853f * Unit();
        return {centre.x + r * std::cos(angle), centre.z + r * std::sin(angle)};
    }

private:
    std::mt19937 engine_;
};

std::string AreaName(int area) {
    return "area " + std::to_string(area);
}

void PlaceInDisc(PlaceMap& map, Draw& draw, Point centre, float radius, uint8_t code, const char* what,
                 float minimumRingShare = 0.0f) {
    for (int attempt = 0; attempt < kTriesPerCode; ++attempt) {
        const Point p = draw.InDisc(centre, radius);
        if (minimumRingShare > 0.0f && map.RingWalkable(p) < minimumRingShare) continue;
        if (map.TryPlace(p, code)) return;
    }
    throw std::runtime_error(AreaName(map.terrain.Plan().area) + ": no walkable ground for " + what);
}

// Zone of strength s: 4 + 2 s single bums, s - 1 groups (at least one from strength 2 on); the
// strongest zones also hold bums of a random kind.
void PlaceZone(PlaceMap& map, Draw& draw, const area_plan::MonsterZone& zone, int& groupsPlaced) {
    const int singles = 4 + 2 * zone.strength, groups = zone.strength - 1;
    for (int g = 0; g < groups; ++g) {
        // Groups take the kind slots in turn, starting with slot 1 (code 7).
        const uint8_t code = PLACE_CODE_GROUP_FIRST + static_cast<uint8_t>((1 + groupsPlaced++) % 4);
        PlaceInDisc(map, draw, zone.at, zone.radius * 0.6f, code, zone.name, 0.6f);
    }
    for (int s = 0; s < singles; ++s) {
        const bool random = zone.strength == 3 && s % 3 == 0;
        const uint8_t code =
            random ? uint8_t{PLACE_CODE_RANDOM_BUM} : static_cast<uint8_t>(PLACE_CODE_SLOT_BUM_FIRST + draw.Below(4));
        PlaceInDisc(map, draw, zone.at, zone.radius, code, zone.name);
    }
}

void CheckQuiet(const PlaceMap& map) {
    const AreaPlan& plan = map.terrain.Plan();
    for (uint32_t row = 0; row < map.Side(); ++row)
        for (uint32_t column = 0; column < map.Side(); ++column) {
            const uint8_t code = map.codes[size_t(row) * map.Side() + column];
            if (code == PLACE_CODE_NONE || code == PLACE_CODE_CHICKEN) continue;
            const Point p = map.Centre(row, column);
            for (const Point quiet : {plan.heroStart, plan.village.at})
                if (std::hypot(p.x - quiet.x, p.z - quiet.z) < kQuietRadius)
                    throw std::runtime_error(AreaName(plan.area) + ": a monster place lies within reach of the "
                                                                   "start or the village");
        }
}

std::vector<uint8_t> PlaceMonsters(const AreaTerrain& terrain, uint32_t seed) {
    const AreaPlan& plan = terrain.Plan();
    PlaceMap map{terrain,
                 ReachableFromStart(terrain, WayPointsOf(plan.area)),
                 std::vector<uint8_t>(MonsterPlaceMapBytes(terrain.Parameters().sizePixels)),
                 {}};
    Draw draw(seed * 31u + static_cast<uint32_t>(plan.area));

    PlaceInDisc(map, draw, plan.bossLair.at, plan.bossLair.radius * 0.25f, PLACE_CODE_BOSS, plan.bossLair.name);
    int groupsPlaced = 0;
    for (const area_plan::MonsterZone& zone : plan.monsterZones)
        PlaceZone(map, draw, zone, groupsPlaced);
    if (plan.area == 1)
        for (int c = 0; c < kChickensInVillage; ++c)
            PlaceInDisc(map, draw, plan.village.at, plan.village.radius * 0.7f, PLACE_CODE_CHICKEN, "chickens");
    CheckQuiet(map);
    return map.codes;
}

} // namespace

void GenerateMonsterPlaces(DataTree& tree) {
    for (int area = 1; area <= area_plan::kAreaCount; ++area) {
        char path[64];
        std::snprintf(path, sizeof path, "Data/Landscape/Area%02d/MonstersPlaceMap.dat", area);
        tree.WriteFile(path, PlaceMonsters(TerrainOf(area), tree.Seed()));
    }
}
