// The creature description file ("Main.obj" of the hero, an NPC, a monster or an animal), read and
// written by one pair of functions shared by the game's creature loader and the generator. The file
// is a description file (description_file.h): fixed lines in a fixed order, then three sections
// ended by "//--" (effects, actions) and the phrase list ended by "////" or "//--".
//
// The reader keeps the file's texts as they are (enumeration names, paths, phrase texts); the
// creature turns names into values and applies its own bounds. Lines with several values are taken
// by column from the whole line (LineColumns), so a short line gives empty fields instead of
// shifting every later read. A file that ends early, or lacks an end marker, stops the reader at its
// end: `complete` then says how far it got, and nothing is ever read past the data.
#pragma once

#include "formats/line_reader.h"
#include "math/vector.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One entry of the effect list: the kind's name and the attachment's own parameter lines (read only
// for the kinds that create an attachment; see CreatureEffectParameterLines).
struct CreatureEffectBlock {
    std::string kind;
    std::vector<std::string> lines; // whole lines, labels included
};

// One line of the action list: the label column (the action name blank-padded to 32), then the
// variant index, animation speed, start and end frames, and the rest of the line: the extra field
// ("-" turns the stay or damage return off; the hit frame of an attack variant).
struct CreatureActionLine {
    std::string label;
    int32_t variant = 0;
    float speed = 0.0f;
    int32_t startFrame = 0;
    int32_t endFrame = 0;
    std::string extra;
};

struct CreaturePhrase {
    std::string russian; // from the line's fourth character on
    std::string english; // the same
    std::string voice;   // the whole line; empty = none
};

constexpr int kCreatureActionSounds = 9;
constexpr int kCreatureParameters = 5;
constexpr int kCreatureSkills = 8;
constexpr int kCreatureMaxPhrases = 24;
// More lines than any creature can use (9 actions x 5 variants); a list that runs on is cut here.
constexpr int kCreatureMaxActionLines = 64;
constexpr int kCreatureMaxEffects = 16;
// Characters before the text of a Russian or English phrase line ("RU ", "EN ").
constexpr size_t kPhrasePrefix = 3;

// How far a read got, in file order; a complete file reaches kCreatureFileComplete.
enum CreatureFileStage : int32_t {
    CREATURE_FILE_EMPTY = 0,
    CREATURE_FILE_HEADER,  // lines 1-15: class, type, names, mesh, scale, texture
    CREATURE_FILE_EFFECTS, // the effect list and its end marker
    CREATURE_FILE_BODY,    // material, blood, mass .. drop chance
    CREATURE_FILE_ACTIONS, // the action list and its end marker
    CREATURE_FILE_SOUNDS,  // the nine action sounds
    CREATURE_FILE_GROWTH,  // level, parameters, skills
    CREATURE_FILE_COMPLETE // the phrase list and its end marker
};

struct CreatureFileData {
    std::string objectClass;
    std::string objectType;
    std::string name[2]; // Russian, English
    std::string mesh;
    Vector3 scale{1, 1, 1};
    int32_t textureOption = 0;
    std::string texture; // before variant substitution
    std::vector<CreatureEffectBlock> effects;
    int32_t specular[3] = {0, 0, 0}; // 0..255
    float specularPower = 0.0f;
    int32_t blood[3] = {0, 0, 0}; // 0..255; all 0: does not bleed
    float mass = 0.0f;
    float health = 0.0f;
    float walkSpeed = 0.0f;
    float runSpeed = 0.0f;
    float damage = 0.0f;
    float armour = 0.0f;
    float viewRange = 0.0f;
    std::string weaponType;
    int32_t dropChance = 0;
    std::vector<CreatureActionLine> actions;
    std::array<std::string, kCreatureActionSounds> actionSounds;
    int32_t level = 0;
    int32_t parameters[kCreatureParameters] = {};
    int32_t skills[kCreatureSkills] = {};
    std::vector<CreaturePhrase> phrases; // at most kCreatureMaxPhrases
    CreatureFileStage stage = CREATURE_FILE_EMPTY;

    bool Complete() const { return stage == CREATURE_FILE_COMPLETE; }
};

// Parameter lines the attachment of an effect kind reads after its name line: the flame's ten, the
// collision model's one path; 0 for every other kind (it creates nothing).
int CreatureEffectParameterLines(std::string_view kind);

// Reads as much of the file as there is. Never reads past the data and never loops on a missing
// marker; a list longer than its table is cut at the table's size.
CreatureFileData ReadCreatureFile(LineReader& lines);

// The file as the game reads it (CR LF, fields padded to their widths). Throws std::invalid_argument
// when a value does not fit its field.
std::string WriteCreatureFile(const CreatureFileData& data);
