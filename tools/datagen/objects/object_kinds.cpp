#include "objects/object_kinds.h"

#include "formats/static_object_file.h"
#include "mesh/primitives.h"
#include "objects/object_meshes.h"

#include <cmath>
#include <stdexcept>
#include <tuple>

namespace om = object_meshes;

namespace {

constexpr const char* kAtlas = "Data/Static/Buildings/Atlas.bmp";
// Where a restorer's flame burns: the track-3 point of its mesh, over the middle of the pad.
const Vector3 kRestorerFlamePoint = {0.0f, 0.5f, 0.0f};
const Vector3 kTeleportFlamePoint = {0.0f, 0.8f, 0.0f};

FootprintPart Rect(float x, float z, float halfX, float halfZ) {
    return {x, z, halfX, halfZ};
}
FootprintPart Circle(float x, float z, float radius) {
    return {x, z, radius, 0.0f};
}

ObjectKind Make(const char* classFolder, const char* name, KindClass kindClass, const char* type, const ModelMesh& mesh,
                std::vector<FootprintPart> footprint, float collisionHeight) {
    ObjectKind kind;
    kind.name = name;
    kind.folder = std::string("Data/Static/") + classFolder + "/" + name;
    kind.kindClass = kindClass;
    kind.typeName = type;
    kind.model = StaticModel(mesh);
    kind.footprint = std::move(footprint);
    if (collisionHeight > 0.0f) kind.collision = om::FootprintSolid(kind.footprint, collisionHeight);
    kind.texture = kAtlas;
    return kind;
}

ObjectKind Building(const char* name, const ModelMesh& mesh, std::vector<FootprintPart> footprint, float height) {
    return Make("Buildings", name, KindClass::Building, "GTYPE_BUILDING", mesh, std::move(footprint), height);
}

ObjectKind StoneKind(const char* name, int shape, float size, float footprintRadius) {
    ObjectKind kind =
        Make("Stones", name, KindClass::Stone, "GTYPE_STONE", om::Stone(shape, size, shape * 13 + 7),
             footprintRadius > 0 ? std::vector{Circle(0, 0, footprintRadius)} : std::vector<FootprintPart>{},
             footprintRadius > 0 ? size * 0.7f : 0.0f);
    kind.texture.clear();
    kind.sink = size * 0.1f;
    return kind;
}

ObjectKind TreeKind(const char* name, int shape, float trunkRadius) {
    ObjectKind kind =
        Make("Trees", name, KindClass::Tree, "GTYPE_TREE", om::Trunk(shape), {Circle(0, 0, trunkRadius)}, 5.0f);
    kind.texture = TreeBarkPath(shape);
    kind.leaves = shape <= 1;
    if (kind.leaves) kind.leavesMesh = om::Crown(shape);
    return kind;
}

ObjectKind Marker(const char* classFolder, const char* name, KindClass kindClass, const char* type,
                  const ModelMesh& mesh, std::vector<FootprintPart> footprint) {
    // Teleports and restorers are stood on: no collision model, so a click on them walks there.
    return Make(classFolder, name, kindClass, type, mesh, std::move(footprint), 0.0f);
}

std::vector<FootprintPart> Ring(int count, float radius, float partRadius, float firstAngle) {
    std::vector<FootprintPart> parts;
    for (int i = 0; i < count; ++i) {
        const float a = firstAngle + 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        // The mesh turns its parts by -a about y, which puts them at (r cos a, r sin a).
        parts.push_back(Circle(radius * std::cos(a), radius * std::sin(a), partRadius));
    }
    return parts;
}

std::vector<ObjectKind> BuildKinds() {
    std::vector<ObjectKind> kinds;
    kinds.push_back(Building("House 01", om::House(6.0f, 5.0f, 2.6f, 2.0f, om::kLogs, om::kThatch, false),
                             {Rect(0, 0, 3.1f, 2.6f)}, 4.6f));
    kinds.push_back(Building("House 02", om::House(5.0f, 4.5f, 2.4f, 1.8f, om::kPlanks, om::kShingles, true),
                             {Rect(0, 0, 2.6f, 2.35f)}, 4.2f));
    kinds.push_back(Building("Hall 01", om::Hall(), {Rect(0, 0, 5.6f, 3.6f), Rect(0, 4.5f, 2.1f, 1.1f)}, 6.2f));
    kinds.push_back(Building("Smithy 01", om::Smithy(), {Rect(0, 0, 3.0f, 2.5f)}, 4.0f));
    kinds.push_back(
        Building("Gate 01", om::Gate(om::kLogs), {Rect(-3.6f, 0, 0.95f, 0.95f), Rect(3.6f, 0, 0.95f, 0.95f)}, 5.0f));
    kinds.push_back(Building("Tent 01", om::Tent(om::kCanvas), {Rect(0, 0, 1.7f, 1.9f)}, 2.3f));
    kinds.push_back(Building("Hut 01", om::Hut(), {Circle(0, 0, 2.2f)}, 3.5f));
    kinds.push_back(Building("Ruin Wall 01", om::RuinWall(1), {Rect(0, 0, 3.0f, 0.5f)}, 2.5f));
    kinds.push_back(Building("Ruin Wall 02", om::RuinWall(2), {Rect(0, 0, 3.0f, 0.5f)}, 2.5f));
    kinds.push_back(Building("Ruin Column 01", om::RuinColumn(), {Circle(0, 0, 0.75f)}, 2.8f));
    kinds.push_back(
        Building("Ruin Arch 01", om::RuinArch(), {Rect(-2.2f, 0, 0.65f, 0.65f), Rect(2.2f, 0, 0.65f, 0.65f)}, 4.2f));
    kinds.push_back(Building("Citadel Tower 01", om::CitadelTower(), {Circle(0, 0, 3.1f)}, 11.0f));
    kinds.push_back(Building("Citadel Wall 01", om::CitadelWall(), {Rect(0, 0, 4.1f, 0.95f)}, 6.5f));
    kinds.push_back(
        Building("Citadel Gate 01", om::CitadelGate(), {Rect(-3.7f, 0, 1.5f, 1.5f), Rect(3.7f, 0, 1.5f, 1.5f)}, 9.0f));
    kinds.push_back(Make("Fences", "Palisade 01", KindClass::Fence, "GTYPE_FENCE", om::Palisade(),
                         {Rect(0, 0, 2.0f, 0.25f)}, 3.3f));
    kinds.push_back(
        Make("Fences", "Wooden 01", KindClass::Fence, "GTYPE_FENCE", om::Fence(), {Rect(0, 0, 2.05f, 0.15f)}, 1.1f));
    kinds.push_back(
        Make("Decorations", "Well 01", KindClass::Decoration, "GTYPE_STATIC", om::Well(), {Circle(0, 0, 1.05f)}, 1.0f));
    kinds.push_back(Make("Decorations", "Cart 01", KindClass::Decoration, "GTYPE_STATIC", om::Cart(),
                         {Rect(0, 0.6f, 0.8f, 1.9f)}, 1.0f));
    kinds.push_back(StoneKind("Boulder 01", 0, 1.6f, 0.75f));
    kinds.push_back(StoneKind("Boulder 02", 0, 0.7f, 0.0f));
    kinds.push_back(StoneKind("Rock 01", 1, 3.0f, 1.6f));
    kinds.push_back(StoneKind("Slab 01", 2, 2.2f, 1.1f));
    kinds.push_back(StoneKind("Menhir 01", 3, 1.6f, 0.45f));
    kinds.push_back(TreeKind("Birch 01", 0, 0.35f));
    kinds.push_back(TreeKind("Pine 01", 1, 0.45f));
    kinds.push_back(TreeKind("Fungus 01", 2, 0.45f));
    kinds.push_back(TreeKind("Dead 01", 3, 0.4f));
    for (const auto& [name, pad, stones] : {std::tuple{"Stone Circle", om::kRunePad, om::kGreyStone},
                                            std::tuple{"Dark Circle", om::kAshStone, om::kBasalt}}) {
        ObjectKind circle = Marker("Teleport", name, KindClass::Teleport, "GTYPE_STATIC",
                                   om::TeleportCircle(pad, stones), Ring(6, 2.9f, 0.45f, 0.0f));
        // The circle's fire burns over its middle once the teleport is discovered.
        circle.model.SetTrack(3, {kTeleportFlamePoint});
        circle.flame = true;
        kinds.push_back(std::move(circle));
    }
    for (const auto& [name, pad, stones] :
         {std::tuple{"Shrine 01", om::kRunePad, om::kGreyStone}, std::tuple{"Shrine 02", om::kAshStone, om::kBasalt}}) {
        ObjectKind shrine = Marker("Restorers", name, KindClass::Restorer, "GTYPE_RESTORER",
                                   om::RestorerPad(pad, stones), Ring(4, 1.85f, 0.3f, 0.7853982f));
        shrine.model.SetTrack(3, {kRestorerFlamePoint});
        shrine.flame = true;
        kinds.push_back(std::move(shrine));
    }
    return kinds;
}

std::vector<std::string> FlameLines() {
    return {EffectValueLine("Particle size:", "0.350"),     EffectValueLine("Particle life:", "0.900"),
            EffectValueLine("Emission interval:", "0.040"), EffectValueLine("Rise speed:", "1.200"),
            EffectValueLine("Growth rate:", "0.300"),       EffectColourLine("Colour:", 120, 210, 255),
            EffectValueLine("Colour shift:", "1"),          EffectValueLine("Light range:", "6.000"),
            EffectValueLine("Light factor 1:", "0.500"),    EffectValueLine("Light factor 2:", "0.050")};
}

} // namespace

std::string TreeBarkPath(int shape) {
    static const char* const kNames[kTreeShapes] = {"Birch 01", "Pine 01", "Fungus 01", "Dead 01"};
    return std::string("Data/Static/Trees/") + kNames[shape] + "/Bark.bmp";
}

const std::vector<ObjectKind>& AllKinds() {
    static const std::vector<ObjectKind> kinds = BuildKinds();
    return kinds;
}

const ObjectKind& Kind(const std::string& name) {
    for (const ObjectKind& kind : AllKinds())
        if (kind.name == name) return kind;
    throw std::out_of_range("no object kind " + name);
}

ObjectKind BridgeKind(int area, float length, float halfWidth) {
    static const char* const kNames[] = {"Vale Bridge", "Deeps Bridge", "Waste Bridge"};
    const om::Cell deck = area == 1 ? om::kPlanks : area == 2 ? om::kMossStone : om::kBasalt;
    const om::Cell posts = area == 3 ? om::kBasalt : om::kDarkWood;
    ObjectKind kind = Make("Bridges", kNames[(area - 1) % 3], KindClass::Bridge, "GTYPE_BRIDGE",
                           om::Bridge(length, halfWidth, deck, posts), {}, 0.0f);
    // The deck: creatures stand on it (downward tests) and the cursor walks onto it.
    kind.collision = MakeBox({2 * halfWidth, 0.3f, length});
    kind.collision.Translate({0, 0.15f, 0});
    return kind;
}

void WriteKind(DataTree& tree, const ObjectKind& kind) {
    WriteModel(tree, kind.folder + "/Main.msh", kind.model);
    StaticObjectDescription d;
    d.className = "GCLASS_STATIC";
    d.typeName = kind.typeName;
    d.mesh = kind.folder + "/Main.msh";
    d.mipLevels = kind.mipLevels;
    d.texture = kind.texture;
    if (kind.leaves) {
        WriteModel(tree, kind.folder + "/Leafs.msh", StaticModel(kind.leavesMesh));
        d.effects.push_back({effect_kind::kLeaves,
                             "GEFFECT_SIMPLE_LEAFS",
                             {EffectValueLine("Leaves mesh:", kind.folder + "/Leafs.msh")}});
    }
    if (!kind.collision.vertices.empty()) {
        WriteModel(tree, kind.folder + "/Collision.msh", StaticModel(kind.collision));
        const std::string line = EffectValueLine("Collision mesh:", kind.folder + "/Collision.msh");
        d.effects.push_back({effect_kind::kCollisionModel, "GEFFECT_COLLISION_MODEL", {line}});
        if (kind.kindClass == KindClass::Bridge)
            d.effects.push_back({effect_kind::kCollisionModel2, "GEFFECT_COLLISION_MODEL_2", {line}});
    }
    if (kind.flame) d.effects.push_back({effect_kind::kFlame, "GEFFECT_SIMPLE_FLAME", FlameLines()});
    tree.WriteText(kind.DescriptionPath(), WriteStaticObjectDescription(d, kind.name.c_str()));
}
