// Monster and animal thinking and spawn points: nobody thinks yet, so monsters and animals stand.
#include "creatures/creature_hooks.h"

void ThinkMonster(CAliveObject&, float) {}

void ThinkAnimal(CAliveObject&, float) {}

void LeaveSpawnPoint(CAliveObject&) {}
