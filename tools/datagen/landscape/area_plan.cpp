/*
 * Holds the fixed layout of three areas as constant tables and answers questions about them. Point
 * lists feed named courses, and courses, places, bridges and zones are gathered in one AreaPlan
 * entry that refers to them through spans, so the arrays must live as long as the program. PlanOf
 * hands out an entry by area number. PersonFacing decides where somebody looks, TalkPoint steps
 * from the person in that direction, and MustReachPoints collects the talk points with the other
 * destinations. PlanText prints an entry in a fixed order.
 */
#include "area_plan.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace area_plan {
namespace {

// The introduction places the hero at (-144.4, -130.0), turns him towards (-136.0, -129.6) and
// walks him to (-128, -128), his start point: the first road runs through all three.
constexpr Point kIntroPoints[] = {{-144.4f, -130.0f}, {-136.0f, -129.6f}, {-128.0f, -128.0f}};

// ---- Area 1: Ember Vale -------------------------------------------------------------------------
constexpr Point kValeStartRoad[] = {{-156, -131}, {-144.4f, -130}, {-128, -128}, {-112, -112}, {-95, -95}};
// Starts at the last point of the start road, (-95, -95), which is also the village centre. The
// points (-11, -61) and (11, -59) are repeated as the ends of the bridge, so moving one means
// moving the other.
constexpr Point kValeEastRoad[] = {{-95, -95}, {-70, -80}, {-40, -70}, {-11, -61}, {11, -59}, {40, -50},
                                   {70, -22},  {90, 20},   {100, 60},  {112, 100}, {120, 120}};
constexpr Point kValeLakeRoad[] = {{-95, -95}, {-110, -40}, {-102, 20}, {-88, 50}};
// Widths are halves: 2.5 makes a road 5 m wide. The introduction's middle point lies about 0.6 m
// beside the straight line of the start road, which that width still covers.
constexpr Course kValeRoads[] = {
    {"Start road", kValeStartRoad, 2.5f}, {"East road", kValeEastRoad, 2.5f}, {"Lake road", kValeLakeRoad, 2.0f}};
// The ends at z 170 and -170 lie past the landscape's edge at 160, so the bed is cut right through
// to both borders. The point (0, -60) is the middle of the bridge.
constexpr Point kValeRiver[] = {{20, 170}, {10, 120}, {25, 80},    {5, 40},    {-5, 0},
                                {5, -30},  {0, -60},  {-15, -100}, {-5, -140}, {-8, -170}};
constexpr Course kValeWaters[] = {{"Ember river", kValeRiver, 5.0f}};
constexpr Place kValePools[] = {{"Mirror lake", {-72, 80}, 20.0f}};
// The deck is about 22 m long over a river 10 m wide, which leaves roughly 5 m between each end
// and the edge of the river's course.
constexpr Bridge kValeBridges[] = {{{-11, -61}, {11, -59}, 2.0f}};
constexpr Place kValePeople[] = {
    {"Village head", {-95, -87}, 2.0f}, {"Blacksmith", {-82, -100}, 2.0f}, {"Villager", {-104, -101}, 1.5f},
    {"Villager", {-90, -110}, 1.5f},    {"Guard", {-76, -82}, 1.5f},
};
constexpr Place kValeTeleports[] = {{"Village teleport", {-72, -112}, 4.0f},
                                    {"Lake teleport", {-104, 30}, 4.0f},
                                    {"East teleport", {72, -30}, 4.0f},
                                    {"Ridge teleport", {94, 70}, 4.0f}};
constexpr Place kValeRestorers[] = {{"Village shrine", {-112, -80}, 3.0f}, {"Eastern shrine", {58, -40}, 3.0f}};
// The centre of a zone is a destination in MustReachPoints, so it has to lie on ground the hero
// can walk to, not just near it.
constexpr MonsterZone kValeZones[] = {{"Meadow wolves", {-40, -25}, 20, 1},
                                      {"Lake goblins", {-40, 100}, 20, 1},
                                      {"Bandit camp", {60, -110}, 18, 2},
                                      {"East woods", {118, 0}, 22, 2},
                                      {"Ridge", {60, 115}, 18, 3}};

constexpr Place kValeWoods[] = {{"Birch wood", {-132, -40}, 22},      {"Pine wood", {-22, 40}, 24},
                                {"Lakeside birches", {-28, 122}, 20}, {"Highland pines", {124, 30}, 18},
                                {"Southern copse", {40, -132}, 16},   {"Ridge pines", {36, 92}, 16}};

// ---- Area 2: The Hollow Deeps --------------------------------------------------------------------
constexpr Point kDeepsMain[] = {{-156, -135}, {-128, -128}, {-110, -105}, {-80, -60}, {-40, -40}, {0, -20},
                                {30, 10},     {50, 50},     {80, 80},     {118, 118}, {140, 140}};
// Begins at (-80, -60), a point of the main hollow. The south and north galleries likewise start
// at its points (0, -20) and (30, 10), which joins the floors into one connected space.
constexpr Point kDeepsWest[] = {{-80, -60}, {-110, -10}, {-118, 40}, {-100, 90}};
constexpr Point kDeepsSouth[] = {{0, -20}, {20, -70}, {60, -108}, {112, -118}};
constexpr Point kDeepsNorth[] = {{30, 10}, {0, 60}, {-20, 110}};
// This area has no roads: the hero walks on the canyon floors, and the ground outside them rises
// to the rim. A new place has to lie over one of these courses, as the deep teleport at (72, 82)
// does, about 7 m from the centre line of the main hollow.
constexpr Course kDeepsCanyons[] = {{"Great hollow", kDeepsMain, 22.0f},
                                    {"West hall", kDeepsWest, 14.0f},
                                    {"South gallery", kDeepsSouth, 14.0f},
                                    {"North gallery", kDeepsNorth, 12.0f}};
constexpr Point kDeepsStream[] = {{-60, -20}, {-20, -60}};
constexpr Course kDeepsWaters[] = {{"Dark stream", kDeepsStream, 3.5f}};
constexpr Place kDeepsPools[] = {
    {"Black pool", {22, -62}, 8.0f}, {"Still water", {-118, 22}, 7.0f}, {"Deep well", {62, 56}, 6.0f}};
constexpr Bridge kDeepsBridges[] = {{{-50, -45}, {-30, -35}, 2.0f}};
constexpr Place kDeepsPeople[] = {{"Hermit", {-110, -97}, 2.0f},
                                  {"Trader of the deep", {-100, -110}, 2.0f},
                                  {"Miner", {-119, -111}, 1.5f},
                                  {"Miner", {-103, -95}, 1.5f}};
constexpr Place kDeepsTeleports[] = {{"Camp teleport", {-124, -100}, 4.0f},
                                     {"West hall teleport", {-106, 70}, 4.0f},
                                     {"Gallery teleport", {84, -114}, 4.0f},
                                     {"Deep teleport", {72, 82}, 4.0f}};
constexpr Place kDeepsRestorers[] = {{"Moss shrine", {-8, -26}, 3.0f}, {"Gallery shrine", {40, -92}, 3.0f}};
constexpr MonsterZone kDeepsZones[] = {{"Spider hollow", {12, -6}, 16, 1},
                                       {"West hall", {-114, 45}, 12, 2},
                                       {"South gallery", {56, -108}, 12, 2},
                                       {"North gallery", {-8, 88}, 10, 2},
                                       {"Troll approach", {92, 92}, 14, 3}};

constexpr Place kDeepsWoods[] = {
    {"Fungus grove", {-104, 40}, 10}, {"Moss garden", {42, -100}, 9}, {"Deep grove", {20, 36}, 11}};

// ---- Area 3: The Cinder Waste --------------------------------------------------------------------
constexpr Point kWasteAshRoad[] = {{-156, -135}, {-128, -128}, {-108, -108}, {-70, -90}, {-30, -60},
                                   {10, -40},    {40, 0},      {70, 40},     {95, 80},   {120, 120}};
// Leaves the ash road at (-70, -90), as the south trail leaves it at (10, -40). Sharing the exact
// point keeps the road surface unbroken at the fork.
constexpr Point kWasteRidgePath[] = {{-70, -90}, {-110, -40}, {-110, 30}, {-84, 78}};
constexpr Point kWasteSouthTrail[] = {{10, -40}, {60, -90}, {108, -108}};
constexpr Course kWasteRoads[] = {
    {"Ash road", kWasteAshRoad, 3.0f}, {"Ridge path", kWasteRidgePath, 2.5f}, {"South trail", kWasteSouthTrail, 2.5f}};
constexpr Point kWasteRill[] = {{0, 0}, {50, -40}};
constexpr Course kWasteWaters[] = {{"Fire rill", kWasteRill, 3.0f}};
constexpr Place kWastePools[] = {{"Red pool", {-40, -10}, 10.0f},
                                 {"Burning mere", {20, -100}, 10.0f},
                                 {"Ember pools", {-50, 60}, 9.0f},
                                 {"Citadel moat", {78, 112}, 8.0f}};
// The middle is (25, -20), where the ash road crosses the rill. Each end lies 11 m from there
// along the road's direction (0.6, 0.8): 25 + 6.6 gives 31.6, and -20 + 8.8 gives -11.2.
constexpr Bridge kWasteBridges[] = {{{18.4f, -28.8f}, {31.6f, -11.2f}, 2.0f}};
constexpr Place kWastePeople[] = {{"Last watcher", {-108, -100}, 2.0f}, {"Wandering trader", {-98, -114}, 2.0f}};
constexpr Place kWasteTeleports[] = {{"Camp teleport", {-90, -124}, 4.0f},
                                     {"Ridge teleport", {-102, 50}, 4.0f},
                                     {"Trail teleport", {100, -100}, 4.0f},
                                     {"Citadel teleport", {74, 52}, 4.0f}};
constexpr Place kWasteRestorers[] = {{"Ash shrine", {-40, -80}, 3.0f}, {"Citadel shrine", {58, 28}, 3.0f}};
constexpr MonsterZone kWasteZones[] = {{"Ash flats", {-40, -40}, 18, 1},
                                       {"West ridge", {-100, 0}, 18, 2},
                                       {"Burning south", {70, -100}, 16, 2},
                                       {"Cinder heights", {40, 60}, 18, 3},
                                       {"Citadel gate", {102, 96}, 12, 3}};

constexpr Place kWasteWoods[] = {{"Dead stand", {-62, -112}, 14},
                                 {"Burnt wood", {-112, 62}, 14},
                                 {"Charred trees", {62, -60}, 14},
                                 {"Citadel thorns", {100, 60}, 10}};

// Entry n holds area n + 1, which PlanOf relies on. The values follow the field order of AreaPlan,
// and neighbours such as teleports and restorers, or roads and waters, share a type, so swapping
// them would still compile. An empty brace stands for a list the area does not have.
const AreaPlan kPlans[kAreaCount] = {
    {1,
     "Ember Vale",
     "Долина Углей",
     Terrain::Vale,
     {-128, -128},
     {-100, -100},
     kIntroPoints,
     {"Emberkeep village", {-95, -95}, 26.0f},
     kValePeople,
     kValeTeleports,
     kValeRestorers,
     kValeZones,
     {"Drake's nest", {120, 120}, 18.0f},
     kValeRoads,
     kValeWaters,
     kValePools,
     {},
     kValeBridges,
     true,
     kValeWoods},
    {2,
     "The Hollow Deeps",
     "Глубокая Впадина",
     Terrain::Canyon,
     {-128, -128},
     {-100, -110},
     {},
     {"Miners' camp", {-110, -105}, 18.0f},
     kDeepsPeople,
     kDeepsTeleports,
     kDeepsRestorers,
     kDeepsZones,
     {"Troll's hall", {122, 122}, 16.0f},
     {},
     kDeepsWaters,
     kDeepsPools,
     kDeepsCanyons,
     kDeepsBridges,
     true,
     kDeepsWoods},
    {3,
     "The Cinder Waste",
     "Пепельная Пустошь",
     Terrain::Waste,
     {-128, -128},
     {-100, -110},
     {},
     {"Watchers' camp", {-108, -108}, 16.0f},
     kWastePeople,
     kWasteTeleports,
     kWasteRestorers,
     kWasteZones,
     {"Dark citadel", {122, 122}, 18.0f},
     kWasteRoads,
     kWasteWaters,
     kWastePools,
     {},
     kWasteBridges,
     false,
     kWasteWoods},
};

void AppendPlace(std::string& text, const char* kind, const Place& p) {
    char line[200];
    std::snprintf(line, sizeof line, "%-10s %-22s x %8.1f  z %8.1f  radius %5.1f\n", kind, p.name, p.at.x, p.at.z,
                  p.radius);
    text += line;
}

// Written piece by piece because a course can have many points: the eleven of the East road make a
// line of about 210 characters, more than the buffer holds.
void AppendCourse(std::string& text, const char* kind, const Course& c) {
    char line[200];
    std::snprintf(line, sizeof line, "%-10s %-22s half width %4.1f:", kind, c.name, c.halfWidth);
    text += line;
    for (const Point& p : c.points) {
        std::snprintf(line, sizeof line, " (%.1f, %.1f)", p.x, p.z);
        text += line;
    }
    text += '\n';
}

} // namespace

const AreaPlan& PlanOf(int area) {
    // Area numbers start at 1 and the table at 0; areas 0 and 4 both throw.
    if (area < 1 || area > kAreaCount) throw std::out_of_range("no plan for area " + std::to_string(area));
    return kPlans[area - 1];
}

// `index` is not checked and must be below the number of people. Somebody at the centre would have
// no direction towards it, so he looks to the hero's start instead. The village head, 8 m from the
// centre of Ember Vale, looks at the centre.
Point PersonFacing(const AreaPlan& plan, size_t index) {
    // Nearer than this to the village centre, a person stands at it.
    constexpr float kAtCentre = 1.0f;
    const Point at = plan.people[index].at, centre = plan.village.at;
    return std::hypot(centre.x - at.x, centre.z - at.z) < kAtCentre ? plan.heroStart : centre;
}

// Goes kTalkDistance from the person along the unit vector of his view. The village head at (-95,
// -87) looks towards (-95, -95), so dx is 0, dz is -8 and the hero stands at (-95, -88.5).
Point TalkPoint(const AreaPlan& plan, size_t index) {
    const Point at = plan.people[index].at, facing = PersonFacing(plan, index);
    const float dx = facing.x - at.x, dz = facing.z - at.z, length = std::hypot(dx, dz);
    // Without this, a person standing exactly on the point he faces would cause a division by zero
    // and a position that is not a number.
    if (length == 0.0f) return at;
    return {at.x + dx / length * kTalkDistance, at.z + dz / length * kTalkDistance};
}

// The start comes first and the lair last; Ember Vale yields 27 entries. Points may repeat, as its
// last introduction point is the start itself, and so may names, as with the two villagers, so a
// name serves as a label and not as a key.
std::vector<NamedPoint> MustReachPoints(const AreaPlan& plan) {
    std::vector<NamedPoint> points = {{"the hero's start", plan.heroStart}};
    for (const Point& p : plan.introPoints)
        points.push_back({"an introduction point", p});
    points.push_back({plan.village.name, plan.village.at});
    for (size_t i = 0; i < plan.people.size(); ++i) {
        points.push_back({plan.people[i].name, plan.people[i].at});
        points.push_back({std::string("the talk point of ") + plan.people[i].name, TalkPoint(plan, i)});
    }
    for (const Place& p : plan.teleports)
        points.push_back({p.name, p.at});
    for (const Place& p : plan.restorers)
        points.push_back({p.name, p.at});
    for (const MonsterZone& z : plan.monsterZones)
        points.push_back({z.name, z.at});
    points.push_back({plan.bossLair.name, plan.bossLair.at});
    return points;
}

// Each section is printed from its list in a fixed order, so a change to the plan shows up as a
// changed line in the text; an empty list prints nothing.
std::string PlanText(const AreaPlan& plan) {
    char line[200];
    std::string text;
    std::snprintf(line, sizeof line, "Area %02d: %s\n", plan.area, plan.englishName);
    text += line;
    std::snprintf(line, sizeof line, "hero       start x %8.1f  z %8.1f  facing x %8.1f  z %8.1f\n", plan.heroStart.x,
                  plan.heroStart.z, plan.heroFacing.x, plan.heroFacing.z);
    text += line;
    for (const Point& p : plan.introPoints) {
        std::snprintf(line, sizeof line, "intro      x %8.1f  z %8.1f\n", p.x, p.z);
        text += line;
    }
    AppendPlace(text, "village", plan.village);
    for (const Place& p : plan.people)
        AppendPlace(text, "person", p);
    for (const Place& p : plan.teleports)
        AppendPlace(text, "teleport", p);
    for (const Place& p : plan.restorers)
        AppendPlace(text, "restorer", p);
    for (const MonsterZone& z : plan.monsterZones) {
        std::snprintf(line, sizeof line, "monsters   %-22s x %8.1f  z %8.1f  radius %5.1f  strength %d\n", z.name,
                      z.at.x, z.at.z, z.radius, z.strength);
        text += line;
    }
    AppendPlace(text, "boss lair", plan.bossLair);
    for (const Course& c : plan.roads)
        AppendCourse(text, "road", c);
    for (const Course& c : plan.canyons)
        AppendCourse(text, "canyon", c);
    for (const Course& c : plan.waters)
        AppendCourse(text, "water", c);
    for (const Place& p : plan.pools)
        AppendPlace(text, "pool", p);
    for (const Bridge& b : plan.bridges) {
        std::snprintf(line, sizeof line, "bridge     from (%.1f, %.1f) to (%.1f, %.1f) half width %.1f\n", b.from.x,
                      b.from.z, b.to.x, b.to.z, b.halfWidth);
        text += line;
    }
    for (const Place& p : plan.woods)
        AppendPlace(text, "wood", p);
    text += plan.grass ? "grass      yes\n" : "grass      no\n";
    return text;
}

} // namespace area_plan
