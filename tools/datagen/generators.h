// The generators of the Data tree, one per kind of content. Each lives in its own folder of
// tools/datagen and is listed once in generators.cpp. They run side by side, so a generator reads
// nothing another one writes (it recomputes what it needs from the plans) and keeps its random
// streams to itself; only a generator marked as gathering translations runs after all the others.
#pragma once

#include "data_tree.h"

struct Generator {
    const char* name; // what --only selects, such as "language"
    void (*run)(DataTree& tree);
    // Runs after every other generator, with their translations in its tree.
    bool gathersTranslations = false;
};

std::span<const Generator> AllGenerators();
