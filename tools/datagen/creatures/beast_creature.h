// Four-legged and many-legged creatures on the quadruped skeleton: wolves, cave spiders (four leg
// pairs), the Ember Drake (wings, horns, a long tail; attack variant 4 is its fire breath) and the
// chicken (one pair of legs as a bird, with small wings). Each has its body, its frame table (idle
// variants, walk, run, three attacks with hit frames, a flinch, two deaths) and its files; track 3
// is the mouth, where the drake's fire leaves.
#pragma once

#include "creatures/creature_writer.h"

enum class BeastKind { Wolf, Spider, Drake, Chicken };

struct BeastLook {
    BeastKind kind = BeastKind::Wolf;
    float length = 1.4f; // body length, nose to tail root
    float height = 0.8f; // back above the ground
    float bulk = 1.0f;
    bool glowingEyes = false;
};

struct BeastCreature {
    CreatureDescription description;
    BeastLook look;
    float attackSpeed = 1.0f;
    std::vector<CreaturePalette> palettes;
    CreatureTextureStyle style;
};

void WriteBeastCreature(DataTree& tree, const BeastCreature& creature);
