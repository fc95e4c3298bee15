// The hero statistics block: the hero's money, his total experience and his free parameter and
// skill points, with four reserved words, as a saved game stores it (32 bytes). Global, because it
// outlives the hero's creature when he changes area; the creature manager's Init clears it and
// gives the 100 pieces of money a new game starts with.
#pragma once

#include <cstdint>

struct HeroStatistics {
    int32_t reserved[4] = {};
    int32_t money = 0;
    int32_t experience = 0;
    int32_t freeParameterPoints = 0;
    int32_t freeSkillPoints = 0;
};

constexpr int32_t kStartingMoney = 100;

extern HeroStatistics g_HeroStatistics;
