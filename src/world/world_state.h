// The world's keys of the state line of scripted runs (docs/app.md): "teleports", the area's
// teleport table, and "restorers", the restorers of the land parts loaded now. Both only while an
// area is loaded.
#pragma once

#include "formats/json_writer.h"

void WriteTeleportState(JsonWriter& json);
void WriteRestorerState(JsonWriter& json);
