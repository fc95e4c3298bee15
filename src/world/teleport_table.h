// CTeleportTable: the teleports of the current area, kept by CLandscape. Teleport objects register
// their positions whenever their land part loads (a position within 1 m of a registered one is the
// same teleport, so reloads add nothing); every 2 s of game time the hero's distance discovers the
// teleports within 15.6 m and finds the one he stands on (within 1 m), which opens the teleport menu.
// Cleared with the landscape; replaced as a whole by a saved game's record.
#pragma once

#include "formats/saved_game_file.h"
#include "math/vector.h"

#include <array>
#include <cstdint>

class IWorldHero;
class ITeleportSequence;

class CTeleportTable {
public:
    static constexpr uint32_t kMaxTeleports = kSavedTeleportCapacity;
    static constexpr float kDiscoveryRange = 15.6f;
    static constexpr float kStandingRange = 1.0f;
    static constexpr float kCheckInterval = 2.0f; // game seconds between proximity checks

    void Clear();
    // Appends a teleport unless 16 are registered or one lies within 1 m already.
    void Register(const Vector3& position);
    // Every frame with the frame's game step in seconds; either pointer may be null.
    void Update(float gameStep, IWorldHero* hero, ITeleportSequence* sequence);

    // The saved game's record of the table.
    SavedTeleports Record() const;
    // Replaces the table by a record the saved-game reader checked; the check timer, the current
    // and the destination teleport are cleared.
    void Restore(const SavedTeleports& record);

    uint32_t Count() const { return count_; }
    uint32_t DiscoveredCount() const { return discoveredCount_; }
    // Entry `index` below Count().
    const Vector3& Position(uint32_t index) const { return positions_[index]; }
    bool Discovered(uint32_t index) const { return discovered_[index] != 0; }
    // Whether the teleport registered within 1 m of `position` has been discovered (false when none is).
    bool DiscoveredAt(const Vector3& position) const;
    // The teleport the hero stands on, and the one a journey goes to; -1 for none.
    int32_t Current() const { return current_; }
    int32_t Destination() const { return destination_; }
    void SetCurrent(int32_t index) { current_ = Valid(index) ? index : -1; }
    void SetDestination(int32_t index) { destination_ = Valid(index) ? index : -1; }

private:
    bool Valid(int32_t index) const { return index >= 0 && static_cast<uint32_t>(index) < count_; }

    std::array<Vector3, kMaxTeleports> positions_ = {};
    std::array<int32_t, kMaxTeleports> discovered_ = {};
    uint32_t count_ = 0;
    uint32_t discoveredCount_ = 0;
    float checkTimer_ = 0.0f;
    int32_t current_ = -1;
    int32_t destination_ = -1;
};
