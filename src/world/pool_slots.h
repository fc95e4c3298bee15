// The fixed pools of short-lived records (arrows, blood drops, flame particles and emitters): a
// record is in use while its `active` flag is non-zero, and a new one takes the first record out of use.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

template <typename Slot, std::size_t N> int ActiveSlots(const std::array<Slot, N>& pool) {
    return static_cast<int>(std::count_if(pool.begin(), pool.end(), [](const Slot& s) { return s.active != 0; }));
}

// The first record out of use; null when every one is in use.
template <typename Slot, std::size_t N> Slot* FreeSlot(std::array<Slot, N>& pool) {
    const auto free = std::find_if(pool.begin(), pool.end(), [](const Slot& s) { return s.active == 0; });
    return free != pool.end() ? &*free : nullptr;
}
