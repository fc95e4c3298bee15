// The character formulas: how parameters, skills, worn items and a creature's natural values become
// its health, vigour, ratings, regeneration, costs and weight limit, and how experience becomes
// levels and points. Pure functions over plain values, so the creature, the parameters window and
// the balance check all compute the same numbers.
#pragma once

#include "creatures/enumerations.h"

#include <array>
#include <cstdint>

// What the rules read of a creature: its own values and what its worn items add.
struct CharacterBasis {
    std::array<int32_t, kParameterCount> parameters{}; // base parameters
    std::array<int32_t, kSkillCount> skills{};         // base skills
    std::array<int32_t, kParameterCount> itemParameters{};
    std::array<int32_t, kSkillCount> itemSkills{};
    float baseHealth = 0;
    float baseDamage = 0;
    float weaponDamage = 0;
    float baseArmour = 0;
    float wornArmour = 0;
    bool isHero = false;

    // P(i): base parameter plus item bonus.
    float Parameter(int index) const { return static_cast<float>(parameters[index] + itemParameters[index]); }
    // S(j): a skill is held (1) or not (0); extra grants add nothing.
    float Skill(int index) const { return skills[index] + itemSkills[index] >= 1 ? 1.0f : 0.0f; }
};

struct DerivedValues {
    float maxHealth = 0;
    float maxVigour = 0;
    float attackRating = 0;
    float defenceRating = 0;
    float healthRegeneration = 0; // per second
    float vigourRegeneration = 0; // per second
    float weightLimit = 0;
};

DerivedValues ComputeDerived(const CharacterBasis& basis);

// Vigour per second of walking: `runKeys` is whether the run toggle or Shift is on (not whether
// the hero actually runs).
float MovingCost(const CharacterBasis& basis, bool runKeys, float carriedWeight, float mass);

enum class WeaponWeightClass { Light, Heavy };
// Vigour of one swing with a wielded weapon of `weaponWeight`; a bow also profits from the
// throwing-weapon skill.
float AttackCostWithWeapon(const CharacterBasis& basis, float weaponWeight, WeaponWeightClass weightClass, bool isBow);
float AttackCostUnarmed(const CharacterBasis& basis);

// The running speed's factor from endurance.
float RunSpeedFactor(const CharacterBasis& basis);

// Experience needed to leave level L: L x max(L - 1, 1) x 312, in 64 bits so no level overflows.
int64_t LevelThreshold(int64_t level);

// The outcome of gaining experience: the new level and the points the levels passed bring.
struct LevelGain {
    int32_t level = 0;
    int32_t levelsGained = 0;
    int32_t parameterPoints = 0;
    int32_t skillPoints = 0;
};
// Levels passed while `experience` is strictly above the threshold of the current level; five
// parameter points per level and one skill point at every multiple of seven.
LevelGain GainLevels(int64_t experience, int32_t level);
