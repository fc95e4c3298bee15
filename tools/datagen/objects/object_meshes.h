// Mesh builders of the static objects, each in the object's own frame: standing on y = 0 (with its
// foundation, stakes or piers reaching below, so it meets sloping ground without a gap), x to the
// right, z forward. Texture coordinates lie in cells of the building atlas (object_textures.h)
// except for stones and trees, which map their whole own texture.
#pragma once

#include "mesh/model_mesh.h"
#include "objects/object_kinds.h"

#include <span>

namespace object_meshes {

// The atlas cells.
enum Cell {
    kLogs,
    kPlanks,
    kThatch,
    kShingles,
    kDoor,
    kDarkWood,
    kGreyStone,
    kIron,
    kCanvas,
    kMossStone,
    kBasalt,
    kGlowRune,
    kRunePad,
    kAshStone,
    kDarkTiles,
    kShutter,
};
constexpr int kAtlasColumns = 4;

ModelMesh House(float width, float depth, float wallHeight, float roofRise, Cell wall, Cell roof, bool chimney);
ModelMesh Hall();
ModelMesh Smithy();
ModelMesh Well();
ModelMesh Cart();
ModelMesh Palisade();
ModelMesh Fence();
ModelMesh Gate(Cell wood);
ModelMesh Tent(Cell canvas);
ModelMesh Hut();
ModelMesh RuinWall(int variant);
ModelMesh RuinColumn();
ModelMesh RuinArch();
ModelMesh CitadelTower();
ModelMesh CitadelWall();
ModelMesh CitadelGate();
ModelMesh Bridge(float length, float halfWidth, Cell deck, Cell posts);
ModelMesh Stone(int shape, float size, int seed);
ModelMesh Trunk(int shape);
ModelMesh Crown(int shape);
ModelMesh TeleportCircle(Cell pad, Cell stones);
ModelMesh RestorerPad(Cell pad, Cell stones);

// A collision mesh from footprint parts raised to `height` (rectangles as boxes, circles as
// eight-sided prisms), reaching 1 m below the ground.
ModelMesh FootprintSolid(std::span<const FootprintPart> parts, float height);

} // namespace object_meshes
