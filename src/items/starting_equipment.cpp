#include "items/starting_equipment.h"

#include "items/inventory.h"

#include <algorithm>
#include <iterator>

namespace {
struct StartingPiece {
    int32_t itemClass, subKind, heavy, place, weight, damage, value;
};
constexpr StartingPiece kPieces[] = {
    {ITEM_CLASS_ARMOR, 1, kItemLight, ITEM_PLACE_WORN, 1, 0, 10}, // mail
    {ITEM_CLASS_ARMOR, 2, kItemLight, ITEM_PLACE_WORN, 1, 0, 6},  // trousers
    {ITEM_CLASS_WEAPON, WEAPON_TYPE_MACE, kItemLight, ITEM_PLACE_WORN, 5, 20, 0},
    {ITEM_CLASS_WEAPON, WEAPON_TYPE_BOW, kItemHeavy, ITEM_PLACE_BAG, 5, 20, 0},
};
} // namespace

void GiveStartingEquipment(CInventory& hero) {
    for (const StartingPiece& piece : kPieces) {
        CItem* item = hero.AddNew(piece.itemClass, piece.subKind, piece.heavy, piece.place);
        if (item == nullptr) continue;
        std::fill(std::begin(item->parameterBonus), std::end(item->parameterBonus), 0);
        std::fill(std::begin(item->skillGrant), std::end(item->skillGrant), 0);
        std::fill(std::begin(item->parameterRequirement), std::end(item->parameterRequirement), 0);
        item->requiredLevel = 0;
        item->count = 1;
        item->weight = piece.weight;
        item->damage = piece.damage;
        item->value = piece.value;
        item->ComputePrice();
    }
    hero.AddNew(ITEM_CLASS_POTION, POTION_HEALING, kItemLight, ITEM_PLACE_BAG);
    hero.AddNew(ITEM_CLASS_POTION, POTION_VIGOUR, kItemLight, ITEM_PLACE_BAG);
    hero.RecomputeWeight();
}
