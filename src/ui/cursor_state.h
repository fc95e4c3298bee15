// The game cursor's keys of the state line of scripted runs (docs/app.md): "cursor" while an area
// is loaded.
#pragma once

#include "formats/json_writer.h"

void WriteCursorState(JsonWriter& json);
