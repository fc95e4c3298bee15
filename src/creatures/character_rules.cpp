// The character formulas: until they exist the values of the creature file stand as they are read
// (vigour stays 0, so max vigour is 0 too).
#include "creatures/creature_hooks.h"

void RefreshDerivedValues(CAliveObject&) {}

void StartHeroStatistics(CAliveObject&) {}
