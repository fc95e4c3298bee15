#include "creatures/character_formulas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

CharacterBasis Basis(std::array<int32_t, kParameterCount> parameters, float baseHealth, float baseDamage,
                     float baseArmour) {
    CharacterBasis basis;
    basis.parameters = parameters;
    basis.baseHealth = baseHealth;
    basis.baseDamage = baseDamage;
    basis.baseArmour = baseArmour;
    basis.isHero = true;
    return basis;
}

TEST(CharacterFormulas, DerivedValuesAtSeveralParameterSets) {
    struct Case {
        std::array<int32_t, kParameterCount> parameters;
        float baseHealth, baseDamage, weaponDamage, baseArmour, wornArmour;
        float maxHealth, maxVigour, attackRating, defenceRating, healthRegeneration, vigourRegeneration, weightLimit;
    } cases[] = {
        // strength, agility, endurance, accuracy, regeneration
        {{10, 10, 10, 10, 10}, 20, 5, 0, 2, 0, 57.320508f, 65.901699f, 23.75f, 7.0f, 1.0f, 5.0f, 211.4f},
        {{20, 5, 30, 15, 8}, 0, 3, 12, 1, 6, 82.426407f, 106.82458f, 147.0f, 13.5f, 0.8f, 4.0f, 341.0f},
        {{100, 0, 100, 0, 0}, 0, 1, 0, 0, 0, 373.20508f, 186.77670f, 1.0f, 0.0f, 0.0f, 0.0f, 500.0f},
    };
    for (const Case& c : cases) {
        CharacterBasis basis = Basis(c.parameters, c.baseHealth, c.baseDamage, c.baseArmour);
        basis.weaponDamage = c.weaponDamage;
        basis.wornArmour = c.wornArmour;
        const DerivedValues values = ComputeDerived(basis);
        EXPECT_NEAR(values.maxHealth, c.maxHealth, 1e-3f);
        EXPECT_NEAR(values.maxVigour, c.maxVigour, 1e-3f);
        EXPECT_NEAR(values.attackRating, c.attackRating, 1e-3f);
        EXPECT_NEAR(values.defenceRating, c.defenceRating, 1e-3f);
        EXPECT_NEAR(values.healthRegeneration, c.healthRegeneration, 1e-5f);
        EXPECT_NEAR(values.vigourRegeneration, c.vigourRegeneration, 1e-5f);
        EXPECT_NEAR(values.weightLimit, c.weightLimit, 1e-3f);
    }
}

TEST(CharacterFormulas, SkillsCountOnceAndRaiseTheirValues) {
    CharacterBasis basis = Basis({10, 10, 10, 10, 10}, 20, 5, 2);
    const DerivedValues without = ComputeDerived(basis);
    basis.itemSkills[SKILL_MERCHANT] = 1;
    basis.skills[SKILL_MERCHANT] = 1; // two grants of the merchant skill still hold it once
    EXPECT_EQ(basis.Skill(SKILL_MERCHANT), 1.0f);
    basis.skills[SKILL_HEAVYWEIGHT] = 1;
    basis.itemSkills[SKILL_SPRINTER] = 3;
    basis.skills[SKILL_PRIEST] = 1;
    const DerivedValues with = ComputeDerived(basis);
    EXPECT_NEAR(with.maxHealth, 1.25f * without.maxHealth, 1e-3f);
    EXPECT_NEAR(with.maxVigour, 1.25f * without.maxVigour, 1e-3f);
    EXPECT_NEAR(with.vigourRegeneration, 1.25f * without.vigourRegeneration, 1e-5f);
    basis.isHero = false; // other creatures regenerate health at half the hero's rate
    EXPECT_NEAR(ComputeDerived(basis).healthRegeneration, with.healthRegeneration / 2, 1e-5f);
}

TEST(CharacterFormulas, CostsFollowTheRunKeysSkillsAndWeapon) {
    CharacterBasis basis = Basis({10, 10, 10, 10, 10}, 20, 5, 2);
    // vigour regeneration 5: walking 0.75 x 5 / 5; running adds the load term.
    EXPECT_NEAR(MovingCost(basis, false, 100, 80), 0.75f, 1e-5f);
    EXPECT_NEAR(MovingCost(basis, true, 100, 80), 3.75f + 180.0f / 65.0f / 1.375f, 1e-4f);
    EXPECT_NEAR(AttackCostUnarmed(basis), 3.75f + 1.0f / 2.375f, 1e-5f);
    EXPECT_NEAR(AttackCostWithWeapon(basis, 16, WeaponWeightClass::Heavy, false), 3.75f + 4.0f / 2.375f, 1e-5f);
    basis.skills[SKILL_LIGHT_WEAPON] = 1;
    basis.skills[SKILL_THROWING_WEAPON] = 1;
    EXPECT_NEAR(AttackCostWithWeapon(basis, 16, WeaponWeightClass::Light, true), 3.75f + 4.0f / 2.375f / 1.25f / 1.25f,
                1e-5f);
    basis.skills[SKILL_SPRINTER] = 1;
    EXPECT_NEAR(MovingCost(basis, false, 0, 0), 0.75f * 0.75f, 1e-5f);
    EXPECT_NEAR(RunSpeedFactor(basis), 1.125f, 1e-6f);
    basis.parameters[PARAM_ENDURANCE] = 200;
    EXPECT_NEAR(RunSpeedFactor(basis), 1.5f, 1e-6f);
}

TEST(CharacterFormulas, LevelThresholds) {
    struct Case {
        int64_t level, threshold;
    } cases[] = {{0, 0}, {1, 312}, {2, 624}, {3, 1872}, {4, 3744}, {3000, 3000LL * 2999 * 312}};
    for (const Case& c : cases)
        EXPECT_EQ(LevelThreshold(c.level), c.threshold) << c.level;
}

TEST(CharacterFormulas, ExperienceRaisesLevelsAndGivesPoints) {
    struct Case {
        int64_t experience;
        int32_t level;
        int32_t newLevel, parameterPoints, skillPoints;
    } cases[] = {
        {312, 1, 1, 0, 0},   // not strictly above the threshold
        {313, 1, 2, 5, 0},   //
        {2000, 1, 4, 15, 0}, // several levels at once: 312, 624 and 1872 passed
        {LevelThreshold(6) + 1, 6, 7, 5, 1},
        {LevelThreshold(13) + 1, 1, 14, 65, 2}, // levels 7 and 14 give a skill point, 2..6 none
    };
    for (const Case& c : cases) {
        const LevelGain gain = GainLevels(c.experience, c.level);
        EXPECT_EQ(gain.level, c.newLevel) << c.experience;
        EXPECT_EQ(gain.parameterPoints, c.parameterPoints) << c.experience;
        EXPECT_EQ(gain.skillPoints, c.skillPoints) << c.experience;
    }
    // The largest 32-bit experience ends at a finite level without overflow.
    const LevelGain top = GainLevels(INT32_MAX, 1);
    EXPECT_GT(top.level, 2000);
    EXPECT_LE(LevelThreshold(top.level - 1), INT32_MAX);
    EXPECT_GE(LevelThreshold(top.level), INT32_MAX);
}

} // namespace
