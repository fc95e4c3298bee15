#include "generators.h"

// One line per generator; the declarations sit beside the list so adding one touches only this file
// and the generator's own folder.
void GenerateMiscTables(DataTree& tree);
void GenerateLanguageTable(DataTree& tree);
void GenerateLandscapes(DataTree& tree);
void GenerateRenderData(DataTree& tree);
void GenerateModels(DataTree& tree);
void GenerateFonts(DataTree& tree);
void GenerateMonsterPlaces(DataTree& tree);
void GenerateCursors(DataTree& tree);
void GenerateItems(DataTree& tree);
void GenerateCreatures(DataTree& tree);
void GenerateStaticObjects(DataTree& tree);
void GenerateSounds(DataTree& tree);

namespace {
constexpr Generator kGenerators[] = {
    {"misc", GenerateMiscTables},
    {"landscape", GenerateLandscapes},
    {"render", GenerateRenderData},
    {"models", GenerateModels},
    {"fonts", GenerateFonts},
    {"monster places", GenerateMonsterPlaces},
    {"cursors", GenerateCursors},
    {"items", GenerateItems},
    {"creatures", GenerateCreatures},
    {"static objects", GenerateStaticObjects},
    // After the others: it makes every sound their description files name.
    {"sound", GenerateSounds, true},
    // Collects the translations the independent generators added.
    {"language", GenerateLanguageTable, true},
};
}

std::span<const Generator> AllGenerators() {
    return kGenerators;
}
