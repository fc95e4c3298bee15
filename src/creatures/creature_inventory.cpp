// Inventories of creatures: no items exist yet, so nobody carries or wears anything.
#include "creatures/creature_hooks.h"

void BindInventory(CAliveObject&) {}

void ReleaseInventory(CAliveObject&) {}

void UpdateWornItems(CAliveObject&) {}

void DrawWornItems(CAliveObject&, bool) {}
