// Where the water hides the terrain under it. The water over a cell whose four corners are all deep
// enough is opaque, so the blended water replaces the ground there: the main pass draws such cells
// only for their depth, with an untextured program. The ground is seen through the water where the
// view ray enters it, up to a few metres short of the cell it reaches, so a cell counts only for views
// steep enough that the ray enters over opaque water too; how steep is what its ratio says.
#pragma once

#include <cstdint>
#include <vector>

// For each cell of a side x side grid (row-major; non-zero where covered): the Chebyshev distance in
// cells to the nearest cell that is not covered, cells beyond the grid counting as not covered; 0 for
// an uncovered cell, at most 255.
std::vector<uint8_t> CoverClearance(const std::vector<uint8_t>& covered, uint32_t side);

// The steepest view a covered cell needs: the largest horizontal distance from the eye to the cell,
// over the eye's height above the water, for which every view ray reaching the cell's ground enters
// the water over covered cells. A ray reaching ground `depth` below the water entered it at most
// depth x horizontal / height short of it; within (clearance - 1) cells every cell is covered.
float CoverRatio(uint8_t clearance, float pixelSize, float deepest);
