#include "models/models.h"

// The generator entry: every model of this folder.
void GenerateModels(DataTree& tree) {
    WriteBloodDropModel(tree);
    WriteArrowModel(tree);
    WriteTestCreatureModels(tree);
    WriteEffectTextures(tree);
}
