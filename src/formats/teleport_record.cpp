#include "formats/teleport_record.h"

#include <bit>
#include <cmath>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the record is copied as it lies in memory");

namespace {
constexpr size_t kPositionsOffset = 8;
constexpr size_t kFlagsOffset = kPositionsOffset + kMaxTeleports * 12;
static_assert(kFlagsOffset + kMaxTeleports * 4 == kTeleportRecordBytes);
} // namespace

std::array<uint8_t, kTeleportRecordBytes> WriteTeleportRecord(const TeleportRecord& record) {
    std::array<uint8_t, kTeleportRecordBytes> bytes = {};
    std::memcpy(bytes.data(), &record.count, 4);
    std::memcpy(bytes.data() + 4, &record.discoveredCount, 4);
    for (uint32_t i = 0; i < kMaxTeleports; ++i) {
        const float xyz[3] = {record.positions[i].x, record.positions[i].y, record.positions[i].z};
        std::memcpy(bytes.data() + kPositionsOffset + i * 12, xyz, 12);
        std::memcpy(bytes.data() + kFlagsOffset + i * 4, &record.discovered[i], 4);
    }
    return bytes;
}

bool ReadTeleportRecord(std::span<const uint8_t> bytes, TeleportRecord& record) {
    if (bytes.size() < kTeleportRecordBytes) return false;
    TeleportRecord read;
    std::memcpy(&read.count, bytes.data(), 4);
    std::memcpy(&read.discoveredCount, bytes.data() + 4, 4);
    if (read.count > kMaxTeleports || read.discoveredCount > read.count) return false;
    uint32_t flagged = 0;
    for (uint32_t i = 0; i < kMaxTeleports; ++i) {
        float xyz[3];
        std::memcpy(xyz, bytes.data() + kPositionsOffset + i * 12, 12);
        if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2])) return false;
        read.positions[i] = {xyz[0], xyz[1], xyz[2]};
        std::memcpy(&read.discovered[i], bytes.data() + kFlagsOffset + i * 4, 4);
        if (read.discovered[i] != 0 && read.discovered[i] != 1) return false;
        if (read.discovered[i] == 1 && i < read.count) ++flagged;
    }
    if (flagged != read.discoveredCount) return false;
    record = read;
    return true;
}
