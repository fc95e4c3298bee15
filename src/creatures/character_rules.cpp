// The character formulas applied to creatures: the derived values (with the worn items' bonuses
// and the regeneration of the frame), the vigour cost of walking and the running speed,
// the vigour of a swing, and what a new hero starts with.
#include "app/game_timer.h"
#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/character_formulas.h"
#include "creatures/creature_hooks.h"
#include "creatures/hero_statistics.h"
#include "items/inventory.h"
#include "items/item_owner.h"
#include "session/game_session.h"

#include <algorithm>

namespace {

// What the formulas read of a creature.
CharacterBasis BasisOf(const CAliveObject& creature) {
    CharacterBasis basis;
    // std::copy writes as many values as the creature's array holds and checks nothing at the
    // other end, so these arrays must not outgrow kParameterCount and kSkillCount.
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
    return MovingCost(BasisOf(hero), runKeys, static_cast<float>(hero.inventory.CarriedWeight()), hero.mass);
}

float RunSpeedFactorOf(const CAliveObject& hero) {
    return RunSpeedFactor(BasisOf(hero));
}

// The worn items' bonuses come first, because BasisOf copies them for ComputeDerived; applied
// later, the new values would rest on the bonuses of an earlier refresh. Each call also
// regenerates for one game step, so a second call in the same frame would regenerate twice.
void RefreshDerivedValues(CAliveObject& creature) {
    ApplyWornItemBonuses(creature);
    const DerivedValues derived = ComputeDerived(BasisOf(creature));
    creature.maxHealth = derived.maxHealth;
    creature.maxVigour = derived.maxVigour;
    creature.attackRating = derived.attackRating;
    creature.defenceRating = derived.defenceRating;
    const float dt = g_GameTimer.GameStep();
    // The clamp uses the maximum just stored, so a creature with 95 health whose maximum falls
    // from 100 to 80 drops to 80 at once.
    creature.health = std::clamp(creature.health + dt * derived.healthRegeneration, 0.0f, creature.maxHealth);
    creature.vigour = std::clamp(creature.vigour + dt * derived.vigourRegeneration, 0.0f, creature.maxVigour);
    // The cast cuts off the fraction: a limit of 57.9 becomes 57.
    if (creature.IsHero()) creature.inventory.SetWeightLimit(static_cast<int32_t>(derived.weightLimit));
}

// The weight and the heavy flag come from the item in the weapon slot, while the bow test reads
// the creature's weaponType, so the two must agree for the cost to fit the weapon.
float AttackCostOf(const CAliveObject& creature) {
    const CharacterBasis basis = BasisOf(creature);
    const CItem* weapon = creature.inventory.WornIn(EQUIP_SLOT_WEAPON);
    if (weapon == nullptr) return AttackCostUnarmed(basis);
    return AttackCostWithWeapon(basis, static_cast<float>(weapon->weight),
                                weapon->heavy != 0 ? WeaponWeightClass::Heavy : WeaponWeightClass::Light,
                                creature.weaponType == WEAPON_TYPE_BOW);
}

void StartHeroStatistics(CAliveObject& hero) {
    g_HeroStatistics.freeParameterPoints = 0;
    // A start in area 1 brings one free skill point, a start in another area none.
    g_HeroStatistics.freeSkillPoints = g_GameSession.CurrentArea() == 1 ? 1 : 0;
    g_HeroStatistics.experience = hero.experience;
}
