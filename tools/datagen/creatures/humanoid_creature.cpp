/*
 * Turns one humanoid description into finished model data and hands it to the creature writer. The
 * skeleton comes first, since the frame table, the body and every track are computed from it; a
 * track baked from another skeleton or frame table would drift away from the hand it should
 * follow. Tracks are added after baking and before writing.
 */
#include "creatures/humanoid_creature.h"

#include "formats/mesh_file.h"

void WriteHumanoidCreature(DataTree& tree, const HumanoidCreature& c) {
    const Skeleton skeleton = MakeHumanoidSkeleton(c.look.height);
    const AnimationSet animations = HumanoidAnimations(skeleton, c.fighting, c.motion);
    KeyFramedModel model = BakeModel(BuildHumanoidBody(skeleton, c.look), skeleton, animations.Frames());
    const bool bowHand = c.look.left == LeftHand::Bow || c.fighting == HumanoidFighting::Hero;
    model.SetTrack(kMeshTrackAttachment, BakePointTrack(skeleton, animations.Frames(), bowHand ? "hand.L" : "hand.R",
                                                        GripPoint(skeleton, !bowHand)));
    // Here track 3 is given the right hand whatever was chosen above, even for a bow holder.
    if (c.flamePoints) {
        model.SetTrack(kMeshTrackAttachment,
                       BakePointTrack(skeleton, animations.Frames(), "hand.R", GripPoint(skeleton, true)));
        model.SetTrack(kMeshTrackAttachment + 1,
                       BakePointTrack(skeleton, animations.Frames(), "hand.L", GripPoint(skeleton, false)));
        // The crown point sits above the head joint by a fifth of the height times the head scale:
        // 0.54 for a height of 2.7 and a head scale of 1.
        const Vector3 crown = skeleton.Bones()[static_cast<size_t>(skeleton.Require("head"))].head +
                              Vector3{0, 0.2f * c.look.height * c.look.head, 0};
        model.SetTrack(kMeshTrackAttachment + 2, BakePointTrack(skeleton, animations.Frames(), "head", crown));
    }
    WriteCreature(tree, c.description, model, animations, c.palettes, c.style);
}
