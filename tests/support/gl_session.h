// A game session on the OpenGL device of a hidden window (the offscreen video driver, a manual
// clock), in a new game of area 1: what the tests that read the drawn layers and frames back
// start from.
#pragma once

#include "session/game_session.h"

#include <cstdint>
#include <vector>

// Starts `session` with the Shadows setting given on a `width` x `height` back buffer; false, with
// the reason on stderr, when the device, the session or the new game does not come up (no GL, the
// data not built).
bool StartGlGameSession(CGameSession& session, int shadows, uint32_t width, uint32_t height);
// Releases the session, the render device and the archives, and gives the clock back.
void StopGlGameSession(CGameSession& session);

// How many pixels of two read-backs differ; -1 when their sizes do.
int DifferingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b);
