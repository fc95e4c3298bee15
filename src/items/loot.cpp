#include "items/loot.h"

#include "app/globals.h"
#include "items/inventory.h"
#include "items/item_manager.h"
#include "items/item_owner.h"
#include "items/trade.h"
#include "math/game_random.h"

void DropDeathLoot(CAliveObject& creature, int32_t area) {
    const int32_t type = ItemHolderType(&creature);
    CInventory& inventory = InventoryOf(creature);
    if (type == GTYPE_ALIVE_HERO) return;
    if (type == GTYPE_ALIVE_MONSTER_BOSS) {
        if (area == 3) return;
        CItem* pieces[] = {inventory.AddNew(ITEM_CLASS_ARMOR, GameRand() % 5 + 1, kItemHeavy, ITEM_PLACE_BAG),
                           inventory.AddNew(ITEM_CLASS_SHIELD, 1, kItemHeavy, ITEM_PLACE_BAG),
                           inventory.AddNew(ITEM_CLASS_WEAPON, GameRand() % 5 + 1, kItemHeavy, ITEM_PLACE_BAG)};
        for (CItem* piece : pieces)
            if (piece != nullptr) DropItem(creature, inventory, nullptr, piece);
        return;
    }
    int32_t chance = 100 - ItemHolderDropChance(&creature);
    if (area == 3) chance /= 2;
    if (chance < GameRand() % 101)
        if (CItem* item = inventory.AddRandom(area)) DropItem(creature, inventory, nullptr, item);
}

CItem* DropMoney(int32_t amount, const Vector3& position) {
    CItem* money = CreateItem(ITEM_CLASS_MONEY, 0, kItemLight, nullptr);
    if (money == nullptr) return nullptr;
    money->value = amount;
    return g_ItemManager.Drop(money, position) ? money : nullptr;
}
