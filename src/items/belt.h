// CBelt: the hero's eight potion slots for the number keys, filled from slot 0 without gaps, with
// eight spare references to set the whole belt aside while the hero changes area, and the belt's
// rectangle on the HUD. One global instance, g_Belt (src/app/globals.h). The belt owns the potions
// in its slots (each is one potion of its own, never a stack) and deletes them.
#pragma once

#include "items/item.h"

#include <array>
#include <cstdint>

class CAliveObject;

class CBelt {
public:
    static constexpr int kSlots = 8;
    // The HUD rectangle in the virtual screen, and the width of one slot in it.
    static constexpr float kLeft = 446.0f, kTop = 567.0f, kRight = 592.0f, kBottom = 597.0f;
    static constexpr float kSlotWidth = 18.25f;

    ~CBelt();

    // A new potion of the item's kind for `hero` in the first free slot; null when the belt is full
    // or the potion could not be made.
    CItem* AddCopy(const CItem& item, CAliveObject* hero);
    // Takes the item out of its slot without deleting it; the later slots move up.
    bool Detach(CItem* item);
    void RemoveAndDelete(CItem* item);
    // Drinks slot i (0..7): a healing potion heals the living hero by its value, a vigour potion
    // restores vigour; then the potion is used up (a dead hero's potion is used up without
    // effect). An empty or out-of-range slot does nothing. False when nothing was used.
    bool UseSlot(int slot, CAliveObject* hero);
    // The slot under a virtual-screen x inside the belt rectangle, clamped to 0..7 (x = 592, the
    // rectangle's right edge, would otherwise give 8).
    static int SlotAt(float x);
    static bool Contains(float x, float y) { return x >= kLeft && x <= kRight && y >= kTop && y <= kBottom; }

    // Moves all references to the spare array (the belt is then empty) and back.
    void SetAside();
    void Restore();
    // Deletes every potion in the slots (the spare ones too).
    void Clear();
    // Stores a restored potion in the next slot; false when full.
    bool AddRestored(CItem* item);

    int Count() const { return count_; }
    CItem* At(int slot) const { return slot >= 0 && slot < count_ ? slots_[static_cast<size_t>(slot)] : nullptr; }
    bool Holds(const CItem* item) const;

private:
    std::array<CItem*, kSlots> slots_ = {};
    std::array<CItem*, kSlots> spare_ = {};
    int count_ = 0;
    int spareCount_ = 0;
};
