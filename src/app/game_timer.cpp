#include "app/game_timer.h"

#include "audio/audio_manager.h"
#include "platform/clock/clock.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace {
constexpr size_t kRecordBytes = 32;
}
static_assert(std::is_trivially_copyable_v<CGameTimer> && std::is_standard_layout_v<CGameTimer>);

void CGameTimer::Init() {
    reserved = 0;
    lastReading = platform::Milliseconds();
    gameStep = 0.0f;
    realStep = 0.0f;
    gameClock = kClockStart;
    realClock = kClockStart;
    pausedGameClock = 0;
    speed = 1.0f;
    paused = false;
}

void CGameTimer::Update() {
    const uint32_t now = platform::Milliseconds();
    uint32_t step = now - lastReading; // unsigned: a counter wrap still gives the small difference
    lastReading = now;
    if (step > kMaximumStepMs) step = kMaximumStepMs;
    realClock += step;
    realStep = static_cast<float>(step) * 0.001f;
    // Whole milliseconds only: a step that truncates to 0 makes the session skip the world update.
    // A loaded record may carry any speed: negative or not-a-number runs no game time.
    const float scaledMs = static_cast<float>(step) * speed;
    const uint32_t scaled = scaledMs > 0.0f ? static_cast<uint32_t>(scaledMs < 1.0e6f ? scaledMs : 1.0e6f) : 0;
    gameStep = static_cast<float>(scaled) * 0.001f;
    gameClock += scaled;
}

void CGameTimer::Pause() {
    if (paused) return;
    paused = true;
    pausedGameClock = gameClock;
    g_AudioManager.PauseAll();
}

void CGameTimer::Resume() {
    if (!paused) return;
    paused = false;
    gameClock = pausedGameClock;
    lastReading = platform::Milliseconds();
    g_AudioManager.ResumeAll();
}

void CGameTimer::StartGame() {
    paused = false;
    pausedGameClock = 0;
    speed = 1.0f;
}

void CGameTimer::SetGameClock(uint32_t clock) {
    gameClock = clock;
    lastReading = platform::Milliseconds();
}

void CGameTimer::SaveRecord(unsigned char (&record)[32]) const {
    static_assert(offsetof(CGameTimer, paused) == kRecordBytes, "the first 32 bytes are the saved-game record");
    // While paused the game stands at the paused clock (the running one is thrown away on Resume),
    // and a paused clock left from an earlier pause means nothing: the record holds the clock the
    // game is at in both fields, so saving a loaded game again gives the same bytes.
    CGameTimer stored = *this;
    if (paused) stored.gameClock = pausedGameClock;
    stored.pausedGameClock = stored.gameClock;
    std::memcpy(record, &stored, kRecordBytes);
}

void CGameTimer::LoadRecord(const unsigned char (&record)[32]) {
    std::memcpy(static_cast<void*>(this), record, kRecordBytes);
    pausedGameClock = gameClock;
}
