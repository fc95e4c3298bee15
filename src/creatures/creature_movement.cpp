// Walking and standing on the ground. The walk along a path comes with the behaviour of creatures;
// standing on the ground takes the terrain height (bridge decks join with the static objects).
#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/creature_hooks.h"
#include "world/landscape.h"

void WalkCreature(CAliveObject&, float) {}

void StandOnGround(CAliveObject& creature) {
    creature.position.y = g_Landscape.GetHeight(creature.position);
    creature.worldMatrix.m[3][0] = creature.position.x;
    creature.worldMatrix.m[3][1] = creature.position.y;
    creature.worldMatrix.m[3][2] = creature.position.z;
}
