// Way points and paths of creatures: the path search from where a creature stands, and its
// footprint on the way points map, which blocks the cells under its feet for everyone else.
#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/creature_hooks.h"
#include "world/landscape.h"

#include <algorithm>

namespace {

// One pass of dropping the points a straight line can skip.
constexpr int kShortcutPasses = 1;

OccupancyBuffer* FootprintOf(CAliveObject& creature) {
    return creature.pathOption != 0 ? &creature.occupancy : nullptr;
}

} // namespace

bool FindCreaturePath(CAliveObject& creature, const Vector3& to) {
    CreaturePath found;
    const int built = g_Landscape.BuildPath(found, creature.position, to, FootprintOf(creature),
                                            creature.creatureRadius, kShortcutPasses);
    creature.pathLength = built != 0 ? std::min<int32_t>(found.count, kMaxPathPoints) : 0;
    std::copy(found.points.begin(), found.points.begin() + creature.pathLength, creature.path.begin());
    return built != 0;
}

void ClaimWayPoints(CAliveObject& creature) {
    if (OccupancyBuffer* footprint = FootprintOf(creature))
        g_Landscape.OccupyCells(creature.position, *footprint, creature.creatureRadius);
}

void ReleaseWayPoints(CAliveObject& creature) {
    if (OccupancyBuffer* footprint = FootprintOf(creature)) g_Landscape.VacateCells(*footprint);
}
