// An item variant's "Main.obj" and its folder's "ObjectsNumber.obj" (description-file conventions of
// description_file.h): the name key, the worn mesh, the texture and icon bases with their variant
// count, the material colours, the value ranges the item's rolls draw from, the bonus maxima, skill
// grants and requirements. The game reads both through these functions and the generator writes
// them with them, so the line order below is the one both sides use.
#pragma once

#include "formats/line_reader.h"

#include <cstdint>
#include <string>

constexpr int kItemParameterCount = 5;
constexpr int kItemSkillCount = 8;

// An inclusive range "minimum maximum"; the minimum field is 3 characters wide.
struct ItemRange {
    int32_t minimum = 0;
    int32_t maximum = 0;
};

struct ItemDescription {
    std::string nameKey;   // Russian name, looked up in the language table
    std::string meshFile;  // worn on the hero; empty for body armour, potions and money
    std::string extraText; // stored only
    int32_t textureVariants = 1;
    std::string textureBase; // "%s%02d.dds" with the variant gives the worn texture; may be empty
    std::string iconBase;    // the same for the 64 x 64 icon
    int32_t arrowKind = -1;  // bows only
    float emissive[3] = {};  // 0..1
    float specular[3] = {};  // 0..1
    float specularPower = 0.0f;
    ItemRange weight, damage, value;
    int32_t bonusMaxima[kItemParameterCount] = {};
    int32_t skillGrants[kItemSkillCount] = {};
    int32_t requiredLevel = 0;
    int32_t requirements[kItemParameterCount] = {};
};

// Reads a variant file. `bow` (weapon sub-kind 5) reads the two arrow-kind lines. Values that would
// break the rolls are mended here, so that every caller can use them as they are: a variant count
// below 1 becomes 1, a range maximum below its minimum becomes the minimum, and negative bonus
// maxima become 0. A short or damaged file reads its missing values as 0 or empty.
ItemDescription ReadItemDescription(LineReader& lines, bool bow);
// The file text (CR LF); throws std::invalid_argument when a text does not fit its line or a range
// minimum does not fit its 3 characters. Every value a reader would mend is written as given.
std::string WriteItemDescription(const ItemDescription& item, bool bow, const char* title);

// "ObjectsNumber.obj": the first line, read whole, is the number of variants. The reader gives the
// number as written (0 or less means the folder has no usable variant).
int32_t ReadItemVariantCount(LineReader& lines);
std::string WriteItemVariantCount(int32_t count);
