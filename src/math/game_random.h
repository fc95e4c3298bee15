// The process-wide pseudo-random generator: integers 0..32767, a 15-bit linear congruential
// generator, so that a seed gives the same sequence on every platform (land parts rely on it to
// look the same on every visit). Never use the C library's rand().
#pragma once

#include <cstdint>

void GameSrand(uint32_t seed);
// 0..32767.
int GameRand();

// A generator of its own with the same rule, for choices that must leave the world's sequence
// alone (which music track or ambient sound comes next: a game with sound and one without must play
// the same).
class RandomStream {
public:
    explicit RandomStream(uint32_t seed = 1) : state_(seed) {}
    void Seed(uint32_t seed) { state_ = seed; }
    // 0..32767.
    int Next();

private:
    uint32_t state_;
};
