// The landscape generator: for areas 1, 2 and 3 the landscape parameters, the altitude, way point
// and grass maps, the colour map, the location map, the NPC list and the plan, plus the shared
// surface textures. The generators of static objects and creatures run after it and add to the
// way point map and the NPC list from the same plan.
#include "area_plan.h"
#include "area_terrain.h"
#include "landscape_images.h"
#include "surfaces.h"
#include "walkable_map.h"

#include "formats/object_list.h"
#include "formats/text.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

static_assert(std::endian::native == std::endian::little, "the altitude map is stored little-endian");

std::string AreaFolder(int area) {
    char folder[64];
    std::snprintf(folder, sizeof folder, "Data/Landscape/Area%02d", area);
    return folder;
}

void WriteArea(DataTree& tree, int area) {
    const AreaTerrain& terrain = TerrainOf(area);
    const area_plan::AreaPlan& plan = terrain.Plan();
    const std::string folder = AreaFolder(area);

    tree.WriteText(folder + "/LandscapeData.obj", WriteLandscapeData(terrain.Parameters()));

    const std::vector<float>& heights = terrain.AltitudeMap();
    std::vector<uint8_t> altitude(kAltitudeMapBytes);
    std::memcpy(altitude.data(), heights.data(), altitude.size());
    tree.WriteFile(folder + "/AltitudeMap.dat", altitude);

    const std::vector<uint8_t>& wayPoints = WayPointsOf(area);
    tree.WriteFile(folder + "/WayPointsMap.dat", wayPoints);

    const std::vector<uint8_t> grass = terrain.Grass();
    if (!grass.empty()) tree.WriteFile(folder + "/Map_Grass.dat", grass);

    WriteBmpAndJpeg(tree, folder + "/LandscapeTex.bmp", PaintColourMap(terrain));
    WriteBmpAndJpeg(tree, folder + "/LocationMap.bmp", PaintLocationMap(terrain));

    // The hero comes first; the creature generator adds the area's people after him.
    ObjectListRecord hero;
    BoundedCopy(hero.path, area_plan::kHeroDescription);
    hero.position = {plan.heroStart.x, 0.0f, plan.heroStart.z};
    hero.target = {plan.heroFacing.x, 0.0f, plan.heroFacing.z};
    tree.WriteText(folder + "/NPCObjectsList.obj", WriteObjectList({&hero, 1}, "NPC objects list"));

    char planPath[64];
    std::snprintf(planPath, sizeof planPath, "Plans/Area%02d.txt", area);
    const RegionCount regions = CountRegions(wayPoints);
    tree.WriteText(planPath, area_plan::PlanText(plan) + "walkable   " + std::to_string(regions.regions) +
                                 " region(s), " + std::to_string(regions.largest) + " free cells in the largest\n");
}

} // namespace

void GenerateLandscapes(DataTree& tree) {
    WriteSurfaces(tree);
    for (int area = 1; area <= area_plan::kAreaCount; ++area)
        WriteArea(tree, area);
}
