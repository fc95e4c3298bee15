// CGameTimer: the single source of game time. Once per frame Update reads the millisecond clock,
// limits the step to 50 ms and advances two clocks: the real clock for the interface and the game
// clock, scaled by the speed, for the world. Both start at 10000 ms so early time stamps are
// already positive. One global instance (g_GameTimer); its first 32 bytes are also its saved-game
// record, so their layout must not change. Whether the game is paused is not part of the record.
#pragma once

#include <cstdint>

class CGameTimer {
public:
    void Init();
    void Update();

    float GameStep() const { return gameStep; }
    float RealStep() const { return realStep; }
    uint32_t GameClock() const { return gameClock; }
    uint32_t RealClock() const { return realClock; }
    float Speed() const { return speed; }

    // Seconds from a time stamp taken from the respective clock (unsigned difference).
    float SecondsSinceGame(uint32_t stamp) const { return static_cast<float>(gameClock - stamp) * 0.001f; }
    float SecondsSinceReal(uint32_t stamp) const { return static_cast<float>(realClock - stamp) * 0.001f; }

    // The game clock keeps running in Update while paused; Resume throws that advance away. Both act
    // only on a change: a second Pause keeps the first pause's clock, and a Resume without a Pause
    // leaves the clock alone.
    void Pause();
    void Resume();
    bool Paused() const { return paused; }
    // A new game: not paused, normal speed. The game clock runs on, so an area change carries the
    // time of day into the next area.
    void StartGame();
    void SetGameClock(uint32_t clock);
    void SetSpeed(float factor) { speed = factor; }

    // The saved-game record: the 32 bytes in their order, with the clock the game stands at (the
    // paused clock while paused) as both the game clock and the paused clock. Load also sets the
    // paused clock, so that the Resume that ends a pause resumes at the loaded time; the paused
    // state itself stays.
    void SaveRecord(unsigned char (&record)[32]) const;
    void LoadRecord(const unsigned char (&record)[32]);

    // The step limit: below 20 frames per second the game runs slower rather than taking big steps.
    static constexpr uint32_t kMaximumStepMs = 50;
    static constexpr uint32_t kClockStart = 10000;

private:
    uint32_t reserved = 0;
    uint32_t lastReading = 0;
    float gameStep = 0.0f;
    float realStep = 0.0f;
    uint32_t gameClock = kClockStart;
    uint32_t realClock = kClockStart;
    uint32_t pausedGameClock = 0;
    float speed = 1.0f;
    // Past the record.
    bool paused = false;
};

extern CGameTimer g_GameTimer;
