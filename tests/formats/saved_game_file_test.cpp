#include "formats/saved_game_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

// Offsets of the fixed rows, as the layout gives them.
constexpr size_t kAreaOffset = 16;
constexpr size_t kTimerOffset = 28;
constexpr size_t kTeleportOffset = kTimerOffset + kSavedTimerSize + kSavedLocationMapSize;
constexpr size_t kProgressOffset = kTeleportOffset + 264;
constexpr size_t kHeroOffset = kProgressOffset + 32;
constexpr size_t kHeroLevelOffset = kHeroOffset + 12 + 12 + 96 + 4;
constexpr size_t kInventoryCountOffset = kHeroOffset + 184;
constexpr size_t kFirstItemOffset = kInventoryCountOffset + 4;
constexpr int kNpcCount = 2;

void SetText(std::span<char> field, const char* text) {
    std::memset(field.data(), 0, field.size());
    std::strncpy(field.data(), text, field.size() - 1);
}

SavedItemRecord SampleItem(int seed) {
    SavedItemRecord item;
    for (size_t i = 0; i < item.block.size(); ++i)
        item.block[i] = static_cast<unsigned char>(i * 7 + seed);
    SetText(item.texts[0], "Data/Items/Weapons/Light/Swords/01/Main.obj");
    SetText(item.texts[1], "Data/Items/Weapons/Light/Swords/01/Main.msh");
    SetText(item.texts[2], "an extra text: with a colon and ../dots, not a path");
    SetText(item.texts[3], "Data\\Items\\Weapons\\Light\\Swords\\01\\Main01.dds");
    item.arrowKind = seed % 2 == 0 ? -1 : 0;
    for (size_t i = 0; i < item.material.size(); ++i)
        item.material[i] = 0.1f * static_cast<float>(i);
    return item;
}

SavedGameFile SampleGame() {
    SavedGameFile game;
    SetText(game.heroName, "Ragnar");
    game.area = 2;
    game.worldSeed = 12345;
    game.bossDefeated = 1;
    const float speed = 1.0f;
    std::memcpy(game.timer.data() + 28, &speed, 4);
    for (size_t i = 0; i < game.locationMap.size(); ++i)
        game.locationMap[i] = static_cast<unsigned char>(i >> 3);
    game.teleports.count = 3;
    game.teleports.discovered = 1;
    game.teleports.positions[2] = {10.0f, 2.0f, -30.0f};
    game.teleports.discoveredFlags[2] = 1;
    game.progress = {250, 4000, 5, 1};
    game.hero.startPosition = {-120.0f, 3.0f, -110.0f};
    game.hero.rotation = {0.0f, 1.5f, 0.0f};
    game.hero.experience = 4000;
    game.hero.level = 3;
    game.hero.parameters = {10, 11, 12, 13, 14};
    game.hero.skills = {1, 0, 0, 2, 0, 0, 0, 1};
    game.hero.weaponType = 4;
    game.hero.inventory = {SampleItem(1), SampleItem(2)};
    game.npcDialogStates.resize(kNpcCount);
    game.npcDialogStates[1][5] = 9;
    game.belt = {SampleItem(3)};
    SavedSpawnPoint point;
    point.code = 7;
    point.id = 0;
    point.position = {40.0f, 0.0f, 50.0f};
    SetText(point.model, "Data/AliveObjects/Monsters/Bums/05 1/Large01.obj");
    SavedSpawnPoint follower = point;
    follower.code = 3;
    follower.id = 1;
    follower.leaderId = 0;
    follower.dead = 1;
    game.spawnPoints = {point, follower};
    game.camera = {1, 50, 2, 3, 0, 4, 40};
    return game;
}

std::vector<unsigned char> Bytes(const SavedGameFile& game) {
    CSaveWriter writer;
    WriteSavedGame(game, writer);
    return writer.Data();
}

bool Parse(const std::vector<unsigned char>& bytes, SavedGameFile& game, std::string& reason) {
    return ParseSavedGame(
        bytes, [](int32_t) { return kNpcCount; }, game, reason);
}

void PutInt(std::vector<unsigned char>& bytes, size_t offset, int32_t value) {
    std::memcpy(bytes.data() + offset, &value, 4);
}

void PutFloat(std::vector<unsigned char>& bytes, size_t offset, float value) {
    std::memcpy(bytes.data() + offset, &value, 4);
}

TEST(SavedGameFile, RoundTripGivesTheSameBytesAndFields) {
    const std::vector<unsigned char> bytes = Bytes(SampleGame());
    ASSERT_EQ(bytes.size(), kInventoryCountOffset + 4 + 2 * kSavedItemRecordSize + kNpcCount * kSavedDialogStateSize +
                                4 + kSavedItemRecordSize + 4 + 2 * kSavedSpawnPointSize + 28);
    SavedGameFile loaded;
    std::string reason;
    ASSERT_TRUE(Parse(bytes, loaded, reason)) << reason;
    EXPECT_STREQ(loaded.heroName.data(), "Ragnar");
    EXPECT_EQ(loaded.area, 2);
    EXPECT_EQ(loaded.hero.level, 3);
    ASSERT_EQ(loaded.hero.inventory.size(), 2u);
    EXPECT_STREQ(loaded.hero.inventory[1].texts[2].data(), "an extra text: with a colon and ../dots, not a path");
    ASSERT_EQ(loaded.spawnPoints.size(), 2u);
    EXPECT_EQ(loaded.spawnPoints[1].leaderId, 0);
    EXPECT_EQ(loaded.npcDialogStates[1][5], 9);
    EXPECT_EQ(Bytes(loaded), bytes);
}

TEST(SavedGameFile, EmptyBeltAndInventoryHaveCountZeroAndNoRecords) {
    SavedGameFile game = SampleGame();
    game.hero.inventory.clear();
    game.belt.clear();
    const std::vector<unsigned char> bytes = Bytes(game);
    int32_t count = -1;
    std::memcpy(&count, bytes.data() + kInventoryCountOffset, 4);
    EXPECT_EQ(count, 0);
    SavedGameFile loaded;
    std::string reason;
    ASSERT_TRUE(Parse(bytes, loaded, reason)) << reason;
    EXPECT_TRUE(loaded.belt.empty());
}

// A game saved while the world stood still comes back running; a name without its zero is cut.
TEST(SavedGameFile, FrozenSpeedLoadsAsOneAndTheNameIsTerminated) {
    std::vector<unsigned char> bytes = Bytes(SampleGame());
    for (const float speed : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
        PutFloat(bytes, kTimerOffset + 28, speed);
        std::memset(bytes.data(), 'A', kSavedHeroNameSize);
        SavedGameFile loaded;
        std::string reason;
        ASSERT_TRUE(Parse(bytes, loaded, reason)) << reason;
        float loadedSpeed = 0;
        std::memcpy(&loadedSpeed, loaded.timer.data() + 28, 4);
        EXPECT_EQ(loadedSpeed, 1.0f);
        EXPECT_EQ(std::strlen(loaded.heroName.data()), 15u);
    }
}

TEST(SavedGameFile, DamagedFieldsAreRefused) {
    const std::vector<unsigned char> good = Bytes(SampleGame());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const size_t beltCountOffset = kFirstItemOffset + 2 * kSavedItemRecordSize + kNpcCount * kSavedDialogStateSize;
    const size_t spawnCountOffset = beltCountOffset + 4 + kSavedItemRecordSize;
    const size_t firstSpawnOffset = spawnCountOffset + 4;
    const size_t itemTextOffset = kFirstItemOffset + kSavedItemBlockSize;
    const size_t itemArrowOffset = itemTextOffset + kSavedItemTextCount * kSavedItemTextSize;
    const std::vector<std::pair<const char*, std::function<void(std::vector<unsigned char>&)>>> cases = {
        {"area 0", [](auto& b) { PutInt(b, kAreaOffset, 0); }},
        {"area 4", [](auto& b) { PutInt(b, kAreaOffset, 4); }},
        {"teleport count 17", [](auto& b) { PutInt(b, kTeleportOffset, 17); }},
        {"teleport count -1", [](auto& b) { PutInt(b, kTeleportOffset, -1); }},
        {"discovered above count", [](auto& b) { PutInt(b, kTeleportOffset + 4, 4); }},
        {"teleport position NaN", [nan](auto& b) { PutFloat(b, kTeleportOffset + 8, nan); }},
        {"money negative", [](auto& b) { PutInt(b, kProgressOffset + 16, -5); }},
        {"hero position infinite", [infinity](auto& b) { PutFloat(b, kHeroOffset, infinity); }},
        {"level -1", [](auto& b) { PutInt(b, kHeroLevelOffset, -1); }},
        {"level 100000", [](auto& b) { PutInt(b, kHeroLevelOffset, 100000); }},
        {"inventory count 129", [](auto& b) { PutInt(b, kInventoryCountOffset, 129); }},
        {"inventory count huge", [](auto& b) { PutInt(b, kInventoryCountOffset, INT32_MAX); }},
        {"inventory count -1", [](auto& b) { PutInt(b, kInventoryCountOffset, -1); }},
        {"inventory count one more than stored", [](auto& b) { PutInt(b, kInventoryCountOffset, 3); }},
        {"item text unterminated", [itemTextOffset](auto& b) { std::memset(b.data() + itemTextOffset, 'x', 255); }},
        {"item path absolute",
         [itemTextOffset](auto& b) { std::memcpy(b.data() + itemTextOffset, "/etc/passwd", 12); }},
        {"item path with ..",
         [itemTextOffset](auto& b) { std::memcpy(b.data() + itemTextOffset, "Data/../../x.obj", 17); }},
        {"item path with drive",
         [itemTextOffset](auto& b) { std::memcpy(b.data() + itemTextOffset, "Data/C:/x.obj", 14); }},
        {"item path network",
         [itemTextOffset](auto& b) { std::memcpy(b.data() + itemTextOffset, "\\\\host\\share\\x", 15); }},
        {"arrow kind 1", [itemArrowOffset](auto& b) { PutInt(b, itemArrowOffset, 1); }},
        {"material NaN", [itemArrowOffset, nan](auto& b) { PutFloat(b, itemArrowOffset + 4, nan); }},
        {"belt count 9", [beltCountOffset](auto& b) { PutInt(b, beltCountOffset, 9); }},
        {"belt count -1", [beltCountOffset](auto& b) { PutInt(b, beltCountOffset, -1); }},
        {"spawn count huge", [spawnCountOffset](auto& b) { PutInt(b, spawnCountOffset, INT32_MAX); }},
        {"spawn count -1", [spawnCountOffset](auto& b) { PutInt(b, spawnCountOffset, -1); }},
        {"spawn count one past", [spawnCountOffset](auto& b) { PutInt(b, spawnCountOffset, 3); }},
        {"spawn code 12", [firstSpawnOffset](auto& b) { PutInt(b, firstSpawnOffset, 12); }},
        {"spawn model unterminated",
         [firstSpawnOffset](auto& b) { std::memset(b.data() + firstSpawnOffset + 24, 'm', 260); }},
        {"spawn model absolute",
         [firstSpawnOffset](auto& b) { std::memcpy(b.data() + firstSpawnOffset + 24, "/x.obj", 7); }},
        {"camera NaN", [nan](auto& b) { PutFloat(b, b.size() - 4, nan); }},
        {"one byte too many", [](auto& b) { b.push_back(0); }},
    };
    for (const auto& [what, damage] : cases) {
        std::vector<unsigned char> bytes = good;
        damage(bytes);
        SavedGameFile loaded;
        std::string reason;
        EXPECT_FALSE(Parse(bytes, loaded, reason)) << what;
        EXPECT_FALSE(reason.empty()) << what;
    }
}

// The hero record alone is the file's hero row up to the inventory count, and parses back with the
// checks of the whole file.
TEST(SavedGameFile, TheHeroRecordAloneIsTheHeroRowBeforeTheInventory) {
    const SavedGameFile game = SampleGame();
    CSaveWriter writer;
    WriteSavedHeroRecord(game.hero, writer);
    const std::vector<unsigned char> record = writer.Data();
    const std::vector<unsigned char> file = Bytes(game);
    ASSERT_EQ(record.size(), kInventoryCountOffset - kHeroOffset);
    EXPECT_TRUE(std::equal(record.begin(), record.end(), file.begin() + kHeroOffset));

    SavedHero hero;
    std::string reason;
    ASSERT_TRUE(ParseSavedHeroRecord(record, hero, reason)) << reason;
    EXPECT_EQ(hero.level, 3);
    EXPECT_EQ(hero.skills, game.hero.skills);
    EXPECT_EQ(hero.weaponType, 4);
    EXPECT_TRUE(hero.inventory.empty());

    std::vector<unsigned char> longer = record;
    longer.push_back(0);
    EXPECT_FALSE(ParseSavedHeroRecord(longer, hero, reason));
    EXPECT_EQ(reason, "bytes after the hero record");
    std::vector<unsigned char> high = record;
    PutInt(high, kHeroLevelOffset - kHeroOffset, kSavedMaximumLevel + 1);
    EXPECT_FALSE(ParseSavedHeroRecord(high, hero, reason));
    EXPECT_EQ(reason, "hero level");
    EXPECT_FALSE(ParseSavedHeroRecord(std::span(record).first(record.size() - 1), hero, reason));
    EXPECT_EQ(reason, "hero weapon type");
}

// Every truncation fails: at each row boundary and at every offset in a stride through the file.
TEST(SavedGameFile, EveryTruncationIsRefused) {
    const std::vector<unsigned char> good = Bytes(SampleGame());
    std::vector<size_t> lengths = {0,
                                   16,
                                   28,
                                   kTimerOffset + 32,
                                   kTeleportOffset,
                                   kProgressOffset,
                                   kHeroOffset,
                                   kInventoryCountOffset,
                                   kFirstItemOffset,
                                   good.size() - 28,
                                   good.size() - 1};
    for (size_t length = 1; length < good.size(); length += 997)
        lengths.push_back(length);
    for (const size_t length : lengths) {
        const std::vector<unsigned char> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        SavedGameFile loaded;
        std::string reason;
        EXPECT_FALSE(Parse(bytes, loaded, reason)) << length;
    }
}

TEST(SavedGameFile, TheAreasNpcCountDecidesTheDialogRow) {
    const std::vector<unsigned char> bytes = Bytes(SampleGame());
    SavedGameFile loaded;
    std::string reason;
    EXPECT_FALSE(ParseSavedGame(
        bytes, [](int32_t) { return kNpcCount + 1; }, loaded, reason));
    EXPECT_FALSE(ParseSavedGame(
        bytes, [](int32_t) { return -1; }, loaded, reason));
    int32_t askedFor = 0;
    EXPECT_TRUE(ParseSavedGame(
        bytes,
        [&askedFor](int32_t area) {
            askedFor = area;
            return kNpcCount;
        },
        loaded, reason));
    EXPECT_EQ(askedFor, 2);
}

TEST(SavedGamePaths, OnlyRelativePathsBelowDataPass) {
    for (const char* good : {"", "Data/a.obj", "Data\\Items\\x.dds", "Data/Bums/05 1/Large01.obj", "Data/a..b/c"})
        EXPECT_TRUE(IsSafeSavedPath(good)) << good;
    for (const char* bad : {"/Data/a", "\\Data\\a", "a.obj", "Data", "Data/", "Data/../x", "Data/a/..", "Data/a/../b",
                            "C:/Data/a", "Data/C:x", "\\\\host\\share", "Data//x", "data/a.obj", "DataX/a"})
        EXPECT_FALSE(IsSafeSavedPath(bad)) << bad;
}

} // namespace
