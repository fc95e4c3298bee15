// The balance of the generated world, computed from the generated data by the rule of
// docs/balance.md: a hero who kills every monster of an area once, spending his points as a player
// would and wearing what the area offers, meets its boss in a fight he wins, but only just.
#include "app/game_timer.h"
#include "app/globals.h"
#include "creatures/alive_object_manager.h"
#include "creatures/character_formulas.h"
#include "creatures/spawn_points.h"
#include "formats/creature_file.h"
#include "formats/item_catalogue.h"
#include "formats/item_description.h"
#include "formats/line_reader.h"
#include "math/game_random.h"
#include "resources/pack_manager.h"
#include "world/landscape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

CreatureFileData Creature(const std::string& path) {
    const std::vector<uint8_t> bytes = FileBytes(path);
    ByteLineReader lines(bytes);
    return ReadCreatureFile(lines);
}

float MeanOf(const ItemRange& range) {
    return 0.5f * static_cast<float>(range.minimum + range.maximum);
}

// The mean of variant 1 of a catalogue folder: damage for weapons, protection for the rest.
float VariantMean(int32_t itemClass, int32_t subKind, int32_t heavy) {
    const std::vector<uint8_t> bytes = FileBytes(ItemVariantFile(ItemFolder(itemClass, subKind, heavy), 1));
    ByteLineReader lines(bytes);
    const ItemDescription item = ReadItemDescription(lines, itemClass == 3 && subKind == 5);
    return itemClass == 3 ? MeanOf(item.damage) : MeanOf(item.value);
}

// What the hero wears when he meets an area's boss.
struct Kit {
    float weaponDamage;
    float armour;
};

Kit KitOfArea(int area) {
    if (area == 1) return {20.0f, 16.0f}; // the starting mace, mail and trousers
    const int32_t heavy = area == 3 ? 1 : 0;
    Kit kit{0.0f, VariantMean(2, 1, heavy)};
    for (int32_t weapon = 1; weapon <= 4; ++weapon)
        kit.weaponDamage = std::max(kit.weaponDamage, VariantMean(3, weapon, heavy));
    for (int32_t piece = 1; piece <= 5; ++piece)
        kit.armour += VariantMean(1, piece, heavy);
    return kit;
}

// Each level's five points: two to strength, one each to endurance, accuracy and agility.
void SpendLevelPoints(CharacterBasis& hero, int32_t levels) {
    constexpr int kOrder[] = {PARAM_STRENGTH, PARAM_STRENGTH, PARAM_ENDURANCE, PARAM_ACCURACY, PARAM_AGILITY};
    for (int32_t i = 0; i < levels; ++i)
        for (const int parameter : kOrder)
            ++hero.parameters[static_cast<size_t>(parameter)];
}

// A bum's expected experience at hero level L: the scaling factors at their means.
float BumExperience(const CreatureFileData& bum, int32_t level) {
    const float root = std::sqrt(static_cast<float>(std::max(level, 1)));
    const float h = std::max(1.0f, 0.875f * root), f = std::max(1.0f, 1.875f * root);
    return bum.health * h * bum.damage * h * 1.432f / std::max(1.0f, (2 * h + f) / 3.0f) / 6.0f;
}

// The chance that a die of `a` beats one of `d` (ratings below 1 count as 1).
double MeleeHitChance(float attack, float defence) {
    const int a = std::max(1, static_cast<int>(attack)), d = std::max(1, static_cast<int>(defence));
    double wins = 0;
    for (int ra = 0; ra < a; ++ra)
        wins += std::min(ra, d);
    return wins / (static_cast<double>(a) * d);
}

// Seconds of one swing of attack variant 0, and the mean pause a monster takes after it.
float SwingSeconds(const CreatureFileData& creature) {
    for (const CreatureActionLine& line : creature.actions)
        if (line.label.rfind("ACTION_ATTACK ", 0) == 0 && line.variant == 0)
            return (static_cast<float>(line.endFrame - line.startFrame) + 0.5f) / (10.0f * line.speed);
    return 1.0f;
}
constexpr int32_t kChickenCode = 10;
constexpr int32_t kBossCode = 11;
constexpr float kMonsterPauseSeconds = 0.15f + 0.925f;

CharacterBasis BasisOf(const CreatureFileData& data, bool hero) {
    CharacterBasis basis;
    for (int i = 0; i < kParameterCount; ++i)
        basis.parameters[static_cast<size_t>(i)] = data.parameters[i];
    basis.baseHealth = data.health;
    basis.baseDamage = data.damage;
    basis.baseArmour = data.armour;
    basis.isHero = hero;
    return basis;
}

struct BossFight {
    int32_t heroLevel;
    float heroSeconds; // for the hero to kill the boss
    float bossSeconds; // for the boss to kill the hero
};

class Balance : public ::testing::Test {
protected:
    void SetUp() override {
        g_PackManager.Open(false);
        GameSrand(11);
        g_GameTimer.Init();
        g_AliveObjectManager.Init();
    }
    void TearDown() override {
        g_AliveObjectManager.ReleaseAll();
        g_Landscape.Release();
        g_PackManager.Shutdown();
    }
};

TEST_F(Balance, EveryBossIsHardButWinnableForAHeroWhoFoughtHisWayThere) {
    const CreatureFileData heroFile = Creature("Data/AliveObjects/Hero/Main.obj");
    ASSERT_TRUE(heroFile.Complete());
    CharacterBasis hero = BasisOf(heroFile, true);
    int32_t level = std::max(heroFile.level, 1);
    int64_t experience = 0;

    for (int area = 1; area <= 3; ++area) {
        ASSERT_EQ(g_Landscape.LoadArea(area), 1);
        char mapPath[64];
        std::snprintf(mapPath, sizeof mapPath, "Data/Landscape/Area%02d/MonstersPlaceMap.dat", area);
        SpawnGround ground;
        ground.sizePixels = g_Landscape.Parameters().sizePixels;
        ground.sizeMetres = g_Landscape.SizeMetres();
        ground.pixelSize = g_Landscape.Parameters().pixelSize;
        ground.randomFreePoint = [](const Vector3& centre, Vector3& out, float distance) {
            return g_Landscape.RandomFreePoint(centre, out, distance);
        };
        CSpawnList spawnList;
        spawnList.Build(area, FileBytes(mapPath), ground, 123);
        const auto points = spawnList.Points();
        ASSERT_FALSE(points.empty());
        std::string bossModel;
        int kills = 0;
        for (const SpawnPoint& point : points) {
            const CreatureFileData monster = Creature(point.model);
            ASSERT_TRUE(monster.Complete()) << point.model;
            if (point.code == kBossCode) {
                bossModel = point.model;
                continue;
            }
            if (point.code == kChickenCode) continue;
            experience += static_cast<int64_t>(BumExperience(monster, level));
            ++kills;
            const LevelGain gain = GainLevels(experience, level);
            SpendLevelPoints(hero, gain.levelsGained);
            level = gain.level;
        }
        ASSERT_FALSE(bossModel.empty()) << "area " << area;

        const Kit kit = KitOfArea(area);
        hero.weaponDamage = kit.weaponDamage;
        hero.wornArmour = kit.armour;
        const DerivedValues heroValues = ComputeDerived(hero);
        const CreatureFileData bossFile = Creature(bossModel);
        const DerivedValues bossValues = ComputeDerived(BasisOf(bossFile, false));

        const auto meanDamage = [](float maximum) { return 0.625f * maximum; };
        const double heroPerSecond = MeleeHitChance(heroValues.attackRating, bossValues.defenceRating) *
                                     meanDamage(kit.weaponDamage) / SwingSeconds(heroFile);
        const double bossPerSecond = MeleeHitChance(bossValues.attackRating, heroValues.defenceRating) *
                                         meanDamage(bossFile.damage) / (SwingSeconds(bossFile) + kMonsterPauseSeconds) -
                                     heroValues.healthRegeneration;
        const BossFight fight{level, static_cast<float>(bossValues.maxHealth / heroPerSecond),
                              static_cast<float>(bossPerSecond > 0 ? heroValues.maxHealth / bossPerSecond : 1e9)};
        std::printf(
            "area %d: %d kills, %lld experience, hero level %d, health %.0f, attack %.0f, defence %.0f; "
            "boss health %.0f, attack %.0f, defence %.0f; the hero needs %.1f s, the boss %.1f s (ratio %.2f)\n",
            area, kills, static_cast<long long>(experience), fight.heroLevel, heroValues.maxHealth,
            heroValues.attackRating, heroValues.defenceRating, bossValues.maxHealth, bossValues.attackRating,
            bossValues.defenceRating, fight.heroSeconds, fight.bossSeconds, fight.bossSeconds / fight.heroSeconds);
        // Winnable: the boss needs longer than the hero. Hard: not more than three times as long, so the
        // hero loses at least a third of his health.
        EXPECT_GT(fight.bossSeconds, 1.2f * fight.heroSeconds) << "area " << area << ": the boss is too strong";
        EXPECT_LT(fight.bossSeconds, 3.0f * fight.heroSeconds) << "area " << area << ": the boss is too weak";
        g_Landscape.Release();
    }
}

} // namespace
