// Writes one creature into the Data tree: its key-framed mesh, its painted texture (one file per
// look, "%n" in the file when there are several), and its description file, all named after the
// description file (".../Large.obj" gives "Large.msh" and "Large%2.bmp" with Large01.bmp and
// Large02.bmp). The file's action lines come from the same AnimationSet the mesh was baked from.
#pragma once

#include "creatures/animation_set.h"
#include "creatures/creature_texture.h"
#include "data_tree.h"
#include "mesh/key_framed_model.h"

#include <array>
#include <string>
#include <vector>

struct CreatureStats {
    float mass = 70.0f;
    float health = 100.0f;
    float walkSpeed = 2.0f;
    float runSpeed = 5.0f;
    float damage = 5.0f;
    float armour = 0.0f;
    float viewRange = 12.0f;
    const char* weapon = "WEAPON_TYPE_MACE";
    int dropChance = 0;
    int level = 1;
    std::array<int, 5> parameters = {5, 5, 5, 5, 5};
    std::array<int, 8> skills = {};
    std::array<int, 3> blood = {150, 0, 0};
    std::array<int, 3> specular = {40, 40, 40};
    float specularPower = 8.0f;
};

struct PhraseText {
    std::string russian, english;
};

// The sound folder of a family ("Data/Audio/Creatures/Goblin"); the file names inside are fixed:
// Idle, Step, Swing, Pain, Death and Breath ".wav".
struct CreatureSounds {
    std::string family; // empty: no sounds
    bool idle = false;  // a sound while standing (growls, clucks)
};

struct CreatureDescription {
    std::string path; // the description file
    const char* type = "GTYPE_ALIVE_NPC_WALKMAN";
    const char* russian = "";
    const char* english = "";
    float scale = 1.0f;
    CreatureStats stats;
    CreatureSounds sounds;
    std::vector<PhraseText> phrases;
    std::string voiceFolder;                  // phrase voices "<folder>/NN.wav"; empty: none
    std::vector<CreatureEffectBlock> effects; // each with its attachment's parameter lines
};

// The mesh, textures and file. `palettes` holds one look per texture variant.
void WriteCreature(DataTree& tree, const CreatureDescription& description, const KeyFramedModel& model,
                   const AnimationSet& animations, const std::vector<CreaturePalette>& palettes,
                   const CreatureTextureStyle& style);
