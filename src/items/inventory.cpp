/*
 * Keeps a creature's items packed at the front of a pointer array, with count_ as its end and
 * carriedWeight_ as the running sum of weights. Store sets owner, weight and price together for an
 * item that Add accepts as a new entry. AddNew makes an item from a given class and kind,
 * AddRandom chooses those by the owner's type, and Restock repeats AddRandom to fill a trader's
 * list. A potion given to Add or AddNew raises the count of a stack found by FindStack instead of
 * taking another entry.
 */
#include "items/inventory.h"

#include "items/item_owner.h"
#include "math/game_random.h"

#include <algorithm>

namespace {
constexpr int kStockBase = 10;
constexpr int kStockSpread = 12;

// Gives 0 to 100, which is 101 values, so a test such as Percent() <= 30 holds for 31 of them.
int32_t Percent() {
    return GameRand() % 101;
}

int32_t RandomSubKind(int32_t itemClass) {
    switch (itemClass) {
    case ITEM_CLASS_ARMOR:
    case ITEM_CLASS_WEAPON:
        return GameRand() % 5 + 1;
    case ITEM_CLASS_SHIELD:
        return 1;
    case ITEM_CLASS_POTION:
        return GameRand() % 2 + 1;
    default:
        return 0;
    }
}
} // namespace

int32_t EquipSlotOf(const CItem& item) {
    switch (item.itemClass) {
    case ITEM_CLASS_ARMOR:
        // Armour sub-kinds 1 to 5 map to slots 0 to 4: sub-kind 3 gives slot 2, the boots. Other
        // sub-kinds have no slot.
        return item.subKind >= 1 && item.subKind <= 5 ? item.subKind - 1 : EQUIP_SLOT_NONE;
    case ITEM_CLASS_SHIELD:
        return EQUIP_SLOT_SHIELD;
    case ITEM_CLASS_WEAPON:
        return EQUIP_SLOT_WEAPON;
    default:
        return EQUIP_SLOT_NONE;
    }
}

CInventory::~CInventory() {
    Clear();
}

void CInventory::Bind(CAliveObject* owner, uint32_t now) {
    // Clear also resets owner_, so the new owner has to be set after it.
    Clear();
    owner_ = owner;
    stockTime_ = now;
}

void CInventory::Clear() {
    for (int i = 0; i < count_; ++i) {
        DeleteItem(items_[static_cast<size_t>(i)]);
        items_[static_cast<size_t>(i)] = nullptr;
    }
    count_ = 0;
    carriedWeight_ = 0;
    owner_ = nullptr;
}

int CInventory::IndexOf(const CItem* item) const {
    for (int i = 0; i < count_; ++i)
        if (items_[static_cast<size_t>(i)] == item) return i;
    return -1;
}

bool CInventory::Contains(const CItem* item) const {
    return item != nullptr && IndexOf(item) != -1;
}

CItem* CInventory::FindStack(int32_t subKind, int32_t heavy) const {
    return First([&](const CItem& item) { return item.IsPotion() && item.subKind == subKind && item.heavy == heavy; });
}

CItem* CInventory::FindWorn(int32_t itemClass) const {
    return First([&](const CItem& item) { return item.place == ITEM_PLACE_WORN && item.itemClass == itemClass; });
}

CItem* CInventory::WornIn(int32_t slot) const {
    return First([&](const CItem& item) { return item.place == ITEM_PLACE_WORN && EquipSlotOf(item) == slot; });
}

void CInventory::Store(CItem* item) {
    items_[static_cast<size_t>(count_++)] = item;
    item->owner = owner_;
    carriedWeight_ += item->weight;
    item->ComputePrice();
}

CInventory::AddResult CInventory::Add(CItem* item, bool keep) {
    if (item == nullptr || count_ >= kCapacity) return AddResult::Refused;
    if (item->IsPotion()) {
        if (CItem* stack = FindStack(item->subKind, item->heavy)) {
            stack->Increase();
            return AddResult::Stacked;
        }
        if (!keep) {
            CItem* fresh = CreateItemLike(*item, owner_);
            if (fresh == nullptr) return AddResult::Refused;
            Store(fresh);
            return AddResult::Stacked;
        }
    }
    Store(item);
    return AddResult::Stored;
}

// Unlike Store, this leaves the price as it was saved.
bool CInventory::AddRestored(CItem* item) {
    if (item == nullptr || count_ >= kCapacity) return false;
    items_[static_cast<size_t>(count_++)] = item;
    item->owner = owner_;
    carriedWeight_ += item->weight;
    return true;
}

bool CInventory::Remove(CItem* item) {
    if (item == nullptr) return false;
    CItem* target = item;
    if (item->IsPotion()) {
        if (CItem* stack = FindStack(item->subKind, item->heavy)) target = stack;
        // Tested before Decrease, so a potion that is not in this list keeps its count.
        if (!Contains(target)) return false;
        target->Decrease();
        // A stack of 3 becomes 2 and stays, with the carried weight unchanged; only the last
        // potion goes on to the removal below.
        if (target->count > 0) return false;
    }
    const int index = IndexOf(target);
    if (index == -1) return false;
    std::copy(items_.begin() + index + 1, items_.begin() + count_, items_.begin() + index);
    items_[static_cast<size_t>(--count_)] = nullptr;
    target->owner = nullptr;
    carriedWeight_ -= target->weight;
    return true;
}

CItem* CInventory::AddNew(int32_t itemClass, int32_t subKind, int32_t heavy, int32_t place) {
    if (itemClass == ITEM_CLASS_POTION) {
        // The weight class is drawn here because FindStack compares it exactly, and no stack could
        // match the placeholder -1.
        if (heavy == kItemRandomWeight) heavy = GameRand() % 2;
        if (CItem* stack = FindStack(subKind, heavy)) {
            stack->Increase();
            return stack;
        }
    }
    // Reached only after the stack search, so a potion that stacks is accepted even by a full
    // list.
    if (count_ >= kCapacity) return nullptr;
    CItem* item = CreateItem(itemClass, subKind, heavy, owner_);
    if (item == nullptr) return nullptr;
    item->place = place;
    Add(item, true);
    return item;
}

CItem* CInventory::AddRandom(int32_t area) {
    const int32_t type = ItemHolderType(owner_);
    const bool firstArea = area == 1;
    int32_t itemClass = ITEM_CLASS_NONE, heavy = kItemLight;
    switch (type) {
    case GTYPE_ALIVE_HERO:
        itemClass = GameRand() % 4 + 1;
        heavy = Percent() <= 30 ? kItemHeavy : kItemLight;
        break;
    case GTYPE_ALIVE_NPC_BOSS:
        itemClass = ITEM_CLASS_POTION;
        heavy = firstArea ? kItemLight : kItemHeavy;
        break;
    case GTYPE_ALIVE_NPC_MERCHANT:
        itemClass = GameRand() % 3 + 1;
        heavy = firstArea ? kItemLight : kItemHeavy;
        break;
    case GTYPE_ALIVE_MONSTER_BOSS:
        itemClass = GameRand() % 3 + 1;
        heavy = Percent() <= 30 ? kItemHeavy : kItemLight;
        break;
    case GTYPE_ALIVE_MONSTER_BUM:
        itemClass = ITEM_CLASS_MONEY;
        // Each Percent() is a fresh draw. Draws of 40, 80 and 20 mean no potion, no class 1 to 3,
        // so money, and then heavy.
        if (area == 3) {
            if (Percent() > 50)
                itemClass = ITEM_CLASS_POTION;
            else if (Percent() < 76)
                itemClass = GameRand() % 3 + 1;
            heavy = Percent() < 76 ? kItemHeavy : kItemLight;
        } else {
            // Draws of 0 to 60 choose class 1 to 4; 61 to 100 leave the money set above.
            if (Percent() <= 60) itemClass = GameRand() % 4 + 1;
            heavy = Percent() <= 50 ? kItemHeavy : kItemLight;
        }
        break;
    default:
        return nullptr;
    }
    return AddNew(itemClass, RandomSubKind(itemClass), heavy, ITEM_PLACE_BAG);
}

void CInventory::Restock(int32_t area, uint32_t now) {
    // Clear forgets the owner, and AddRandom needs it to choose the goods, so it is kept here and
    // put back.
    CAliveObject* owner = owner_;
    Clear();
    owner_ = owner;
    const int32_t type = ItemHolderType(owner_);
    if (type == GTYPE_ALIVE_NPC_BOSS || type == GTYPE_ALIVE_NPC_MERCHANT) {
        // Gives 10 to 21 draws, not entries: a boss draws potions of two sub-kinds in one weight
        // class, so his stock ends as at most two stacks.
        const int goods = kStockBase + GameRand() % kStockSpread;
        for (int i = 0; i < goods; ++i)
            AddRandom(area);
    }
    stockTime_ = now;
    RecomputeWeight();
}

void CInventory::MoveToEnd(CItem* item) {
    const int index = IndexOf(item);
    if (index == -1) return;
    // Rotates the tail by one, so the others keep their order: A B C D with B moved becomes A C D
    // B.
    std::rotate(items_.begin() + index, items_.begin() + index + 1, items_.begin() + count_);
}

void CInventory::RecomputeWeight() {
    carriedWeight_ = 0;
    for (int i = 0; i < count_; ++i)
        carriedWeight_ += items_[static_cast<size_t>(i)]->weight;
}
