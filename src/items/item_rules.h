// The item rules that need no world: the value rolls of a new item, its price for an owner and its
// name suffix. Every random number comes from the game's generator (GameRand), in the order the
// rules draw them, so a seeded game rolls the same items every time.
#pragma once

#include "formats/item_description.h"

#include <cstdint>

class CItem;

// Who holds an item, as far as its price is concerned.
enum class PriceHolder {
    Hero,   // selling price
    Other,  // buying price (a merchant's stock, the ground) while a hero exists
    NoHero, // no hero in the world: the plain price
};

// min + rand() mod (max - min + 1); a range the reader mended never divides by 0.
int32_t RollRange(const ItemRange& range);
// The price before the holder's share: money its amount, potions max(1, value x 1.67), anything else
// from damage, value, weight, bonuses and grants (at least 1).
int32_t ItemBasePrice(const CItem& item);
// The price the holder sees (merchantSkill is the hero's merchant skill, 0 or 1). Money keeps its
// amount; anything else costs at least 1, so nothing is ever given away.
int32_t ItemHolderPrice(const CItem& item, PriceHolder holder, int32_t merchantSkill);
// Parameter bonuses and skill grants of a new item (a boss's loot always rolls them).
void RollItemBonuses(CItem& item, const ItemDescription& description, bool bossLoot);
// Required level, parameter requirements and the quality bonus they bring. Uses the current price.
void RollItemRequirements(CItem& item, const ItemDescription& description);
// 0 none, 1..5 the parameter with the largest bonus (the first of equal ones), 6..13 a granted skill
// (a granted skill wins over the parameters, and the last granted one wins).
int32_t ItemSuffixIndex(const CItem& item);
