// The static-object generator: every kind's description file, meshes and textures, and for each
// area the object list of every land part from the area's layout.
#include "formats/object_list.h"
#include "formats/text.h"
#include "landscape/area_plan.h"
#include "landscape/area_terrain.h"
#include "objects/object_kinds.h"
#include "objects/object_layout.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

void WriteAreaObjects(DataTree& tree, int area) {
    const AreaLayout& layout = LayoutOf(area);
    const LandscapeParameters& p = TerrainOf(area).Parameters();
    const float half = p.sizePixels * p.pixelSize / 2, edge = p.partSizePixels * p.pixelSize;
    std::vector<std::vector<ObjectListRecord>> parts(size_t{p.partsOnLine} * p.partsOnLine);
    for (const PlacedObject& o : layout.objects) {
        const auto column = static_cast<uint32_t>((o.x + half) / edge),
                   row = static_cast<uint32_t>((half - o.z) / edge);
        if (column >= p.partsOnLine || row >= p.partsOnLine) continue;
        ObjectListRecord record;
        BoundedCopy(record.path, o.kind->DescriptionPath());
        record.position = {o.x, o.y, o.z};
        record.target = {o.x + std::sin(o.yaw), o.y, o.z + std::cos(o.yaw)};
        parts[row * p.partsOnLine + column].push_back(record);
    }
    for (uint32_t row = 0; row < p.partsOnLine; ++row)
        for (uint32_t column = 0; column < p.partsOnLine; ++column) {
            char path[96];
            std::snprintf(path, sizeof path, "Data/Landscape/Area%02d/%02u_%02u/StaticObjects.obj", area, column, row);
            tree.WriteText(path, WriteObjectList(parts[row * p.partsOnLine + column], "Static objects"));
        }
    for (const ObjectKind& bridge : layout.bridges)
        WriteKind(tree, bridge);
}

} // namespace

void GenerateStaticObjects(DataTree& tree) {
    WriteObjectTextures(tree);
    for (const ObjectKind& kind : AllKinds())
        WriteKind(tree, kind);
    for (int area = 1; area <= area_plan::kAreaCount; ++area)
        WriteAreaObjects(tree, area);
}
