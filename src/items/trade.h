// The rules the inventory windows apply when the player moves items: buying from and selling to a
// trader, wearing and taking off, moving potions between the bag and the belt, drinking, and
// dropping an item from a creature to the ground. Each rule checks what it needs and either does
// the whole move or nothing, and says which; the windows (and the scripted commands) only choose
// the rule. The hero's money is passed in, as the hero statistics block holds it.
#pragma once

#include <cstdint>

class CAliveObject;
class CBelt;
class CInventory;
class CItem;
struct Vector3;

enum class TradeResult {
    Done,
    NoRoom,      // the receiving list (or the belt) is full
    NoMoney,     // the price is more than the hero has
    TooHeavy,    // the hero's free weight is less than the item's weight
    WrongTrader, // potions go to the NPC boss only, everything else to the merchant only
    CannotUse,   // the hero does not meet the item's requirements, or it is a potion
    SlotTaken,   // the equipment slot is already used
    NotThere,    // the item is not where the rule expects it
};
const char* TradeResultName(TradeResult result);

// Whether a trader of `traderType` deals in the item.
bool TraderDeals(int32_t traderType, const CItem& item);
// The trade window opened on a trader: its stock is renewed once 60 s of game time have passed.
void OpenTrade(CInventory& stock, int32_t area, uint32_t now);

// Buys `item` out of `stock` into the hero's inventory (a potion goes to the belt when it has room).
TradeResult BuyItem(CInventory& stock, CItem* item, CInventory& hero, CBelt& belt, int32_t& money);
// Sells one hero item (from the bag, the body or the belt) to the trader.
TradeResult SellItem(CInventory& hero, CBelt& belt, CItem* item, CInventory& stock, int32_t traderType, int32_t& money);
// Wears a bag item, with the bow and shield exclusions.
TradeResult EquipItem(CInventory& hero, CItem* item);
// Takes a worn item off into the bag.
TradeResult TakeOffItem(CInventory& hero, CItem* item);
// One potion of a bag stack onto the belt, and a belt potion back into the bag.
TradeResult PotionToBelt(CInventory& hero, CBelt& belt, CItem* stack);
TradeResult PotionToBag(CInventory& hero, CBelt& belt, CItem* beltPotion);
// The hero drinks one potion of a bag stack.
TradeResult DrinkFromBag(CInventory& hero, CItem* stack);
// The hero's pick-up of an item lying in the world, once he stands by it: money goes to `money`;
// anything else only when the inventory has room and the free weight carries it (a potion goes to
// the belt as a single potion while the belt has room, else into the bag). The item leaves the
// world (and is deleted when its copy or stack carries it on); refused, it stays where it lies.
TradeResult PickUpItem(CItem* item, CInventory& hero, CBelt& belt, int32_t& money);
// Drops an item of the creature (bag, body or belt) to the ground at its feet raised by its mesh
// radius; a stack gives one potion. Also the loot of a dying creature.
TradeResult DropItem(CAliveObject& creature, CInventory& inventory, CBelt* belt, CItem* item);
// The player's own drop: refused (NoRoom, nothing moves) while 256 items lie in the world, where
// DropItem would destroy the item.
TradeResult HeroDropItem(CAliveObject& hero, CInventory& inventory, CBelt& belt, CItem* item);
