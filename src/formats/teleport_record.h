// The teleport table as a saved game stores it: 264 bytes, little-endian, in this order: the
// teleport count and the discovered count (uint32 each), 16 positions (3 float32 each) and 16
// discovered flags (int32 each). The reader checks what the table relies on, so a damaged record is
// refused instead of driving the 16-entry arrays.
#pragma once

#include "math/vector.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

constexpr uint32_t kMaxTeleports = 16;
constexpr size_t kTeleportRecordBytes = 264;

struct TeleportRecord {
    uint32_t count = 0;
    uint32_t discoveredCount = 0;
    std::array<Vector3, kMaxTeleports> positions = {};
    std::array<int32_t, kMaxTeleports> discovered = {};
};

std::array<uint8_t, kTeleportRecordBytes> WriteTeleportRecord(const TeleportRecord& record);
// False (and `record` untouched) for a short record, a count above 16, a discovered count above the
// count or not matching the flags, a flag other than 0 or 1, or a position that is not finite.
bool ReadTeleportRecord(std::span<const uint8_t> bytes, TeleportRecord& record);
