// The saved-game file: thirteen rows, little-endian, with no header, version or checksum. This is
// the one place that knows the layout; the game fills a SavedGameFile from its subsystems, writes
// it, and on loading parses a whole file into one, with every count, range, text and path checked,
// before anything of the running game is replaced. A file that does not parse is refused as a
// whole, so a damaged save never leaves a half-loaded world.
#pragma once

#include "formats/save_stream.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

constexpr size_t kSavedHeroNameSize = 16;
constexpr size_t kSavedTimerSize = 32;
constexpr size_t kSavedLocationMapSize = 65536;
constexpr size_t kSavedLocationMapRowBytes = 512; // 128 pixels of 4 bytes
constexpr int kSavedTeleportCapacity = 16;
constexpr size_t kSavedDialogStateSize = 96;
constexpr int kSavedParameterCount = 5;
constexpr int kSavedSkillCount = 8;
constexpr int kSavedInventoryCapacity = 128;
constexpr int kSavedBeltSlots = 8;
constexpr size_t kSavedItemBlockSize = 4528;
constexpr int kSavedItemTextCount = 5;
constexpr size_t kSavedItemTextSize = 255;
constexpr int kSavedItemMaterialFloats = 17;
constexpr size_t kSavedItemRecordSize =
    kSavedItemBlockSize + kSavedItemTextCount * kSavedItemTextSize + 4 + kSavedItemMaterialFloats * 4;
constexpr size_t kSavedSpawnModelSize = 260;
constexpr size_t kSavedSpawnPointSize = 304;
constexpr int32_t kSavedMaximumLevel = 1000;    // far above any level the game's experience can reach
constexpr int32_t kSavedMaximumPoints = 100000; // parameters, skills and free points
constexpr int32_t kSavedMaximumSpawnCode = 11;
// Generous bound on the file: a full inventory and belt, and a spawn point on every cell of an area.
constexpr size_t kSavedGameSizeLimit = 64u << 20;

// Item records (rows 9 and 11): the item's own fixed block, whose inside belongs to the item code,
// then the texts and the arrow kind and material that repeat fields of the block.
struct SavedItemRecord {
    std::array<unsigned char, kSavedItemBlockSize> block{};
    // Description file, mesh file, extra text, texture file, icon file.
    std::array<std::array<char, kSavedItemTextSize>, kSavedItemTextCount> texts{};
    int32_t arrowKind = -1;
    std::array<float, kSavedItemMaterialFloats> material{};
};

struct SavedTeleports {
    int32_t count = 0;
    int32_t discovered = 0;
    std::array<std::array<float, 3>, kSavedTeleportCapacity> positions{};
    std::array<int32_t, kSavedTeleportCapacity> discoveredFlags{};
};

// Row 8: four reserved zeros, then these.
struct SavedHeroProgress {
    int32_t money = 0;
    int32_t totalExperience = 0;
    int32_t freeParameterPoints = 0;
    int32_t freeSkillPoints = 0;
};

struct SavedHero {
    std::array<float, 3> startPosition{};
    std::array<float, 3> rotation{};
    std::array<unsigned char, kSavedDialogStateSize> dialogState{};
    int32_t experience = 0;
    int32_t level = 1;
    std::array<int32_t, kSavedParameterCount> parameters{};
    std::array<int32_t, kSavedSkillCount> skills{};
    int32_t weaponType = 0;
    std::vector<SavedItemRecord> inventory;
};

// One spawn point's 304-byte block; its three references are written as zeros and rebuilt on load.
struct SavedSpawnPoint {
    int32_t code = 0;
    int32_t id = 0;
    std::array<float, 3> position{};
    std::array<char, kSavedSpawnModelSize> model{};
    int32_t seed = -1;
    int32_t dead = 0;
    int32_t leaderId = -1;
};

struct SavedGameFile {
    std::array<char, kSavedHeroNameSize> heroName{};
    int32_t area = 1;
    int32_t worldSeed = 0;
    int32_t bossDefeated = 0;
    std::array<unsigned char, kSavedTimerSize> timer{};
    std::vector<unsigned char> locationMap = std::vector<unsigned char>(kSavedLocationMapSize);
    SavedTeleports teleports;
    SavedHeroProgress progress;
    SavedHero hero;
    std::vector<std::array<unsigned char, kSavedDialogStateSize>> npcDialogStates;
    std::vector<SavedItemRecord> belt;
    std::vector<SavedSpawnPoint> spawnPoints;
    // Eye, target, hero-view distance.
    std::array<float, 7> camera{};
};

void WriteSavedGame(const SavedGameFile& game, CSaveWriter& writer);

// The hero's own values as the file holds them before the inventory, which is also the record the
// hero creature saves and restores: written alone, and parsed alone with the checks of a whole file
// (false with the field in `reason`; any byte left over is refused too).
void WriteSavedHeroRecord(const SavedHero& hero, CSaveWriter& writer);
bool ParseSavedHeroRecord(std::span<const unsigned char> bytes, SavedHero& hero, std::string& reason);

// The number of dialog states row 10 holds for an area: the NPC bosses and merchants its NPC list
// creates (the file has no count of its own). Returns -1 when the area's list cannot be read.
using NpcDialogCount = std::function<int(int32_t area)>;

// Parses a whole file. On failure returns false with `reason` naming the first bad row or field;
// `game` is then unspecified and must not be used. A timer speed that is not finite and above 0
// comes back as 1.0, and the hero name is always terminated inside its 16 bytes.
bool ParseSavedGame(std::span<const unsigned char> bytes, const NpcDialogCount& npcDialogCount, SavedGameFile& game,
                    std::string& reason);

// A file path from a save: empty, or relative below "Data/" with forward or back slashes, without
// "..", a drive letter or a leading separator. Anything else could make a shared save open files
// outside the game.
bool IsSafeSavedPath(const char* path);
