#include "world/teleport_table.h"

#include "world/world_hero.h"

#include <algorithm>

namespace {
// The hint of the hero's phrase 2 (4 lines) tells the player what teleports are for; it comes with
// the second discovery, when there is somewhere to travel to.
constexpr int32_t kHintKind = 3;
constexpr int32_t kTeleportHintPhrase = 2;
constexpr int32_t kTeleportHintLines = 4;
} // namespace

void CTeleportTable::Clear() {
    *this = CTeleportTable{};
}

void CTeleportTable::Register(const Vector3& position) {
    if (count_ >= kMaxTeleports) return;
    for (uint32_t i = 0; i < count_; ++i)
        if (Distance(positions_[i], position) <= kStandingRange) return;
    positions_[count_] = position;
    discovered_[count_] = 0;
    ++count_;
}

bool CTeleportTable::DiscoveredAt(const Vector3& position) const {
    for (uint32_t i = 0; i < count_; ++i)
        if (Distance(positions_[i], position) <= kStandingRange) return discovered_[i] != 0;
    return false;
}

void CTeleportTable::Update(float gameStep, IWorldHero* hero, ITeleportSequence* sequence) {
    checkTimer_ += gameStep;
    if (hero == nullptr || hero->IsDead() || checkTimer_ < kCheckInterval) return;
    checkTimer_ = 0.0f;
    const Vector3 at = hero->Position();
    if (current_ != -1) {
        // A journey in progress keeps the menu's teleport; otherwise walking off it closes the menu.
        if (destination_ != -1) return;
        if (Distance(at, positions_[current_]) > kStandingRange) {
            if (sequence != nullptr) sequence->CloseTeleportMenu();
            current_ = -1;
        }
        return;
    }
    for (uint32_t i = 0; i < count_; ++i) {
        destination_ = -1;
        const float distance = Distance(at, positions_[i]);
        if (distance <= kDiscoveryRange && discovered_[i] == 0) {
            if (discoveredCount_ == 1) hero->ShowHint(kHintKind, kTeleportHintPhrase, kTeleportHintLines);
            ++discoveredCount_;
            discovered_[i] = 1;
        }
        if (distance <= kStandingRange) current_ = static_cast<int32_t>(i);
    }
    if (current_ != -1 && sequence != nullptr) sequence->OpenTeleportMenu();
}

SavedTeleports CTeleportTable::Record() const {
    SavedTeleports record;
    record.count = static_cast<int32_t>(count_);
    record.discovered = static_cast<int32_t>(discoveredCount_);
    for (uint32_t i = 0; i < kMaxTeleports; ++i) {
        record.positions[i] = {positions_[i].x, positions_[i].y, positions_[i].z};
        record.discoveredFlags[i] = discovered_[i];
    }
    return record;
}

void CTeleportTable::Restore(const SavedTeleports& record) {
    Clear();
    count_ = static_cast<uint32_t>(std::clamp<int32_t>(record.count, 0, static_cast<int32_t>(kMaxTeleports)));
    discoveredCount_ = static_cast<uint32_t>(std::clamp<int32_t>(record.discovered, 0, static_cast<int32_t>(count_)));
    for (uint32_t i = 0; i < kMaxTeleports; ++i) {
        positions_[i] = {record.positions[i][0], record.positions[i][1], record.positions[i][2]};
        discovered_[i] = record.discoveredFlags[i] != 0 ? 1 : 0;
    }
}
