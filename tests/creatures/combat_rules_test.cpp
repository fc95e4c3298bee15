#include "creatures/combat_rules.h"

#include "creatures/enumerations.h"
#include "math/game_random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

int CountHits(bool (*roll)(float, float), float attack, float defence, int tries) {
    GameSrand(7);
    int hits = 0;
    for (int i = 0; i < tries; ++i)
        hits += roll(attack, defence) ? 1 : 0;
    return hits;
}

TEST(CombatRules, HitRollsByRating) {
    constexpr int kTries = 20000;
    struct Case {
        float attack, defence;
        double meleeShare, arrowShare; // exact for uniform dice
    } cases[] = {
        {0.7f, 0.5f, 0.0, 1.0},     // ratings below 1 count as 1
        {0.7f, 10.0f, 0.0, 0.1},    // an attack die of 1 only ties with a 0
        {10.0f, 10.0f, 0.45, 0.55}, // 45 of 100 pairs strictly above, 10 ties
        {100.0f, 1.0f, 0.99, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(CountHits(RollMeleeHit, c.attack, c.defence, kTries) / double(kTries), c.meleeShare, 0.015)
            << c.attack << " " << c.defence;
        EXPECT_NEAR(CountHits(RollArrowHit, c.attack, c.defence, kTries) / double(kTries), c.arrowShare, 0.015)
            << c.attack << " " << c.defence;
    }
    // Absurd ratings from damaged data still roll.
    EXPECT_TRUE(RollArrowHit(std::nanf(""), -5.0f));
    RollMeleeHit(1e30f, 1e30f);
}

TEST(CombatRules, DamageIsAQuarterToAllInHundredths) {
    GameSrand(3);
    std::set<int> hundredths;
    for (int i = 0; i < 5000; ++i) {
        const float damage = RollDamage(8.0f);
        ASSERT_GE(damage, 2.0f);
        ASSERT_LE(damage, 8.0f + 1e-4f);
        const float steps = (damage - 2.0f) * 100.0f;
        ASSERT_NEAR(steps, std::round(steps), 1e-2f);
        hundredths.insert(static_cast<int>(std::lround(steps)));
    }
    EXPECT_EQ(*hundredths.begin(), 0);
    EXPECT_EQ(*hundredths.rbegin(), 600);
    EXPECT_EQ(RollDamage(0.0f), 0.0f);
    EXPECT_EQ(RollDamage(-3.0f), 0.0f);
}

TEST(CombatRules, HeroAttackVariantByWeapon) {
    GameSrand(11);
    struct Case {
        int32_t variants, weapon;
        std::set<int32_t> allowed;
    } cases[] = {
        {5, WEAPON_TYPE_SWORD, {0, 1, 2}}, {5, WEAPON_TYPE_AXE, {0, 1, 2}}, {5, WEAPON_TYPE_BOW, {3}},
        {5, WEAPON_TYPE_MAGIC, {4}},       {4, WEAPON_TYPE_MAGIC, {3}},     {5, WEAPON_TYPE_NONE, {0}},
        {2, WEAPON_TYPE_BOW, {0, 1}},      {1, WEAPON_TYPE_SWORD, {0}},     {0, WEAPON_TYPE_SWORD, {0}},
    };
    for (const Case& c : cases) {
        std::set<int32_t> seen;
        for (int i = 0; i < 200; ++i)
            seen.insert(ChooseHeroAttackVariant(c.variants, c.weapon));
        EXPECT_EQ(seen, c.allowed) << c.variants << " " << c.weapon;
    }
}

TEST(CombatRules, CreatureAttackVariantSkipsVariantsWithoutHitFrame) {
    GameSrand(5);
    const std::array<int32_t, 5> hitFrames = {0, 12, 0, 30, 0};
    std::set<int32_t> twoVariants, threeVariants;
    for (int i = 0; i < 300; ++i) {
        twoVariants.insert(ChooseCreatureAttackVariant(2, hitFrames));
        threeVariants.insert(ChooseCreatureAttackVariant(3, hitFrames));
    }
    EXPECT_EQ(twoVariants, (std::set<int32_t>{1, 3}));
    EXPECT_EQ(threeVariants, (std::set<int32_t>{0, 1, 3})); // the third pick finds none: variant 0
    EXPECT_EQ(ChooseCreatureAttackVariant(0, hitFrames), 0);
}

TEST(CombatRules, HeroFlinchesOnlyFromMoreThanATenth) {
    EXPECT_FALSE(HeroFlinchesFrom(10.0f, 100.0f));
    EXPECT_TRUE(HeroFlinchesFrom(10.01f, 100.0f));
}

} // namespace
