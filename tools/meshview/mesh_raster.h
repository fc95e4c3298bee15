// A small software renderer for the mesh viewer: draws one key frame of one or more meshes (a body
// and what is baked on its skeleton) into a cell of a picture with a depth buffer, the game's
// back-face rule (triangles whose engine normal faces away from the eye are dropped, unless
// two-sided is asked for), a directional light and an optional texture per mesh (wrapped, v
// downwards as the game samples it).
#pragma once

#include "formats/mesh_file.h"
#include "image_io.h"
#include "math/vector.h"

#include <span>

struct ViewSettings {
    float yaw = 0.6f;    // radians about y, 0 = looking at the model's front (its +z side)
    float pitch = 0.35f; // radians above the horizon
    bool twoSided = false;
    bool transparentBackground = false; // the cell is cleared to 0 (alpha 0) instead of the gradient
};

struct ViewedMesh {
    MeshFileData mesh;
    Picture texture; // empty: light grey
};

// Renders `frame` of every mesh (those with fewer frames show their last one) into the square cell
// (x0, y0, size) of `target`, framing the first mesh's bounding sphere.
void RenderFrame(std::span<const ViewedMesh> meshes, uint32_t frame, const ViewSettings& view, Picture& target, int x0,
                 int y0, int size);
