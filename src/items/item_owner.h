// What the item rules ask of the creatures that hold items, answered in one place: whether the
// holder is the hero, a bum or a boss, its experience value, the hero's merchant skill, and the
// refresh of the hero's worn-item bonuses. Every query takes a null holder (an item on the ground or
// in no inventory) and answers as for no creature.
#pragma once

#include "items/item_rules.h"
#include "math/vector.h"

#include <cstdint>

class CAliveObject;
class CInventory;
class CItem;

// The object type of the holder; 0 for none.
int32_t ItemHolderType(const CAliveObject* holder);
int32_t ItemHolderExperienceValue(const CAliveObject* holder);
// The percent chance of a creature to leave loot (0 for none).
int32_t ItemHolderDropChance(const CAliveObject* holder);
// The hero's share of the price rule for an item held by `holder`.
PriceHolder ItemPriceHolderOf(const CAliveObject* holder);
// S6 of the hero (base skill plus worn grants, at most 1); 0 without a hero.
int32_t HeroMerchantSkill();
// The hero meets the item's required level and parameter requirements (false without a hero).
bool HeroCanUse(const CItem& item);
// The potion's effect on `hero`: healing adds its value to health, vigour to vigour, each up to its
// maximum; nothing for a dead hero, a null one or anything but a potion.
void DrinkPotion(const CItem& potion, CAliveObject* hero);
// Worn items changed: the hero's item bonuses follow at once.
void RefreshHeroItemBonuses();
// The first step of the character rules' refresh: the creature's item parameter and skill bonuses,
// weapon damage and worn armour from its worn items (each skill grant counted once).
void ApplyWornItemBonuses(CAliveObject& creature);

// The hero fights with what he wields: the worn weapon's sub-kind becomes his weapon type, and with
// none he fights unarmed. Called whenever a weapon is put on or taken off.
void FollowWieldedWeapon(CAliveObject& hero);

// Where an item dropped by the creature starts its fall: its position raised by its mesh radius.
Vector3 ItemDropPoint(const CAliveObject& creature);
// The creature's inventory.
CInventory& InventoryOf(CAliveObject& creature);
