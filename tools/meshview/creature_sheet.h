// The animation sheet of a creature file: one row per line of its action list (every action and
// variant, in file order), a few frames of each from its start to its end frame, drawn with the
// creature's mesh and texture (its first look) and any meshes baked on its skeleton.
#pragma once

#include "mesh_raster.h"

#include <string>
#include <vector>

struct SheetRow {
    std::string action; // the label column, without its padding
    int variant = 0;
    int startFrame = 0, endFrame = 0;
};

// Reads the creature file and its mesh and texture (paths as the file names them, from the current
// folder). Returns false, with the reason on stderr, when one cannot be read.
bool LoadCreatureSheet(const std::string& file, ViewedMesh& body, std::vector<SheetRow>& rows);

// Draws the rows into a picture of `samples` columns of `size` pixels.
Picture DrawCreatureSheet(const std::vector<ViewedMesh>& meshes, const std::vector<SheetRow>& rows, int samples,
                          const ViewSettings& view, int size);
