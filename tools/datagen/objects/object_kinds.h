// The static objects the layout generator places: each kind has its description file, a mesh and
// a collision mesh built from the generator's primitives, its texture and its footprint on the
// way point map. Kinds are built once and written once, whatever number of them stands in the areas.
#pragma once

#include "data_tree.h"
#include "mesh/key_framed_model.h"
#include "mesh/model_mesh.h"

#include <string>
#include <vector>

// A part of a footprint in the object's own frame (x right, z forward, metres): a rectangle with
// half extents, or a circle when halfZ is 0.
struct FootprintPart {
    float x = 0.0f, z = 0.0f, halfX = 0.0f, halfZ = 0.0f;
};

enum class KindClass { Building, Bridge, Fence, Stone, Tree, Decoration, Teleport, Restorer };

struct ObjectKind {
    std::string name;   // the folder under its class, such as "House 01"
    std::string folder; // "Data/Static/Buildings/House 01"
    KindClass kindClass;
    const char* typeName;
    KeyFramedModel model;
    ModelMesh collision;                  // empty: no collision model (the cursor and arrows pass through)
    std::vector<FootprintPart> footprint; // blocked way point cells; empty: walkable
    std::string texture;                  // empty for stones
    int mipLevels = 3;
    bool flame = false;  // restorers: a flame at the model's track-3 point
    bool leaves = false; // trees with a crown
    ModelMesh leavesMesh;
    // How far the object may stand below its footprint's lowest ground (foundations, stakes).
    float sink = 0.0f;

    std::string DescriptionPath() const { return folder + "/Main.obj"; }
};

// Every kind of every area, by name.
const ObjectKind& Kind(const std::string& name);
const std::vector<ObjectKind>& AllKinds();
// A bridge's kind, built for its length (deck from -length/2 to length/2 along z).
ObjectKind BridgeKind(int area, float length, float halfWidth);

// Writes a kind's description file, meshes and (shared) textures.
void WriteKind(DataTree& tree, const ObjectKind& kind);
// The shared textures: the building atlas, the twelve stone textures, the bark of each tree shape.
void WriteObjectTextures(DataTree& tree);
constexpr int kTreeShapes = 4; // birch, pine, fungus, dead tree
std::string TreeBarkPath(int shape);
