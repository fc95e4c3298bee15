// The item rules' questions about creatures, answered from the creature record.
#include "items/item_owner.h"

#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "items/item.h"

#include <algorithm>
#include <iterator>

int32_t ItemHolderType(const CAliveObject* holder) {
    return holder != nullptr ? holder->objectType : 0;
}

int32_t ItemHolderExperienceValue(const CAliveObject* holder) {
    return holder != nullptr ? holder->experience : 0;
}

int32_t ItemHolderDropChance(const CAliveObject* holder) {
    return holder != nullptr ? holder->dropChance : 0;
}

// A null holder counts as Other while a hero exists, since the price then depends on his merchant
// skill; NoHero leaves the base price unchanged.
PriceHolder ItemPriceHolderOf(const CAliveObject* holder) {
    if (holder != nullptr && holder->IsHero()) return PriceHolder::Hero;
    return g_Hero != nullptr ? PriceHolder::Other : PriceHolder::NoHero;
}

int32_t HeroMerchantSkill() {
    if (g_Hero == nullptr) return 0;
    // A base skill of 1 plus a worn grant of 1 makes 2 and still answers 1.
    return g_Hero->skills[SKILL_MERCHANT] + g_Hero->itemSkillBonus[SKILL_MERCHANT] >= 1 ? 1 : 0;
}

bool HeroCanUse(const CItem& item) {
    if (g_Hero == nullptr || g_Hero->level < item.requiredLevel) return false;
    // Bonuses from worn items count towards a requirement, so taking one item off can make another
    // unusable.
    for (int i = 0; i < kParameterCount; ++i)
        if (g_Hero->parameters[i] + g_Hero->itemParameterBonus[i] < item.parameterRequirement[i]) return false;
    return true;
}

void DrinkPotion(const CItem& potion, CAliveObject* hero) {
    if (hero == nullptr || !hero->IsAlive() || !potion.IsPotion()) return;
    const auto amount = static_cast<float>(potion.value);
    // Health 80 of 100 with a potion of 50 ends at 100. The potion itself is left for the caller
    // to use up.
    if (potion.subKind == POTION_HEALING) hero->health = std::clamp(hero->health + amount, 0.0f, hero->maxHealth);
    if (potion.subKind == POTION_VIGOUR) hero->vigour = std::clamp(hero->vigour + amount, 0.0f, hero->maxVigour);
}

void RefreshHeroItemBonuses() {
    if (g_Hero == nullptr) return;
    ApplyWornItemBonuses(*g_Hero);
    FollowWieldedWeapon(*g_Hero);
}

void ApplyWornItemBonuses(CAliveObject& creature) {
    // Totals start from zero on each call, so repeated refreshes do not pile up.
    std::fill(std::begin(creature.itemParameterBonus), std::end(creature.itemParameterBonus), 0);
    std::fill(std::begin(creature.itemSkillBonus), std::end(creature.itemSkillBonus), 0);
    creature.weaponDamage = 0.0f;
    creature.wornArmour = 0.0f;
    const CInventory& inventory = creature.inventory;
    for (int i = 0; i < inventory.Count(); ++i) {
        const CItem& item = *inventory.ItemAt(i);
        if (item.place != ITEM_PLACE_WORN) continue;
        for (int p = 0; p < kParameterCount; ++p)
            creature.itemParameterBonus[p] += item.parameterBonus[p];
        // The cap applies at each step: two worn items granting the same skill give 1, not 2.
        for (int s = 0; s < kSkillCount; ++s)
            creature.itemSkillBonus[s] = std::min(1, creature.itemSkillBonus[s] + item.skillGrant[s]);
        // `value` serves as armour for these two classes; weapons count through `damage` instead.
        if (item.itemClass == ITEM_CLASS_ARMOR || item.itemClass == ITEM_CLASS_SHIELD)
            creature.wornArmour += static_cast<float>(item.value);
        if (item.itemClass == ITEM_CLASS_WEAPON) creature.weaponDamage += static_cast<float>(item.damage);
    }
}

void FollowWieldedWeapon(CAliveObject& hero) {
    // Null when the slot is empty; the type is then reset, or the last weapon's type would linger
    // after it is taken off.
    const CItem* weapon = hero.inventory.WornIn(EQUIP_SLOT_WEAPON);
    hero.weaponType = weapon != nullptr ? weapon->subKind : WEAPON_TYPE_NONE;
}

Vector3 ItemDropPoint(const CAliveObject& creature) {
    return creature.position + Vector3{0, creature.radius, 0};
}

CInventory& InventoryOf(CAliveObject& creature) {
    return creature.inventory;
}
