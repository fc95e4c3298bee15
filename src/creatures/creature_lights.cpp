// Lights of creatures: until the light manager exists creatures are lit by the sun alone and the
// hero carries no torch.
#include "creatures/creature_hooks.h"

void UpdateCreatureLights(CAliveObject&) {}

void ApplyCreatureLights(CAliveObject&) {}

void UpdateHeroTorch(CAliveObject&) {}

void RemoveHeroTorch(CAliveObject&) {}
