// The item record of saved games: a fixed block of 4528 bytes holding every stored field of an item,
// then the five texts of 255 bytes again, the arrow kind and the 17-float material. Written field by
// field, little-endian, with fixed widths (the block layout is in docs/formats.md); references and
// runtime handles (quads, sprite, icon texture, owner) are 4-byte zeros and are never read back.
// The reader takes bytes it cannot trust and refuses a record rather than half-reading it.
#pragma once

#include "formats/item_description.h"
#include "formats/saved_game_file.h"
#include "math/vector.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr size_t kItemNameSize = 128;
constexpr size_t kItemPathSize = 255;
constexpr size_t kItemBlockSize = 4528;
constexpr size_t kItemMaterialFloats = 17;
constexpr size_t kItemRecordSize = kItemBlockSize + 5 * kItemPathSize + 4 + kItemMaterialFloats * 4;
static_assert(kItemRecordSize == kSavedItemRecordSize && kItemBlockSize == kSavedItemBlockSize);

struct ItemRecord {
    int32_t itemClass = 0;
    int32_t subKind = 0;
    int32_t heavy = 0;
    char name[kItemNameSize] = {};
    char descriptionFile[kItemPathSize] = {};
    char meshFile[kItemPathSize] = {};
    char extraText[kItemPathSize] = {};
    char textureFile[kItemPathSize] = {};
    char iconFile[kItemPathSize] = {};
    int32_t arrowKind = -1;
    int32_t weight = 0;
    int32_t damage = 0;
    int32_t value = 0;
    int32_t price = 0;
    int32_t place = 0;
    int32_t count = 1;
    int32_t parameterBonus[kItemParameterCount] = {};
    int32_t skillGrant[kItemSkillCount] = {};
    int32_t requiredLevel = 0;
    int32_t parameterRequirement[kItemParameterCount] = {};
    Vector3 centre;
    Vector3 startPosition;
    Vector3 targetPosition;
    Vector3 velocity;
    int32_t landed = 0;
    // Diffuse, ambient, specular and emissive RGBA, then the specular power.
    float material[kItemMaterialFloats] = {};
};

// Appends exactly kItemRecordSize bytes.
void WriteItemRecord(const ItemRecord& record, std::vector<uint8_t>& out);

// Reads one record at `offset` and moves it past the record. Refuses (false, with the reason in
// *error when given, `offset` unchanged) a record that runs past the bytes, a class, sub-kind or
// weight class the catalogue does not have, a place outside 0..3, a negative count or weight, an
// arrow kind other than -1 and 0, a text without its terminating zero, a path (description, mesh,
// texture, icon) that IsSafeSavedPath refuses, and a float that is not finite.
bool ReadItemRecord(std::span<const uint8_t> bytes, size_t& offset, ItemRecord& record, std::string* error);

// The same record as the saved-game file holds it (its block, texts, arrow kind and material).
SavedItemRecord ToSavedItem(const ItemRecord& record);
bool FromSavedItem(const SavedItemRecord& saved, ItemRecord& record, std::string* error);
