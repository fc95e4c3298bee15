// What the item rules ask of the creatures that hold items, answered in one place: whether the
// holder is the hero, a bum or a boss, its experience value, the hero's merchant skill, and the
// refresh of the hero's worn-item bonuses. Every query takes a null holder (an item on the ground or
// in no inventory) and answers as for no creature.
#pragma once

#include "items/item_rules.h"

#include <cstdint>

class CAliveObject;

// The object type of the holder; 0 for none.
int32_t ItemHolderType(const CAliveObject* holder);
int32_t ItemHolderExperienceValue(const CAliveObject* holder);
// The hero's share of the price rule for an item held by `holder`.
PriceHolder ItemPriceHolderOf(const CAliveObject* holder);
// S6 of the hero (base skill plus worn grants, at most 1); 0 without a hero.
int32_t HeroMerchantSkill();
// Worn items changed: the hero's item bonuses and derived values follow at once.
void RefreshHeroItemBonuses();
