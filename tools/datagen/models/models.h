// The first generated models: the blood drop and its textures, the flame texture, the arrow, and a small animated test
// creature with a sword baked from the same skeleton (the tests load them to check that attached meshes follow the body
// frame by frame). Each writes its mesh and texture into the Data tree.
#pragma once

#include "data_tree.h"

void WriteBloodDropModel(DataTree& tree);
void WriteArrowModel(DataTree& tree);
void WriteTestCreatureModels(DataTree& tree);
// The blood splash and flame textures.
void WriteEffectTextures(DataTree& tree);

// Where the test creature lives, and its frame layout: idle frames first, then one walk cycle.
inline constexpr char kTestCreatureMesh[] = "Data/Tests/Creature/Main.msh";
inline constexpr char kTestCreatureSword[] = "Data/Tests/Creature/Sword.msh";
inline constexpr char kTestCreatureTexture[] = "Data/Tests/Creature/Main.bmp";
inline constexpr int kTestCreatureIdleFrames = 4;
inline constexpr int kTestCreatureWalkFrames = 8;
