// The landscape generator: for areas 1, 2 and 3 the landscape parameters, the altitude, way point
// and grass maps, the colour map, the location map and the plan, plus the shared surface textures.
// The generators of static objects and creatures read the same plan (the creature generator writes
// the NPC lists).
#include "area_plan.h"
#include "area_terrain.h"
#include "landscape_images.h"
#include "surfaces.h"
#include "walkable_map.h"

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
