// The hero's and the creatures' keys of the state line of scripted runs (docs/app.md): "hero"
// while a hero exists, "creatures" (every other creature, in list order) while an area is loaded.
#pragma once

#include "formats/json_writer.h"

void WriteHeroState(JsonWriter& json);
void WriteCreaturesState(JsonWriter& json);
