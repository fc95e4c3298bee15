// The video mode a software renderer starts at when the player has chosen none. Drawing in software
// costs about the pixels drawn, and the desktop's size (often 1920 x 1080, 4.3 times 800 x 600) is
// more than two cores can draw smoothly.
#pragma once

#include "render/d3d_render.h"

#include <cstdint>

// The pixels a software renderer is given: those of the game's own 800 x 600 screen.
constexpr uint64_t kSoftwareRendererPixels = 800u * 600u;

// Of `count` modes, the largest of `current`'s shape (within 1 %, so a full-screen picture fills the
// screen without bars) with at most kSoftwareRendererPixels, else the largest of any shape within
// them, else the smallest mode; `current` itself when it is no larger. Returns an index into `modes`.
int SoftwareRendererVideoMode(const VideoMode* modes, int count, int current);
