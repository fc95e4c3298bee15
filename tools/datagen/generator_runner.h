// Runs generators: every independent one at the same time on a thread of its own, each writing
// through its own DataTree, then the ones that gather what the others left (the language table),
// given the others' translations in list order. So the output never depends on which thread ran
// first. One progress line is printed per generator as it finishes.
#pragma once

#include "generators.h"

#include <cstdint>
#include <filesystem>
#include <span>

// Returns the number of files written. A generator's failure is rethrown once every thread has
// ended (the first failure in list order).
size_t RunGenerators(const std::filesystem::path& out, uint32_t seed, std::span<const Generator* const> selected);
