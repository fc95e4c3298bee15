// CInventory: the items one creature carries (up to 128, in insertion order), their total weight and
// the creature's weight limit. For the hero the list also holds the worn items; traders use theirs
// as shop stock, restocked from time to time; monsters carry only their loot. Potions of one kind
// form one stack (one item whose count tells how many), and a stack weighs what one potion weighs.
// A field of every CAliveObject; the inventory owns its items and deletes them in Clear and when
// it is destroyed.
#pragma once

#include "items/item.h"

#include <algorithm>
#include <array>
#include <cstdint>

class CAliveObject;

// Equipment slots of the hero, derived from the worn items.
enum : int32_t {
    EQUIP_SLOT_MAIL = 0,
    EQUIP_SLOT_TROUSERS = 1,
    EQUIP_SLOT_BOOTS = 2,
    EQUIP_SLOT_GLOVES = 3,
    EQUIP_SLOT_HELMET = 4,
    EQUIP_SLOT_SHIELD = 5,
    EQUIP_SLOT_WEAPON = 6,
    EQUIP_SLOT_NONE = -1,
};
constexpr int kEquipSlotCount = 7;
// The slot an item is worn in; EQUIP_SLOT_NONE for potions and money.
int32_t EquipSlotOf(const CItem& item);

class CInventory {
public:
    static constexpr int kCapacity = 128;

    CInventory() = default;
    ~CInventory();
    CInventory(const CInventory&) = delete;
    CInventory& operator=(const CInventory&) = delete;

    // Empties the list (deleting its items) and binds it to `owner`; stock time = now.
    void Bind(CAliveObject* owner, uint32_t now);
    // Releases and deletes every item; count, weights and owner reset.
    void Clear();

    // What Add did with the item it was given.
    enum class AddResult {
        Refused, // the list is full: the caller keeps the item
        Stored,  // the item itself is in the list now
        Stacked, // a potion joined a stack (or a new potion was stored instead): the caller deletes it
    };
    // Stores an item. A potion joins the stack of its kind; without one, `keep` stores the given
    // potion itself, otherwise a new potion of the same kind is made and stored in its place. The
    // stored item's owner becomes this inventory's owner, the carried weight grows by its weight
    // and its price is recomputed.
    AddResult Add(CItem* item, bool keep);
    // Takes an item out. A potion stack loses one potion and stays while any is left (returns
    // false); otherwise the item leaves the list, loses its owner and its weight (returns true).
    // The caller owns the item once it has left.
    bool Remove(CItem* item);
    // A new item for the owner at `place`, or one more potion in its stack. Null when the item could
    // not be made or the list is full.
    CItem* AddNew(int32_t itemClass, int32_t subKind, int32_t heavy, int32_t place);
    // A random item for the owner's kind (AddRandom), added or stacked. `area` is the current area.
    CItem* AddRandom(int32_t area);
    // Deletes every item; an NPC boss or merchant gets 10 + rand() mod 12 random items.
    void Restock(int32_t area, uint32_t now);

    bool Contains(const CItem* item) const;
    CItem* ItemAt(int index) const {
        return index >= 0 && index < count_ ? items_[static_cast<size_t>(index)] : nullptr;
    }
    int Count() const { return count_; }
    int32_t WeightLimit() const { return weightLimit_; }
    void SetWeightLimit(int32_t limit) { weightLimit_ = limit; }
    int32_t CarriedWeight() const { return carriedWeight_; }
    int32_t FreeWeight() const { return weightLimit_ - carriedWeight_; }
    // The first worn item of a class; null when none.
    CItem* FindWorn(int32_t itemClass) const;
    // The worn item in an equipment slot; null when the slot is empty.
    CItem* WornIn(int32_t slot) const;
    // The potion stack of a kind; null when there is none.
    CItem* FindStack(int32_t subKind, int32_t heavy) const;
    // Moves an item to the end of the list (what the inventory window shows as "moved").
    void MoveToEnd(CItem* item);
    // Sums the weights again (after items changed in place).
    void RecomputeWeight();
    uint32_t StockTime() const { return stockTime_; }
    CAliveObject* Owner() const { return owner_; }

    // Stores a restored item as it is, with no stacking (saved games); false when the list is full.
    bool AddRestored(CItem* item);

private:
    int IndexOf(const CItem* item) const;
    void Store(CItem* item);
    // The first item of the list that `match` accepts; null when none is.
    template <typename Match> CItem* First(Match match) const {
        const auto end = items_.begin() + count_;
        const auto found = std::find_if(items_.begin(), end, [&match](const CItem* item) { return match(*item); });
        return found != end ? *found : nullptr;
    }

    std::array<CItem*, kCapacity> items_ = {};
    int count_ = 0;
    int32_t weightLimit_ = 0;
    int32_t carriedWeight_ = 0;
    uint32_t stockTime_ = 0;
    CAliveObject* owner_ = nullptr;
};
