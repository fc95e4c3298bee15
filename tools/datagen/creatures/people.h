// The people of the world: the hero, and the village heads, traders and villagers of the three
// areas, each with its look, numbers and phrases in both languages. The NPC lists place them.
#pragma once

#include "data_tree.h"

#include <string>
#include <vector>

void WriteHero(DataTree& tree);
void WritePeople(DataTree& tree);

// The description file of a planned person ("Village head", "Miner") of an area; throws for a name
// that has no creature.
std::string PersonDescription(int area, const std::string& name);
