/*
 * Builds the hero's skeleton and poses once, on first use, and returns references that stay valid
 * afterwards.
 */
#include "creatures/hero_rig.h"

#include "creatures/humanoid_poses.h"

const Skeleton& HeroSkeleton() {
    static const Skeleton skeleton = MakeHumanoidSkeleton(kHeroHeight);
    return skeleton;
}

const std::vector<Pose>& HeroPoses() {
    static const std::vector<Pose> poses = HumanoidAnimations(HeroSkeleton(), HumanoidFighting::Hero, {}).Frames();
    return poses;
}
