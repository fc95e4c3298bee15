// The state line of scripted runs: one JSON object per `state` command holding what an end-to-end
// check reads of the running game (frame, clocks, area, camera, and each subsystem's own keys).
// The keys are documented in docs/app.md and stay stable; numbers are written with fixed
// formatting, so a replayed run writes the same bytes.
// Each subsystem adds its keys through one writer function listed in state_line.cpp; a writer
// adds whole top-level keys and writes nothing when its subsystem has nothing to show.
#pragma once

#include "formats/json_writer.h"

#include <cstdint>
#include <string>

// The line for `frame`, without its line end.
std::string StateLine(int32_t frame);
