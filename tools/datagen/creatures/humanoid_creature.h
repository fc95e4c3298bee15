// A humanoid creature from its look: the skeleton of its height, the body, the frame table of its
// way of fighting, the attachment point (track 3, where a bow shot or a spell leaves: the hand that
// holds the bow, else the right hand) and the files.
#pragma once

#include "creatures/creature_writer.h"
#include "creatures/humanoid_body.h"
#include "creatures/humanoid_poses.h"

struct HumanoidCreature {
    CreatureDescription description;
    HumanoidLook look;
    HumanoidFighting fighting = HumanoidFighting::None;
    HumanoidMotion motion;
    std::vector<CreaturePalette> palettes;
    CreatureTextureStyle style;
    // Flame points on tracks 3, 4 and 5: the right hand, the left hand and the top of the head.
    bool flamePoints = false;
};

void WriteHumanoidCreature(DataTree& tree, const HumanoidCreature& creature);
