// The key poses every humanoid creature is animated with (the hero, the people, goblins, bandits,
// skeletons, orcs, demons, cultists, the troll and the Lord), and the frame table made from them:
// idle variants, walk and run, three melee blows, a bow shot, a spell, a flinch, two deaths and a
// tired stance. Angles follow skeleton.h: a negative x angle swings a hanging limb forwards.
#pragma once

#include "creatures/animation_set.h"
#include "mesh/skeleton.h"

// Which attacks a humanoid's file offers: the hero uses all five (variants 3 and 4 are his bow and
// magic); monsters offer what they fight with, every variant with its hit frame.
// The Lord of Dark Forces adds two spells to his blows: variant 3, and variant 4, his fire field.
enum class HumanoidFighting { Hero, Melee, Bow, Magic, Lord, None };

struct HumanoidMotion {
    float walkSpeedFactor = 1.0f; // animation speed of the walk and run
    float attackSpeed = 1.0f;
    bool heavy = false; // slower, wider blows (troll, brutes)
};

AnimationSet HumanoidAnimations(const Skeleton& s, HumanoidFighting fighting, const HumanoidMotion& motion);
