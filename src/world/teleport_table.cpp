#include "world/teleport_table.h"

#include "world/world_hero.h"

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

TeleportRecord CTeleportTable::Record() const {
    TeleportRecord record;
    record.count = count_;
    record.discoveredCount = discoveredCount_;
    record.positions = positions_;
    record.discovered = discovered_;
    return record;
}

void CTeleportTable::Restore(const TeleportRecord& record) {
    positions_ = record.positions;
    discovered_ = record.discovered;
    count_ = record.count < kMaxTeleports ? record.count : kMaxTeleports;
    discoveredCount_ = record.discoveredCount;
    checkTimer_ = 0.0f;
    current_ = destination_ = -1;
}
