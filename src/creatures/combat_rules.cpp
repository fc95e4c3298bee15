/*
 * Draws the random numbers of a fight and turns them into hits, damage and attack variants. Both
 * hit rolls share one pair of dice, one per rating, and differ only in who wins a tie. The draws
 * come from a shared generator, so adding, dropping or reordering one changes the outcomes after
 * it.
 */
#include "creatures/combat_rules.h"

#include "creatures/enumerations.h"
#include "math/game_random.h"

#include <algorithm>

namespace {

int RatingDie(float rating) {
    // Ratings far beyond any creature's still give a defined die.
    constexpr float kLargestDie = 1.0e9f;
    // Clamping before the cast keeps the value within int, and the die is at least 1, so the
    // modulo in Roll never divides by zero.
    return std::max(1, static_cast<int>(std::clamp(rating, 1.0f, kLargestDie)));
}

struct Rolls {
    int attack;
    int defence;
};

Rolls Roll(float attackRating, float defenceRating) {
    const int a = RatingDie(attackRating);
    const int d = RatingDie(defenceRating);
    const int ra = GameRand() % a;
    const int rd = GameRand() % d;
    return {ra, rd};
}

} // namespace

bool RollMeleeHit(float attackRating, float defenceRating) {
    const Rolls rolls = Roll(attackRating, defenceRating);
    return rolls.attack > rolls.defence;
}

bool RollArrowHit(float attackRating, float defenceRating) {
    const Rolls rolls = Roll(attackRating, defenceRating);
    return rolls.attack >= rolls.defence;
}

float RollDamage(float maximumDamage) {
    const float m = std::max(0.0f, maximumDamage);
    const float quarter = m / 4.0f;
    // For a maximum of 8 the quarter is 2 and steps is 601, so k runs from 0 to 600 and the result
    // from 2.00 to 8.00.
    const auto steps = static_cast<unsigned>((m - quarter) * 100.0f + 1.0f);
    const unsigned k = static_cast<unsigned>(GameRand()) % std::max(1u, steps);
    return quarter + static_cast<float>(k) / 100.0f;
}

int32_t ChooseHeroAttackVariant(int32_t variantCount, int32_t weaponType) {
    if (variantCount <= 0) return 0;
    int32_t variant = 0;
    if (variantCount > 2) {
        switch (weaponType) {
        case WEAPON_TYPE_MACE:
        case WEAPON_TYPE_HAMMER:
        case WEAPON_TYPE_AXE:
        case WEAPON_TYPE_SWORD:
            variant = GameRand() % (variantCount - 2);
            break;
        case WEAPON_TYPE_BOW:
            variant = 3;
            break;
        case WEAPON_TYPE_MAGIC:
            variant = 4;
            break;
        default:
            variant = 0;
            break;
        }
    } else {
        variant = GameRand() % variantCount;
    }
    // With three variants a bow's 3 is cut to 2 here.
    return std::min(variant, variantCount - 1);
}

int32_t ChooseCreatureAttackVariant(int32_t variantCount, const std::array<int32_t, 5>& hitFrames) {
    if (variantCount <= 0) return 0;
    // With three variants and hit frames {0, 7, 9, 0, 0}, k = 0 gives variant 1, k = 1 gives 2,
    // and k = 2 runs out and gives 0.
    int32_t k = GameRand() % variantCount;
    for (int32_t variant = 0; variant < static_cast<int32_t>(hitFrames.size()); ++variant) {
        if (hitFrames[variant] == 0) continue;
        if (k == 0) return variant;
        --k;
    }
    return 0;
}

bool HeroFlinchesFrom(float damage, float maxHealth) {
    return damage > maxHealth / 10.0f;
}
