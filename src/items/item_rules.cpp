/*
 * Rolls an item's numbers and works out its price and suffix index. The steps feed one another:
 * RollItemBonuses sets the bonuses and grants that ItemBasePrice adds up, ItemHolderPrice adjusts
 * that base for the holder, and RollItemRequirements reads the stored price and then improves the
 * item.
 */
#include "items/item_rules.h"

#include "items/item.h"
#include "math/game_random.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kBonusChance = 70;   // a bonus roll passes above this (of 0..100)
constexpr int kGrantChance = 90;   // a skill grant roll passes above this
constexpr int kRequireChance = 30; // requirements are rolled above this
constexpr double kRequirementPriceStep = 234.0;

// Covers 0 to 100 inclusive, so a test for above 70 passes on 30 of 101 values.
int32_t Percent() {
    return GameRand() % 101;
}

// A requirement that follows the price: int(price / ((rand() mod 101 / 50 + 1) x 234)) + 2.
int32_t PriceRequirement(int32_t price) {
    // The divisor runs from 234 to 702. A price of 1000 with a roll of 50 gives 1000 / 468, cut to
    // 2, and the result is 4.
    const double divisor = (static_cast<double>(Percent()) / 50.0 + 1.0) * kRequirementPriceStep;
    return static_cast<int32_t>(price / divisor) + 2;
}
} // namespace

int32_t RollRange(const ItemRange& range) {
    // From 3 to 7 the span is 5; an equal or reversed range returns the minimum without drawing a
    // random number.
    const int32_t span = range.maximum - range.minimum + 1;
    return span > 1 ? range.minimum + GameRand() % span : range.minimum;
}

int32_t ItemBasePrice(const CItem& item) {
    if (item.IsMoney()) return item.value;
    if (item.IsPotion()) return std::max(1, static_cast<int32_t>(item.value * 1.67));
    int64_t bonuses = 0, grants = 0;
    for (const int32_t b : item.parameterBonus)
        bonuses += b;
    for (const int32_t g : item.skillGrant)
        grants += g;
    // Weight lowers the price: at 100 the factor is 2, so 20 damage is worth 20 x 78 / 2 = 780,
    // and bonuses totalling 2 add 1068.
    const double weightFactor = std::sqrt(static_cast<double>(std::max(0, item.weight))) / 10.0 + 1.0;
    const double price = static_cast<double>(item.damage + item.value) * 78.0 / weightFactor +
                         534.0 * static_cast<double>(bonuses) + 4896.0 * static_cast<double>(grants);
    return static_cast<int32_t>(std::clamp(price, 1.0, 2.0e9));
}

int32_t ItemHolderPrice(const CItem& item, PriceHolder holder, int32_t merchantSkill) {
    const int32_t base = ItemBasePrice(item);
    if (item.IsMoney()) return base;
    double p = base;
    if (holder == PriceHolder::Hero) {
        // Truncating after each factor is part of the result: a base of 1017 with skill 1 goes to
        // 161, then 193, where a single product would give 194.
        p = static_cast<int32_t>(p * 0.159);
        p = static_cast<int32_t>(p * (1.0 + 0.2 * merchantSkill));
    } else if (holder == PriceHolder::Other) {
        p = static_cast<int32_t>(p * (1.0 - 0.2 * merchantSkill) * 0.75);
    }
    return std::max(1, static_cast<int32_t>(p));
}

void RollItemBonuses(CItem& item, const ItemDescription& description, bool bossLoot) {
    // A general roll opens the way for the separate rolls below; boss loot skips the general one
    // but not the others.
    const bool bonuses = bossLoot || Percent() > kBonusChance;
    for (int i = 0; i < kParameterCount; ++i) {
        const int32_t maximum = description.bonusMaxima[i];
        item.parameterBonus[i] = 0;
        if (bonuses && maximum != 0 && Percent() > kBonusChance) item.parameterBonus[i] = GameRand() % (maximum + 1);
    }
    const bool grants = bossLoot || Percent() > kGrantChance;
    for (int i = 0; i < kSkillCount; ++i)
        item.skillGrant[i] = grants && description.skillGrants[i] != 0 && Percent() > kGrantChance ? 1 : 0;
}

void RollItemRequirements(CItem& item, const ItemDescription& description) {
    int32_t level = description.requiredLevel;
    // A roll up to 30 keeps the listed level. Above that, a listed level is replaced by one from
    // the price when a second roll exceeds 70, and is dropped otherwise.
    if (Percent() > kRequireChance) level = level != 0 && Percent() > kBonusChance ? PriceRequirement(item.price) : 0;
    item.requiredLevel = level == 1 ? 0 : level;

    int32_t setRequirement = 0;
    for (int32_t& r : item.parameterRequirement)
        r = 0;
    // Tried when there is no level requirement; the break ends the search at the first parameter
    // that passes, so an item gets at most one.
    if (item.requiredLevel == 0 && Percent() > kRequireChance) {
        for (int i = 0; i < kParameterCount; ++i) {
            if (description.requirements[i] == 0 || Percent() <= kBonusChance) continue;
            setRequirement = PriceRequirement(item.price);
            if (setRequirement == 1) setRequirement = 0;
            item.parameterRequirement[i] = setRequirement;
            break;
        }
    }

    // Quality: a demanding item is better and lighter.
    const int32_t quality = std::max(item.requiredLevel, setRequirement);
    // A quality of 5 adds 5 to armour value or weapon damage and takes 2 off the weight. The
    // stored price is not touched.
    if (quality == 0) return;
    if (item.itemClass == ITEM_CLASS_ARMOR || item.itemClass == ITEM_CLASS_SHIELD) item.value += quality;
    if (item.itemClass == ITEM_CLASS_WEAPON) item.damage += quality;
    item.weight = std::max(1, item.weight - quality / 2);
}

int32_t ItemSuffixIndex(const CItem& item) {
    int32_t suffix = 0;
    int32_t largest = 0;
    // The strict comparison gives a tie to the earlier parameter: bonuses 2, 5, 5 yield suffix 2.
    for (int i = 0; i < kParameterCount; ++i)
        if (item.parameterBonus[i] > largest) {
            largest = item.parameterBonus[i];
            suffix = 1 + i;
        }
    // A grant overrides the bonus found above, and among several the last one wins.
    for (int i = 0; i < kSkillCount; ++i)
        if (item.skillGrant[i] != 0) suffix = 1 + kParameterCount + i;
    return suffix;
}
