// The fight's keys of the state line of scripted runs (docs/app.md): the hero's free points, the
// latest screen event, and the arrows, blood drops and flames in the world.
#pragma once

#include "formats/json_writer.h"

void WriteCombatState(JsonWriter& json);
