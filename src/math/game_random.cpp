#include "math/game_random.h"

namespace {
RandomStream g_gameRandom;
}

int RandomStream::Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
}

void GameSrand(uint32_t seed) {
    g_gameRandom.Seed(seed);
}

int GameRand() {
    return g_gameRandom.Next();
}
