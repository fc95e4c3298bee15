#include "creatures/humanoid_creature.h"

#include "formats/mesh_file.h"

void WriteHumanoidCreature(DataTree& tree, const HumanoidCreature& c) {
    const Skeleton skeleton = MakeHumanoidSkeleton(c.look.height);
    const AnimationSet animations = HumanoidAnimations(skeleton, c.fighting, c.motion);
    KeyFramedModel model = BakeModel(BuildHumanoidBody(skeleton, c.look), skeleton, animations.Frames());
    const bool bowHand = c.look.left == LeftHand::Bow || c.fighting == HumanoidFighting::Hero;
    model.SetTrack(kMeshTrackAttachment, BakePointTrack(skeleton, animations.Frames(), bowHand ? "hand.L" : "hand.R",
                                                        GripPoint(skeleton, !bowHand)));
    WriteCreature(tree, c.description, model, animations, c.palettes, c.style);
}
