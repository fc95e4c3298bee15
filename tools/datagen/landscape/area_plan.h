// The plan of each area: where the hero starts, the village and its people stand, the teleports,
// restorers, monster zones, bridges and the boss lair lie, and the rivers, pools and roads the
// terrain is shaped around. The landscape generator shapes the ground from it; the generators of
// static objects, creatures and monster places read the same plan, so every area stays consistent.
// Coordinates are world metres (x east, z north, the landscape centred on the origin, 320 m across).
// The plan is also written as text, "Plans/AreaNN.txt" under the output folder, for review.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace area_plan {

struct Point {
    float x = 0.0f, z = 0.0f;
};

struct Place {
    const char* name;
    Point at;
    float radius; // the flat ground it needs
};

// A polyline with a width: a road, a river, a canyon floor.
struct Course {
    const char* name;
    std::span<const Point> points;
    float halfWidth;
};

struct Bridge {
    Point from, to; // deck ends on dry ground
    float halfWidth;
};

struct MonsterZone {
    const char* name;
    Point at;
    float radius;
    int strength; // 1 weak, near the village .. 3 strong, near the lair
};

enum class Terrain { Vale, Canyon, Waste };

struct AreaPlan {
    int area;
    const char* englishName;
    const char* russianName;
    Terrain terrain;
    Point heroStart; // the NPC list's hero position: start and respawn point
    Point heroFacing;
    std::span<const Point> introPoints; // area 1: the points the introduction walks through
    Place village;
    std::span<const Place> people; // NPC boss first, then the merchant, then walkmen
    std::span<const Place> teleports;
    std::span<const Place> restorers;
    std::span<const MonsterZone> monsterZones;
    Place bossLair;
    std::span<const Course> roads;
    std::span<const Course> waters;  // rivers and streams below the water level
    std::span<const Place> pools;    // lakes and pools below the water level
    std::span<const Course> canyons; // area 2: the sunken floor under the cliffs
    std::span<const Bridge> bridges;
    bool grass;
    // Where trees stand (birch and pine, fungus groves, dead stands); a tree generator keeps them off
    // roads, water, bridges and the planned places.
    std::span<const Place> woods;
};

// The hero's description file, placed first in every NPC list.
constexpr const char* kHeroDescription = "Data/AliveObjects/Hero/Main.obj";

// Areas 1, 2 and 3.
const AreaPlan& PlanOf(int area);
constexpr int kAreaCount = 3;

// Where person `index` of the plan looks: towards the village centre, or towards the hero's start
// for one standing at the centre. The NPC list's target point.
Point PersonFacing(const AreaPlan& plan, size_t index);
// The hero talks to a person from 1.5 m in front of him.
constexpr float kTalkDistance = 1.5f;
Point TalkPoint(const AreaPlan& plan, size_t index);

struct NamedPoint {
    std::string name;
    Point at;
};
// Every point the hero must reach on foot from his start: the start, the introduction's points,
// the village, each person and his talk point, the teleports, the restorers, the monster zones and
// the boss lair. The way point check refuses an area that does not reach them all; generators that
// place things (static objects, people, monsters) keep these points walkable.
std::vector<NamedPoint> MustReachPoints(const AreaPlan& plan);

// The plan as reviewable text.
std::string PlanText(const AreaPlan& plan);

} // namespace area_plan
