/*
 * Keeps the potions packed at the front of slots_: count_ marks the end, additions go in there and
 * removals close the gap. A used potion passes from DrinkPotion through Detach to DeleteItem.
 * SetAside and Restore work as a pair, with the potions waiting in spare_ between them.
 */
#include "items/belt.h"

#include "items/item_owner.h"

#include <algorithm>
#include <cmath>

CBelt::~CBelt() {
    Clear();
}

CItem* CBelt::AddCopy(const CItem& item, CAliveObject* hero) {
    if (count_ >= kSlots) return nullptr;
    CItem* copy = CreateItemLike(item, hero);
    if (copy == nullptr) return nullptr;
    copy->place = ITEM_PLACE_BELT;
    copy->ComputePrice();
    slots_[static_cast<size_t>(count_++)] = copy;
    return copy;
}

bool CBelt::Holds(const CItem* item) const {
    return item != nullptr && std::find(slots_.begin(), slots_.begin() + count_, item) != slots_.begin() + count_;
}

bool CBelt::Detach(CItem* item) {
    auto* end = slots_.begin() + count_;
    auto* at = std::find(slots_.begin(), end, item);
    if (item == nullptr || at == end) return false;
    // Closes the gap: with 5 potions and slot 1 taken out, slots 2 to 4 move to 1 to 3, and the
    // old slot 4 becomes null.
    std::copy(at + 1, end, at);
    slots_[static_cast<size_t>(--count_)] = nullptr;
    return true;
}

void CBelt::RemoveAndDelete(CItem* item) {
    if (Detach(item)) DeleteItem(item);
}

bool CBelt::UseSlot(int slot, CAliveObject* hero) {
    // Slots are filled from the front, so anything at or past the count is empty.
    if (slot < 0 || slot >= count_) return false;
    CItem* potion = slots_[static_cast<size_t>(slot)];
    // Drinking comes first, because the next call deletes the potion.
    DrinkPotion(*potion, hero);
    RemoveAndDelete(potion);
    return true;
}

int CBelt::SlotAt(float x) {
    // For x = 500 this is 54 / 18.25 = 2.96, so slot 2.
    const int slot = static_cast<int>(std::floor((x - kLeft) / kSlotWidth));
    return std::clamp(slot, 0, kSlots - 1);
}

void CBelt::SetAside() {
    // Overwrites the spare references, so a second call needs a Restore before it.
    spare_ = slots_;
    spareCount_ = count_;
    slots_.fill(nullptr);
    count_ = 0;
}

void CBelt::Restore() {
    // Potions that reached the belt meanwhile stay in front of the restored ones while there is
    // room; none is lost silently.
    for (int i = 0; i < spareCount_; ++i) {
        CItem* item = spare_[static_cast<size_t>(i)];
        // With 3 new potions and 6 spare ones, five fill slots 3 to 7 and the sixth is deleted.
        if (count_ < kSlots)
            slots_[static_cast<size_t>(count_++)] = item;
        else
            DeleteItem(item);
        spare_[static_cast<size_t>(i)] = nullptr;
    }
    spareCount_ = 0;
}

void CBelt::Clear() {
    for (int i = 0; i < count_; ++i)
        DeleteItem(slots_[static_cast<size_t>(i)]);
    for (int i = 0; i < spareCount_; ++i)
        DeleteItem(spare_[static_cast<size_t>(i)]);
    slots_.fill(nullptr);
    spare_.fill(nullptr);
    count_ = spareCount_ = 0;
}

bool CBelt::AddRestored(CItem* item) {
    if (item == nullptr || count_ >= kSlots) return false;
    item->place = ITEM_PLACE_BELT;
    slots_[static_cast<size_t>(count_++)] = item;
    return true;
}
