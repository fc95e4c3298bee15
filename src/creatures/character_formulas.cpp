/*
 * Computes a character's ratings, effort costs and level gains from its parameters and skills. The
 * functions keep no state and change nothing: they read a CharacterBasis or plain numbers and
 * return the result. ComputeDerived is the centre, and the cost functions call it again for the
 * vigour regeneration, so a change to that formula also shifts the cost of moving and attacking.
 */
#include "creatures/character_formulas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSkillBonus = 0.25f;
constexpr float kMaximumWeightLimit = 500.0f;
constexpr int64_t kThresholdUnit = 312;
constexpr int32_t kParameterPointsPerLevel = 5;
constexpr int32_t kSkillPointLevelStep = 7;

// 1.0 without the skill and 1.25 with it, for a skill stored as 0 or 1.
float SkillFactor(const CharacterBasis& basis, int skill) {
    return 1.0f + kSkillBonus * basis.Skill(skill);
}

// The share of a swing's cost that strength and endurance lighten.
float EffortDivisor(const CharacterBasis& basis) {
    // Starts at 2, so it cannot reach zero for parameters of 0 or more. Strength 40 and endurance
    // 20 give 2 + 0.5 + 0.5 = 3.
    return 2.0f + 0.0125f * basis.Parameter(PARAM_STRENGTH) + 0.025f * basis.Parameter(PARAM_ENDURANCE);
}

} // namespace

DerivedValues ComputeDerived(const CharacterBasis& basis) {
    const float strength = basis.Parameter(PARAM_STRENGTH);
    const float agility = basis.Parameter(PARAM_AGILITY);
    const float endurance = basis.Parameter(PARAM_ENDURANCE);
    const float accuracy = basis.Parameter(PARAM_ACCURACY);
    const float regeneration = basis.Parameter(PARAM_REGENERATION);
    // Negative parameters cannot come from valid data; keep the roots defined all the same.
    const float strengthTimesEndurance = std::max(0.0f, 3.0f * strength * endurance);

    DerivedValues values;
    // Strength 12, endurance 9 and base health 50 give 18 + 24 + 50 = 92, or 115 with the skill.
    values.maxHealth = SkillFactor(basis, SKILL_HEAVYWEIGHT) *
                       (std::sqrt(strengthTimesEndurance) + 2.0f * strength + basis.baseHealth);
    values.maxVigour =
        SkillFactor(basis, SKILL_SPRINTER) * (2.5f * std::sqrt(std::max(0.0f, 50.0f * endurance)) + 10.0f);
    // The larger damage counts, not the sum, so a weak weapon never lowers the rating. Strength 20
    // and accuracy 8 give a factor of 3 * 2 + 1 = 7.
    values.attackRating = (0.15f * strength * 0.25f * accuracy * SkillFactor(basis, SKILL_SHARP_EYE) + 1.0f) *
                          std::max(basis.baseDamage, basis.weaponDamage);
    values.defenceRating = (1.0f + kSkillBonus * agility) * std::max(basis.baseArmour, basis.wornArmour);
    const float priest = SkillFactor(basis, SKILL_PRIEST);
    values.healthRegeneration = priest * regeneration / (basis.isHero ? 10.0f : 20.0f);
    values.vigourRegeneration = priest * regeneration / 2.0f;
    // The cap comes last, so the skill cannot lift the limit above 500.
    values.weightLimit = std::min(kMaximumWeightLimit, SkillFactor(basis, SKILL_HEAVYWEIGHT) *
                                                           (3.456f * strength + 3.456f * endurance + 100.0f) * 1.25f);
    return values;
}

float MovingCost(const CharacterBasis& basis, bool runKeys, float carriedWeight, float mass) {
    const float sprinter = 1.0f - kSkillBonus * basis.Skill(SKILL_SPRINTER);
    const float vigourRegeneration = ComputeDerived(basis).vigourRegeneration;
    if (!runKeys) return sprinter * 0.75f * vigourRegeneration / 5.0f;
    // Carried weight and mass of 130 together give 2; strength 40 and endurance 20 halve that to
    // 1.
    const float load = (carriedWeight + mass) / 65.0f /
                       (1.0f + 0.0125f * basis.Parameter(PARAM_STRENGTH) + 0.025f * basis.Parameter(PARAM_ENDURANCE));
    return sprinter * (0.75f * vigourRegeneration + load);
}

// The skills lighten only the effort, not the regeneration share. Weight 9 with a divisor of 3
// costs 1, 0.8 with the matching skill, and 0.64 for a bow with the throwing skill too.
float AttackCostWithWeapon(const CharacterBasis& basis, float weaponWeight, WeaponWeightClass weightClass, bool isBow) {
    float effort = std::sqrt(std::max(0.0f, weaponWeight)) / EffortDivisor(basis);
    effort /= SkillFactor(basis, weightClass == WeaponWeightClass::Light ? SKILL_LIGHT_WEAPON : SKILL_HEAVY_WEAPON);
    if (isBow) effort /= SkillFactor(basis, SKILL_THROWING_WEAPON);
    return 0.75f * ComputeDerived(basis).vigourRegeneration + effort;
}

float AttackCostUnarmed(const CharacterBasis& basis) {
    return 0.75f * ComputeDerived(basis).vigourRegeneration + 1.0f / EffortDivisor(basis);
}

float RunSpeedFactor(const CharacterBasis& basis) {
    // Endurance 20 gives 1.25; from 40 on the factor stays at 1.5.
    return 1.0f + std::min(0.5f, basis.Parameter(PARAM_ENDURANCE) / 80.0f);
}

// Levels 0 to 3 give 0, 312, 624 and 1872; the max keeps level 1 from having a threshold of 0.
int64_t LevelThreshold(int64_t level) {
    return level * std::max<int64_t>(level - 1, 1) * kThresholdUnit;
}

// Experience is a total and is not used up. With 700 at level 1, it passes 312 and 624 but not
// 1872: level 3, two levels gained, 10 parameter points. Exactly 312 stays at level 1.
LevelGain GainLevels(int64_t experience, int32_t level) {
    LevelGain gain;
    gain.level = std::max(level, 0);
    // The threshold grows with the square of the level, so this ends after a few thousand steps at
    // most even for the largest 32-bit experience.
    while (experience > LevelThreshold(gain.level)) {
        ++gain.level;
        ++gain.levelsGained;
        gain.parameterPoints += kParameterPointsPerLevel;
        // Tests the level just reached, so skill points come at 7, 14 and so on.
        if (gain.level % kSkillPointLevelStep == 0) ++gain.skillPoints;
    }
    return gain;
}
