// The hero's skeleton and frame table. The hero's mesh is baked from them, and so is everything he
// wears that has a mesh (weapons, shields, helmets): baked on the same skeleton with the same pose
// list, a worn mesh has the hero's frames and follows him frame by frame.
#pragma once

#include "mesh/skeleton.h"

#include <vector>

inline constexpr float kHeroHeight = 1.8f;

const Skeleton& HeroSkeleton();
// One pose per frame of the hero's mesh.
const std::vector<Pose>& HeroPoses();
