#include "items/trade.h"

#include "app/globals.h"
#include "items/belt.h"
#include "items/inventory.h"
#include "items/item_manager.h"
#include "items/item_owner.h"

namespace {
constexpr uint32_t kRestockInterval = 60000; // ms of game time

// Wears or unwears an item and shows it as moved: out of the list and in again at its end.
void Move(CInventory& hero, CItem* item, int32_t place) {
    item->SetPlace(place);
    hero.MoveToEnd(item);
    if (item->itemClass == ITEM_CLASS_WEAPON && hero.Owner() != nullptr) FollowWieldedWeapon(*hero.Owner());
}

// A potion like `potion` for the hero: a copy in a free belt slot, else one more in the bag's stack.
// `potion` itself stays where it was.
void ReceivePotion(CInventory& hero, CBelt& belt, CItem& potion) {
    if (belt.Count() < CBelt::kSlots)
        belt.AddCopy(potion, hero.Owner());
    else
        hero.Add(&potion, false);
}
} // namespace

const char* TradeResultName(TradeResult result) {
    switch (result) {
    case TradeResult::Done:
        return "done";
    case TradeResult::NoRoom:
        return "no room";
    case TradeResult::NoMoney:
        return "no money";
    case TradeResult::TooHeavy:
        return "too heavy";
    case TradeResult::WrongTrader:
        return "wrong trader";
    case TradeResult::CannotUse:
        return "cannot use";
    case TradeResult::SlotTaken:
        return "slot taken";
    case TradeResult::NotThere:
        return "not there";
    }
    return "unknown";
}

bool TraderDeals(int32_t traderType, const CItem& item) {
    if (item.IsMoney()) return false;
    if (traderType == GTYPE_ALIVE_NPC_BOSS) return item.IsPotion();
    if (traderType == GTYPE_ALIVE_NPC_MERCHANT) return !item.IsPotion();
    return false;
}

void OpenTrade(CInventory& stock, int32_t area, uint32_t now) {
    if (now - stock.StockTime() > kRestockInterval) stock.Restock(area, now);
}

TradeResult BuyItem(CInventory& stock, CItem* item, CInventory& hero, CBelt& belt, int32_t& money) {
    if (!stock.Contains(item)) return TradeResult::NotThere;
    if (hero.Count() >= CInventory::kCapacity) return TradeResult::NoRoom;
    const int32_t price = item->ComputePrice();
    if (money < price) return TradeResult::NoMoney;
    if (hero.FreeWeight() < item->weight) return TradeResult::TooHeavy;
    money -= price;
    const bool left = stock.Remove(item);
    if (!item->IsPotion()) {
        item->place = ITEM_PLACE_BAG;
        hero.Add(item, false);
        return TradeResult::Done;
    }
    // The stack is only the model of the potion bought; it stays in the stock while any is left.
    ReceivePotion(hero, belt, *item);
    if (left) DeleteItem(item);
    return TradeResult::Done;
}

TradeResult SellItem(CInventory& hero, CBelt& belt, CItem* item, CInventory& stock, int32_t traderType,
                     int32_t& money) {
    const bool inBelt = belt.Holds(item);
    if (!inBelt && !hero.Contains(item)) return TradeResult::NotThere;
    if (stock.Count() >= CInventory::kCapacity) return TradeResult::NoRoom;
    if (!TraderDeals(traderType, *item)) return TradeResult::WrongTrader;
    money += item->ComputePrice();
    if (!item->IsPotion()) {
        hero.Remove(item);
        if (item->place == ITEM_PLACE_WORN) item->SetPlace(ITEM_PLACE_BAG);
        stock.Add(item, false);
        return TradeResult::Done;
    }
    // One potion is sold: the stock gets a potion of its own, the hero's stack loses one.
    stock.Add(item, false);
    if (inBelt)
        belt.RemoveAndDelete(item);
    else if (hero.Remove(item))
        DeleteItem(item);
    return TradeResult::Done;
}

TradeResult EquipItem(CInventory& hero, CItem* item) {
    if (!hero.Contains(item) || item->place != ITEM_PLACE_BAG) return TradeResult::NotThere;
    if (item->IsPotion() || item->IsMoney() || !HeroCanUse(*item)) return TradeResult::CannotUse;
    if (item->itemClass == ITEM_CLASS_SHIELD) {
        CItem* weapon = hero.WornIn(EQUIP_SLOT_WEAPON);
        if (weapon != nullptr && weapon->subKind == WEAPON_TYPE_BOW) Move(hero, weapon, ITEM_PLACE_BAG);
    }
    if (item->itemClass == ITEM_CLASS_WEAPON && item->subKind == WEAPON_TYPE_BOW &&
        hero.WornIn(EQUIP_SLOT_WEAPON) == nullptr)
        if (CItem* shield = hero.WornIn(EQUIP_SLOT_SHIELD)) Move(hero, shield, ITEM_PLACE_BAG);
    if (hero.WornIn(EquipSlotOf(*item)) != nullptr) return TradeResult::SlotTaken;
    Move(hero, item, ITEM_PLACE_WORN);
    return TradeResult::Done;
}

TradeResult TakeOffItem(CInventory& hero, CItem* item) {
    if (!hero.Contains(item) || item->place != ITEM_PLACE_WORN) return TradeResult::NotThere;
    Move(hero, item, ITEM_PLACE_BAG);
    return TradeResult::Done;
}

TradeResult PotionToBelt(CInventory& hero, CBelt& belt, CItem* stack) {
    if (!hero.Contains(stack) || !stack->IsPotion()) return TradeResult::NotThere;
    if (belt.Count() >= CBelt::kSlots) return TradeResult::NoRoom;
    const bool left = hero.Remove(stack);
    belt.AddCopy(*stack, hero.Owner());
    if (left) DeleteItem(stack);
    return TradeResult::Done;
}

TradeResult PotionToBag(CInventory& hero, CBelt& belt, CItem* beltPotion) {
    if (!belt.Holds(beltPotion)) return TradeResult::NotThere;
    if (hero.Add(beltPotion, false) == CInventory::AddResult::Refused) return TradeResult::NoRoom;
    belt.RemoveAndDelete(beltPotion);
    return TradeResult::Done;
}

TradeResult DrinkFromBag(CInventory& hero, CItem* stack) {
    if (!hero.Contains(stack) || !stack->IsPotion()) return TradeResult::NotThere;
    DrinkPotion(*stack, hero.Owner());
    if (hero.Remove(stack)) DeleteItem(stack);
    return TradeResult::Done;
}

TradeResult PickUpItem(CItem* item, CInventory& hero, CBelt& belt, int32_t& money) {
    if (!g_ItemManager.Contains(item)) return TradeResult::NotThere;
    if (item->IsMoney()) {
        money += item->value;
        g_ItemManager.Delete(item);
        return TradeResult::Done;
    }
    if (hero.Count() >= CInventory::kCapacity) return TradeResult::NoRoom;
    if (hero.FreeWeight() < item->weight) return TradeResult::TooHeavy;
    g_ItemManager.Take(item);
    if (!item->IsPotion()) {
        hero.Add(item, false);
        return TradeResult::Done;
    }
    ReceivePotion(hero, belt, *item);
    DeleteItem(item);
    return TradeResult::Done;
}

TradeResult DropItem(CAliveObject& creature, CInventory& inventory, CBelt* belt, CItem* item) {
    CItem* dropped = item;
    if (belt != nullptr && belt->Holds(item)) {
        belt->Detach(item);
    } else {
        if (!inventory.Contains(item)) return TradeResult::NotThere;
        const bool left = inventory.Remove(item);
        if (item->IsPotion()) {
            // One potion of the stack falls; an emptied stack falls as that one potion.
            dropped = left ? item : CreateItemLike(*item, nullptr);
            if (dropped == nullptr) return TradeResult::NotThere;
            dropped->count = 1;
        }
    }
    dropped->SetPlace(ITEM_PLACE_BAG);
    g_ItemManager.Drop(dropped, ItemDropPoint(creature));
    return TradeResult::Done;
}

TradeResult HeroDropItem(CAliveObject& hero, CInventory& inventory, CBelt& belt, CItem* item) {
    if (g_ItemManager.Count() >= CItemManager::kCapacity) return TradeResult::NoRoom;
    return DropItem(hero, inventory, &belt, item);
}
