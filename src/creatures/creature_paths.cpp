// Way points and paths of creatures. Until the way-point search exists no path is ever found, so a
// creature asked to walk stays where it stands facing the point, and no cell is claimed.
#include "creatures/alive_object.h"
#include "creatures/creature_hooks.h"

bool FindCreaturePath(CAliveObject& creature, const Vector3&) {
    creature.pathLength = 0;
    return false;
}

void ClaimWayPoints(CAliveObject&) {}

void ReleaseWayPoints(CAliveObject&) {}
