/*
 * Checks the arithmetic and the texts of single items: prices, rolled bonuses and requirements,
 * name suffixes and tooltips, and the comparison of printf conversions in translations. The items
 * are filled in by hand instead of coming from the catalogue, so each expected number can be
 * worked out from the fields set in the test. Rolled values depend on the global random generator,
 * so those tests seed it first and then check limits, relations or frequencies. The fixture
 * switches the global language for the tooltip texts and puts it back afterwards.
 */
#include "app/configuration.h"
#include "formats/text.h"
#include "items/item.h"
#include "items/item_rules.h"
#include "math/game_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {
// Describe shows the built-in Russian formats as they are.
class ItemRules : public ::testing::Test {
protected:
    void SetUp() override {
        savedLanguage_ = g_Config.lngId;
        g_Config.lngId = 0;
    }
    // g_Config is shared with every other test in the program, so the language must return to what
    // it was.
    void TearDown() override { g_Config.lngId = savedLanguage_; }

private:
    int32_t savedLanguage_ = 1;
};

// Sets only these five fields and the name; price, bonuses, grants and requirements keep the
// defaults of a new CItem. A test that needs a price in the tooltip has to set it itself.
CItem& Make(CItem& item, int32_t itemClass, int32_t subKind, int32_t weight, int32_t damage, int32_t value) {
    item.itemClass = itemClass;
    item.subKind = subKind;
    item.weight = weight;
    item.damage = damage;
    item.value = value;
    BoundedCopy(item.name, "Меч");
    return item;
}

// Slashes separate the lines, so n slashes make n + 1 lines: "a/b" gives 2, and an empty text
// gives 0 rather than 1.
int Lines(const std::string& text) {
    return text.empty() ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.end(), '/'));
}
} // namespace

TEST_F(ItemRules, PricesFollowTheTableAndTheHolder) {
    // The expected prices fit 78 per point of damage or value: 20 x 78 = 1560, halved by weight
    // 100 to 780, and 10 x 78 = 780 for the armour at weight 0. Another holder asks three
    // quarters, so the potion of 50 costs 37.
    const struct {
        int32_t itemClass, weight, damage, value;
        PriceHolder holder;
        int32_t merchant, expected;
    } cases[] = {
        // A potion of value 0 still costs 1, bought or sold; value 30 gives int(30 x 1.67) = 50.
        {ITEM_CLASS_POTION, 0, 0, 0, PriceHolder::NoHero, 0, 1},
        {ITEM_CLASS_POTION, 0, 0, 0, PriceHolder::Other, 0, 1},
        {ITEM_CLASS_POTION, 0, 0, 30, PriceHolder::NoHero, 0, 50},
        {ITEM_CLASS_POTION, 0, 0, 30, PriceHolder::Other, 0, 37},
        // Weight 100 halves the price: sqrt(100) / 10 + 1 = 2.
        {ITEM_CLASS_WEAPON, 100, 20, 0, PriceHolder::NoHero, 0, 780},
        {ITEM_CLASS_ARMOR, 0, 0, 10, PriceHolder::NoHero, 0, 780},
        // Money costs its amount, whoever holds it.
        {ITEM_CLASS_MONEY, 0, 0, 250, PriceHolder::Hero, 1, 250},
        {ITEM_CLASS_MONEY, 0, 0, 250, PriceHolder::Other, 1, 250},
        // Nothing is given away: damage 0, value 0 still costs 1.
        {ITEM_CLASS_SHIELD, 4, 0, 0, PriceHolder::NoHero, 0, 1},
    };
    for (const auto& c : cases) {
        CItem item;
        Make(item, c.itemClass, 1, c.weight, c.damage, c.value);
        EXPECT_EQ(ItemHolderPrice(item, c.holder, c.merchant), c.expected)
            << c.itemClass << " " << c.weight << " " << c.damage << " " << c.value;
    }
}

TEST_F(ItemRules, ABasePriceOfAThousandSellsFor159AndCosts750AndTheMerchantSkillMovesBoth) {
    // No integer item has a base of exactly 1000; 6 damage at weight 0 and one bonus gives 1002,
    // whose shares land on the same figures: 159 and 750 (751 here), 190 and 600 (601 here).
    CItem item;
    Make(item, ITEM_CLASS_WEAPON, 1, 0, 6, 0);
    item.parameterBonus[PARAM_STRENGTH] = 1;
    // 6 x 78 = 468 for the damage plus 534 for the bonus point gives 1002.
    ASSERT_EQ(ItemBasePrice(item), 1002);
    EXPECT_EQ(ItemHolderPrice(item, PriceHolder::Hero, 0), 159);  // int(1002 x 0.159) = 159
    EXPECT_EQ(ItemHolderPrice(item, PriceHolder::Other, 0), 751); // int(1002 x 0.75)
    // The share is cut to a whole number before the skill is applied: 159 x 1.2 = 190.8 gives 190,
    // while 1002 x 0.159 x 1.2 in one go would give 191.
    EXPECT_EQ(ItemHolderPrice(item, PriceHolder::Hero, 1), 190);  // int(159 x 1.2)
    // Here nothing is cut in between: 1002 x 0.8 = 801.6, and three quarters of that is 601.2.
    // Cutting to 801 first would give 600.
    EXPECT_EQ(ItemHolderPrice(item, PriceHolder::Other, 1), 601); // int(1002 x 0.8 x 0.75)
    EXPECT_LT(ItemHolderPrice(item, PriceHolder::Hero, 0), ItemHolderPrice(item, PriceHolder::Other, 0));
}

TEST_F(ItemRules, GrantsAndBonusesRaiseThePrice) {
    CItem item;
    Make(item, ITEM_CLASS_ARMOR, 1, 0, 0, 0);
    item.parameterBonus[1] = 2;
    item.skillGrant[6] = 1;
    // Each bonus point adds 534 and a granted skill adds 4896, so the base is 1068 + 4896 = 5964.
    // Weight 0 divides by 1 and changes nothing.
    EXPECT_EQ(ItemBasePrice(item), 2 * 534 + 4896);
}

TEST_F(ItemRules, RangesStayInsideAndAnEmptyRangeGivesItsMinimum) {
    GameSrand(7);
    for (int i = 0; i < 500; ++i) {
        // Both ends belong to the range, so 3 and 9 are valid results.
        const int32_t v = RollRange({3, 9});
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 9);
    }
    EXPECT_EQ(RollRange({5, 5}), 5);
}

TEST_F(ItemRules, BonusesAndGrantsOnlyWhereTheFileAllowsThemAndBossLootRollsMore) {
    ItemDescription d;
    d.bonusMaxima[PARAM_AGILITY] = 4;
    d.skillGrants[SKILL_MERCHANT] = 1;
    int withBonus[2] = {}, withGrant[2] = {};
    for (const int boss : {0, 1}) {
        // Both passes start from the same seed, so the boss flag is what sets them apart.
        GameSrand(11);
        for (int i = 0; i < 2000; ++i) {
            CItem item;
            RollItemBonuses(item, d, boss != 0);
            for (int p = 0; p < kParameterCount; ++p)
                if (p != PARAM_AGILITY) {
                    ASSERT_EQ(item.parameterBonus[p], 0);
                }
            ASSERT_LE(item.parameterBonus[PARAM_AGILITY], 4);
            for (int s = 0; s < kSkillCount; ++s)
                if (s != SKILL_MERCHANT) {
                    ASSERT_EQ(item.skillGrant[s], 0);
                }
            // Counts the items with a bonus, not its size; a roll from 0 to 4 that gives 0 counts
            // as none, hence the 4/5 below. For 2000 items that means about 144 ordinary ones and
            // 480 from a boss, and the limits leave room for chance.
            withBonus[boss] += item.parameterBonus[PARAM_AGILITY] != 0;
            withGrant[boss] += item.skillGrant[SKILL_MERCHANT];
        }
    }
    // About 30 % x 30 % x 4/5 of ordinary items get a bonus, about 30 % x 4/5 of a boss's.
    EXPECT_GT(withBonus[0], 80);
    EXPECT_LT(withBonus[0], 250);
    EXPECT_GT(withBonus[1], 350);
    EXPECT_GT(withGrant[1], withGrant[0]);
}

TEST_F(ItemRules, RequirementsBringQualityAndALevelOfOneIsDropped) {
    ItemDescription d;
    d.requiredLevel = 1;
    GameSrand(3);
    for (int i = 0; i < 300; ++i) {
        CItem item;
        Make(item, ITEM_CLASS_WEAPON, 4, 10, 20, 0);
        item.price = 5000;
        RollItemRequirements(item, d);
        // A level of 1 would exclude nobody, so it ends up as 0, meaning no requirement.
        ASSERT_NE(item.requiredLevel, 1);
        // Only a level or a parameter requirement, never both, and never 1.
        int set = 0;
        for (const int32_t r : item.parameterRequirement) {
            ASSERT_NE(r, 1);
            set += r != 0;
        }
        ASSERT_EQ(set, 0); // the file asks for no parameter
        // No parameter is required, so the level alone is the quality. A level of 5 gives damage
        // 20 + 5 = 25 and weight 10 - 2 = 8; from 18 on the weight stays at 1.
        const int32_t quality = item.requiredLevel;
        EXPECT_EQ(item.damage, 20 + quality);
        EXPECT_EQ(item.weight, std::max(1, 10 - quality / 2));
    }
}

TEST_F(ItemRules, ASwordThatRequiresLevel12GainsTwelveDamageAndLosesSixWeight) {
    ItemDescription d;
    d.requiredLevel = 12;
    // The level the file asks for is kept or replaced from the price; seeds that keep 12 show the
    // quality it brings.
    bool seen = false;
    // Tries seeds until one keeps level 12. Then damage is 30 + 12 = 42 and weight 8 - 12 / 2 = 2.
    // The check after the loop keeps the test from passing when no seed ever reached these lines.
    for (uint32_t seed = 0; seed < 400 && !seen; ++seed) {
        GameSrand(seed);
        CItem item;
        Make(item, ITEM_CLASS_WEAPON, 4, 8, 30, 0);
        item.price = 500;
        RollItemRequirements(item, d);
        if (item.requiredLevel != 12) continue;
        seen = true;
        EXPECT_EQ(item.damage, 42);
        EXPECT_EQ(item.weight, 2);
    }
    EXPECT_TRUE(seen);
    for (uint32_t seed = 0; seed < 400; ++seed) {
        GameSrand(seed);
        CItem shield;
        Make(shield, ITEM_CLASS_SHIELD, 1, 3, 0, 10);
        shield.price = 20000;
        RollItemRequirements(shield, d);
        // A shield of weight 3 reaches the floor of 1 at level 4 already. Its quality goes into
        // value, where a weapon's goes into damage.
        ASSERT_GE(shield.weight, 1);
        ASSERT_EQ(shield.value, 10 + shield.requiredLevel);
    }
}

TEST_F(ItemRules, SuffixFollowsTheLargestBonusAndTheLastGrantedSkillWins) {
    CItem item;
    // 0 means no suffix, so parameter i has index i + 1: parameter 1 gives 2 and parameter 4 gives
    // 5.
    EXPECT_EQ(item.SuffixIndex(), 0);
    item.parameterBonus[1] = 3;
    item.parameterBonus[3] = 3;
    EXPECT_EQ(item.SuffixIndex(), 2); // the first of equal ones
    item.parameterBonus[4] = 5;
    EXPECT_EQ(item.SuffixIndex(), 5);
    item.skillGrant[0] = 1;
    item.skillGrant[6] = 1;
    // Skills are numbered after all the parameters, and any grant outranks even the bonus of 5. Of
    // the grants 0 and 6 the later one decides.
    EXPECT_EQ(item.SuffixIndex(), 1 + kParameterCount + 6);
}

TEST_F(ItemRules, AFullTooltipHas23LinesBelowItsTitleAndNoRequirementLineWithoutARequirement) {
    CItem item;
    Make(item, ITEM_CLASS_WEAPON, 4, 7, 25, 3);
    item.price = 420;
    EXPECT_EQ(item.Describe(), "#00Меч/#03Вес 7/#03Макс. урон 25/#03Защита +3/#08Цена: 420");
    EXPECT_EQ(item.Describe().find("Требуется"), std::string::npos);
    // Every line Describe can write: the title and 23 translated lines below it.
    for (int i = 0; i < kParameterCount; ++i) {
        // Every index gets its own number, so a line with the wrong value shows up: +5 below
        // belongs to parameter 4 and a required 10 to parameter 0.
        item.parameterBonus[i] = 1 + i;
        item.parameterRequirement[i] = 10 + i;
    }
    for (int i = 0; i < kSkillCount; ++i)
        item.skillGrant[i] = 1;
    item.requiredLevel = 9;
    const std::string text = item.Describe();
    EXPECT_EQ(Lines(text), 24);
    EXPECT_EQ(text.find("#00Меч стойкости/#03Вес 7"), 0u) << text; // the last granted skill names it
    EXPECT_NE(text.find("/#05Регенерация +5"), std::string::npos);
    EXPECT_NE(text.find("/#06Торговец +"), std::string::npos);
    EXPECT_NE(text.find("/#07Требуется уровень - 9"), std::string::npos);
    EXPECT_NE(text.find("/#07Требуется Сила - 10"), std::string::npos);
    item.place = ITEM_PLACE_GROUND;
    EXPECT_EQ(Lines(item.Describe()), 23); // no price on the ground
}

TEST_F(ItemRules, PotionAndMoneyTooltips) {
    CItem potion;
    Make(potion, ITEM_CLASS_POTION, 1, 0, 0, 30);
    BoundedCopy(potion.name, "Зелье");
    potion.price = 50;
    EXPECT_EQ(potion.Describe(), "#00Зелье/#08Цена: 50");
    // The price stays that of one potion, 50 and not 150; a count above 1 only adds the words for
    // "each".
    potion.count = 3;
    EXPECT_EQ(potion.Describe(), "#00Зелье/#08Цена: 50 за шт.");
    CItem money;
    Make(money, ITEM_CLASS_MONEY, 0, 0, 0, 75);
    BoundedCopy(money.name, "Золото");
    money.place = ITEM_PLACE_GROUND;
    // Money shows its amount in place of a price line, so lying on the ground hides nothing.
    EXPECT_EQ(money.Describe(), "#00Золото/#0075");
    // A name as long as the field still fits: the text grows.
    std::string longName(kItemNameSize - 1, 'x');
    BoundedCopy(potion.name, longName);
    // The 3 is the length of "#00" before the name; the potion still has count 3, so the longer
    // price line applies.
    EXPECT_EQ(potion.Describe().size(), 3 + longName.size() + std::string("/#08Цена: 50 за шт.").size());
}

TEST(FormatSpecifiers, TranslationsMustKeepTheConversionsInOrder) {
    EXPECT_TRUE(SameFormatSpecifiers("#00%s%s/#03Вес %d", "#00%s%s/#03Weight %d"));
    // "%%" prints a percent sign and takes no argument, so the words around it may change freely.
    EXPECT_TRUE(SameFormatSpecifiers("100%%", "all %%"));
    EXPECT_TRUE(SameFormatSpecifiers("no format", "none either"));
    EXPECT_FALSE(SameFormatSpecifiers("/#08Цена: %d", "/#08Price: %s"));
    EXPECT_FALSE(SameFormatSpecifiers("%s - %d", "%d - %s"));
    EXPECT_FALSE(SameFormatSpecifiers("%d", "%d %d"));
    // Width counts as part of the conversion, so "%5d" does not match "%d" although both take an
    // int.
    EXPECT_FALSE(SameFormatSpecifiers("%d", "%5d"));
}
