// The character formulas: until they exist the values of the creature file stand as they are read
// (vigour stays 0, so max vigour is 0 too).
#include "creatures/alive_object.h"
#include "creatures/character_formulas.h"
#include "creatures/creature_hooks.h"

#include <algorithm>

namespace {

// What the formulas read of a creature; worn items add nothing until the inventory exists.
CharacterBasis BasisOf(const CAliveObject& creature) {
    CharacterBasis basis;
    std::copy(std::begin(creature.parameters), std::end(creature.parameters), basis.parameters.begin());
    std::copy(std::begin(creature.skills), std::end(creature.skills), basis.skills.begin());
    std::copy(std::begin(creature.itemParameterBonus), std::end(creature.itemParameterBonus),
              basis.itemParameters.begin());
    std::copy(std::begin(creature.itemSkillBonus), std::end(creature.itemSkillBonus), basis.itemSkills.begin());
    basis.baseHealth = creature.baseHealth;
    basis.baseDamage = creature.baseDamage;
    basis.weaponDamage = creature.weaponDamage;
    basis.baseArmour = creature.baseArmour;
    basis.wornArmour = creature.wornArmour;
    basis.isHero = creature.IsHero();
    return basis;
}

} // namespace

float MovingCostOf(const CAliveObject& hero, bool runKeys) {
    // The carried weight joins with the inventory.
    return MovingCost(BasisOf(hero), runKeys, 0.0f, hero.mass);
}

float RunSpeedFactorOf(const CAliveObject& hero) {
    return RunSpeedFactor(BasisOf(hero));
}

void RefreshDerivedValues(CAliveObject&) {}

void StartHeroStatistics(CAliveObject&) {}
