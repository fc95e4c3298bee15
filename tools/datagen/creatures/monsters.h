// The monsters of the world: the seventeen bum files of the fixed creature table (goblins, wolves,
// bandits, skeletons, cave spiders, orcs, fire demons, imps, cultists and shades), the three area
// bosses (the Ember Drake, the Stone Troll, the Lord of Dark Forces) and the chicken. Their numbers
// rise with the area they belong to.
#pragma once

#include "data_tree.h"

void WriteMonsters(DataTree& tree);
void WriteBosses(DataTree& tree);
void WriteAnimals(DataTree& tree);
