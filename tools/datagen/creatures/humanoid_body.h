// The body of a humanoid creature built from primitives on the humanoid skeleton: proportions,
// clothes, hair and headgear, armour, and the props it carries (weapons in the right hand, a
// shield, bow or lantern in the left). Every part follows one bone, so the baked frames keep
// weapons in the hand and limbs on their joints.
#pragma once

#include "creatures/creature_texture.h"
#include "mesh/model_mesh.h"
#include "mesh/skeleton.h"

enum class Hair { None, Short, Long, Topknot };
enum class Headgear { None, Cap, Helmet, Horned, Crown, Hood };
enum class RightHand { None, Sword, Axe, Mace, Club, Hammer, Staff, Pick, Spear, Dagger, FlameHand };
enum class LeftHand { None, Shield, Bow, Lantern, FlameHand, Pouch };

struct HumanoidLook {
    float height = 1.8f;
    float shoulders = 1.0f; // chest and shoulder width
    float belly = 1.0f;
    float limbs = 1.0f; // thickness of arms and legs
    float head = 1.0f;
    Hair hair = Hair::Short;
    Headgear headgear = Headgear::None;
    bool beard = false;
    bool pointedEars = false;
    bool horns = false;
    bool tail = false;
    bool robe = false;   // a long skirt to the shins
    bool apron = false;  // a smith's leather apron
    bool cloak = false;  // a cloak down the back
    bool armour = false; // pauldrons and a plated chest
    bool bony = false;   // a skeleton: thin limbs, ribs, no flesh
    bool wings = false;  // small bat wings on the back (imps, demons)
    RightHand right = RightHand::None;
    LeftHand left = LeftHand::None;
    float weaponScale = 1.0f;
};

// The grip point of a hand in the rest pose (where weapons are held).
Vector3 GripPoint(const Skeleton& s, bool right);

ModelMesh BuildHumanoidBody(const Skeleton& s, const HumanoidLook& look);
