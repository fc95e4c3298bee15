/*
 * Builds the item shapes from simple solids and fits the worn ones to the hero's skeleton. The
 * builders pass their parts through Add, which ties each part to one cell of the item texture.
 * ItemShapeMesh chooses the builder for a shape, and its result serves as it is for icons;
 * WornItemMesh takes the same mesh, moves it to a bone's place in the rest pose and binds it to
 * that bone. The placement relies on how the shapes are built: held weapons stand along y with the
 * grip around the origin, shields face -x, and helmets surround a head centred at the origin.
 */
#include "items/item_meshes.h"

#include "mesh/primitives.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {
constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
// The cells of an item texture.
const AtlasRect kMain = AtlasCell(2, 2, 0);
const AtlasRect kAccent = AtlasCell(2, 2, 1);
const AtlasRect kDark = AtlasCell(2, 2, 2);
const AtlasRect kBright = AtlasCell(2, 2, 3);

// The part is mapped before it is appended, so parts already in the mesh keep their own cells.
// Taking it by value lets callers hand over a temporary or move a finished part in.
void Add(ModelMesh& mesh, ModelMesh part, const AtlasRect& cell) {
    mesh.Append(part.MapToAtlas(cell));
}

// Outlines may run either way round: the axe mirrors its second blade, which reverses the order of
// the points. OrientToNormals is therefore applied to every extrusion.
ModelMesh Extruded(std::initializer_list<Vector2> outline, float depth) {
    const std::vector<Vector2> points(outline);
    ModelMesh m = MakeExtrusion(points, depth);
    return std::move(m.OrientToNormals());
}

// The cylinder grows from y = 0, so moving it by the lower end makes it span from..to; to must be
// the larger.
ModelMesh Handle(float from, float to, float radius) {
    return MakeCylinder(radius, to - from, 8).Translate({0, from, 0});
}

ModelMesh Sword(float s) {
    ModelMesh m;
    // Length grows with the size but width only with its square root: at s = 1.44 the blade is
    // 1.44 times as long and 1.2 times as wide.
    const float blade = 0.78f * s, width = 0.035f * std::sqrt(s);
    Add(m,
        Extruded({{-width, 0.1f}, {width, 0.1f}, {width, 0.1f + blade}, {0, 0.18f + blade}, {-width, 0.1f + blade}},
                 0.014f),
        kBright);
    Add(m, MakeBox({0.22f * std::sqrt(s), 0.03f, 0.045f}).Translate({0, 0.085f, 0}), kAccent);
    // The grip keeps its measures at any size so that it still fits the hand. It ends at 0.07,
    // where the guard begins, and the guard reaches up to the blade at 0.1.
    Add(m, Handle(-0.1f, 0.07f, 0.018f), kDark);
    Add(m, MakeSphere(0.03f, 8, 5).Translate({0, -0.11f, 0}), kAccent);
    return m;
}

ModelMesh Mace(float s) {
    ModelMesh m;
    // The head's centre lies 0.6 of its radius above the shaft's end, which hides that end inside
    // the sphere. At s = 1 the shaft stops at 0.48 and the centre is at 0.525.
    const float top = 0.48f * s, head = 0.075f * s;
    Add(m, Handle(-0.12f, top, 0.02f), kAccent);
    Add(m, MakeSphere(head, 10, 7).Translate({0, top + head * 0.6f, 0}), kMain);
    for (int i = 0; i < 6; ++i) {
        // Six spikes, 60 degrees apart around the shaft.
        const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 3.0f;
        const Vector3 out{std::cos(a), 0, std::sin(a)};
        // The cone is turned from y to its direction first and moved afterwards; the other way
        // round the offset would be turned too. At 0.7 of the radius its base stays buried in the
        // head.
        Add(m,
            MakeCone(head * 0.35f, head * 0.9f, 5)
                .Transform(RotationFromY(out))
                .Translate(out * (head * 0.7f) + Vector3{0, top + head * 0.6f, 0}),
            kBright);
    }
    Add(m, MakeCone(head * 0.35f, head * 1.1f, 5).Translate({0, top + head * 1.3f, 0}), kBright);
    return m;
}

ModelMesh Hammer(float s) {
    ModelMesh m;
    const float top = 0.55f * s;
    // The shaft runs 0.05 s past the head's centre, just short of the half height of 0.055 s, so
    // it does not poke through the top.
    Add(m, Handle(-0.12f, top + 0.05f * s, 0.021f), kAccent);
    Add(m, MakeBox({0.24f * s, 0.11f * s, 0.11f * s}).Translate({0, top, 0}), kMain);
    // The bands are slightly thicker than the head, so their faces stand clear of its sides
    // instead of coinciding with them.
    Add(m, MakeBox({0.03f * s, 0.125f * s, 0.125f * s}).Translate({0.1f * s, top, 0}), kDark);
    Add(m, MakeBox({0.03f * s, 0.125f * s, 0.125f * s}).Translate({-0.1f * s, top, 0}), kDark);
    return m;
}

ModelMesh Axe(float s, bool doubleBladed) {
    ModelMesh m;
    const float top = 0.62f * s;
    Add(m, Handle(-0.12f, top + 0.04f, 0.02f), kAccent);
    // The second pass mirrors the blade to -x and is skipped for a single-bladed axe.
    for (const float side : {1.0f, -1.0f}) {
        if (side < 0 && !doubleBladed) break;
        // x0 equals the shaft's radius and does not scale, so the blade's root stays at the shaft
        // whatever the size.
        const float x0 = side * 0.02f, x1 = side * 0.2f * s, x2 = side * 0.25f * s;
        ModelMesh blade = Extruded({{x0, top - 0.2f * s},
                                    {x1, top - 0.28f * s},
                                    {x2, top - 0.1f * s},
                                    {x1, top + 0.06f * s},
                                    {x0, top - 0.02f * s}},
                                   0.02f);
        Add(m, std::move(blade), kBright);
    }
    return m;
}

// Limbs along y from -L to L, the belly bulging towards +z, the string straight at z = 0.
ModelMesh Bow(float s) {
    ModelMesh m;
    const float half = 0.62f * s, bulge = 0.14f * s;
    constexpr int kSegments = 8;
    // The first limb starts at the string's lower end, which is the curve at t = -1.
    Vector3 previous{0, -half, 0};
    for (int i = 1; i <= kSegments; ++i) {
        // t runs from -0.75 to 1 over the eight steps. The parabola 1 - t * t is 0 at both tips,
        // where the limbs meet the string, and 1 at t = 0, where the grip sits.
        const float t = -1.0f + 2.0f * static_cast<float>(i) / kSegments;
        const Vector3 p{0, t * half, bulge * (1.0f - t * t)};
        const float thickness = 0.016f + 0.01f * (1.0f - std::abs(t));
        Add(m, MakeLimb(previous, p, thickness, 6), kMain);
        previous = p;
    }
    Add(m, MakeLimb({0, -half, 0}, {0, half, 0}, 0.004f, 4), kBright);
    Add(m, MakeCylinder(0.026f, 0.12f, 8).Translate({0, -0.06f, bulge}), kAccent);
    return m;
}

// Facing -x (away from the left forearm), centred at the origin.
ModelMesh RoundShield(float s) {
    ModelMesh m;
    const float r = 0.3f * s;
    // The cylinder's axis is turned from y to x, and the shift by half its thickness centres the
    // disc on x = 0.
    Add(m, MakeCylinder(r, 0.035f, 16).Transform(MatrixRotationZ(kHalfPi)).Translate({0.0175f, 0, 0}), kMain);
    Add(m, MakeCylinder(r * 1.05f, 0.02f, 16).Transform(MatrixRotationZ(kHalfPi)).Translate({0.035f, 0, 0}), kAccent);
    // The boss is flattened along x before it is moved towards the face; scaling afterwards would
    // shrink the offset as well.
    Add(m, MakeSphere(0.07f * s, 10, 6).Scale({0.6f, 1, 1}).Translate({-0.02f, 0, 0}), kBright);
    return m;
}

ModelMesh KiteShield(float s) {
    ModelMesh m;
    // w is half the width, while h sets both ends: the top edge lies at 0.9 h and the point at -h.
    const float w = 0.26f * s, h = 0.42f * s;
    // The kite outline in the z-y plane: extruded along x after the turn.
    ModelMesh face =
        Extruded({{-w, 0.45f * h}, {-w * 0.9f, 0.9f * h}, {w * 0.9f, 0.9f * h}, {w, 0.45f * h}, {0, -h}}, 0.04f);
    // The outline is drawn in x-y with its depth along z; the quarter turn carries the width to z
    // and the depth to x, in line with the round shield.
    Add(m, std::move(face.Transform(MatrixRotationY(kHalfPi))), kMain);
    Add(m, MakeBox({0.05f, 0.06f * s, 1.7f * w}).Translate({-0.02f, 0.55f * h, 0}), kAccent);
    // Spans -0.65 h to 0.85 h, so the bar ends inside the outline at both top and point.
    Add(m, MakeBox({0.05f, 1.5f * h, 0.05f * s}).Translate({-0.02f, 0.1f * h, 0}), kAccent);
    Add(m, MakeSphere(0.05f * s, 8, 5).Scale({0.6f, 1, 1}).Translate({-0.04f, 0.35f * h, 0}), kBright);
    return m;
}

// Around a head of radius 1 centred at the origin (scaled by the caller).
ModelMesh Helmet(bool heavy, float s) {
    ModelMesh m;
    const std::array<ProfilePoint, 6> light = {
        {{1.08f, -0.15f}, {1.12f, 0.05f}, {1.1f, 0.3f}, {0.95f, 0.65f}, {0.6f, 0.95f}, {0.0f, 1.1f}}};
    // Points are radius and height, from the rim upwards. The final radius of 0 closes the crown,
    // and the rim stays wider than 1 to clear the head.
    const std::array<ProfilePoint, 8> tall = {{{1.12f, -0.55f},
                                               {1.15f, -0.2f},
                                               {1.14f, 0.2f},
                                               {1.05f, 0.6f},
                                               {0.75f, 0.98f},
                                               {0.35f, 1.2f},
                                               {0.08f, 1.32f},
                                               {0.0f, 1.35f}}};
    if (!heavy) {
        Add(m, MakeLathe(light, 14), kMain);
        Add(m, MakeCylinder(1.14f, 0.14f, 14, false).Translate({0, -0.14f, 0}), kAccent);
        Add(m, MakeBox({0.12f, 0.55f, 0.1f}).Translate({0, -0.25f, 1.08f}), kDark);
    } else {
        Add(m, MakeLathe(tall, 14), kMain);
        Add(m, MakeCylinder(1.18f, 0.16f, 14, false).Translate({0, -0.05f, 0}), kAccent);
        Add(m, MakeBox({0.8f, 0.12f, 0.12f}).Translate({0, -0.1f, 1.12f}), kDark); // the eye slit's brow
        for (const float side : {-1.0f, 1.0f}) {
            ModelMesh horn;
            Vector3 previous{side * 0.95f, 0.55f, 0};
            // Sideways the horn moves evenly while its height follows t * t, so it leaves the
            // helmet flat and curls upwards. The thickness falls from 0.136 to 0.016 and does not
            // reach zero at the tip.
            for (int i = 1; i <= 4; ++i) {
                const float t = static_cast<float>(i) / 4.0f;
                const Vector3 p{side * (0.95f + 0.7f * t), 0.55f + 0.9f * t * t, -0.2f * t};
                horn.Append(MakeLimb(previous, p, 0.16f * (1.1f - t), 6));
                previous = p;
            }
            Add(m, std::move(horn), kAccent);
        }
    }
    // Scaling comes last because all measures above are in head radii. std::move keeps the chained
    // call's result from being copied on return.
    return std::move(m.Scale({s, s, s}));
}

ModelMesh Potion(float s) {
    ModelMesh m;
    // The radius is 0 at the first and last points, which closes the base and the neck.
    const std::array<ProfilePoint, 8> flask = {{{0.0f, 0.0f},
                                                {0.07f, 0.005f},
                                                {0.1f, 0.05f},
                                                {0.1f, 0.11f},
                                                {0.06f, 0.17f},
                                                {0.03f, 0.2f},
                                                {0.03f, 0.26f},
                                                {0.0f, 0.26f}}};
    Add(m, MakeLathe(flask, 12), kMain);
    // Slightly wider than the neck's 0.03 and starting below its rim, so the stopper wraps the
    // opening.
    Add(m, MakeCylinder(0.034f, 0.05f, 8).Translate({0, 0.24f, 0}), kAccent);
    return std::move(m.Scale({s, s, s}));
}

ModelMesh Coins(float s) {
    ModelMesh m;
    const Vector3 piles[] = {{0, 0, 0}, {0.09f, 0, 0.03f}, {-0.05f, 0, 0.08f}};
    const int heights[] = {5, 3, 2};
    // Coins 0.012 thick are stacked 0.013 apart, so their faces never coincide. Every second one
    // is shifted by 0.004 and uses the bright cell, which keeps single coins readable in the pile.
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < heights[p]; ++i)
            Add(m, MakeCylinder(0.045f, 0.012f, 12).Translate(piles[p] + Vector3{0.004f * (i % 2), 0.013f * i, 0}),
                i % 2 == 0 ? kMain : kBright);
    Add(m, MakeCylinder(0.045f, 0.012f, 12).Transform(MatrixRotationX(1.1f)).Translate({0.02f, 0.03f, -0.09f}), kMain);
    return std::move(m.Scale({s, s, s}));
}

// Armour as it lies in the inventory: the icon's shape only.
ModelMesh Mail() {
    ModelMesh m;
    const std::array<ProfilePoint, 6> body = {
        {{0.0f, 0.0f}, {0.17f, 0.0f}, {0.19f, 0.25f}, {0.21f, 0.45f}, {0.12f, 0.55f}, {0.0f, 0.56f}}};
    // The lathe gives a round body; the uneven scale makes it twice as wide as deep, and the hem
    // below repeats it to follow the same oval.
    Add(m, MakeLathe(body, 14).Scale({1.2f, 1, 0.6f}), kMain);
    for (const float side : {-1.0f, 1.0f})
        Add(m, MakeLimb({side * 0.2f, 0.48f, 0}, {side * 0.36f, 0.22f, 0}, 0.065f, 8), kMain);
    Add(m, MakeCylinder(0.2f, 0.05f, 14, false).Scale({1.2f, 1, 0.6f}).Translate({0, 0.0f, 0}), kAccent);
    return m;
}

ModelMesh Pants() {
    ModelMesh m;
    Add(m, MakeBox({0.34f, 0.12f, 0.16f}).Translate({0, 0.5f, 0}), kAccent);
    // The legs start inside the hip box, whose lower edge is at 0.44, so no gap shows.
    for (const float side : {-1.0f, 1.0f})
        Add(m, MakeLimb({side * 0.09f, 0.45f, 0}, {side * 0.12f, 0.0f, 0}, 0.075f, 8), kMain);
    return m;
}

ModelMesh Boots() {
    ModelMesh m;
    for (const float side : {-1.0f, 1.0f}) {
        Add(m, MakeLimb({side * 0.1f, 0.1f, 0}, {side * 0.1f, 0.34f, 0}, 0.06f, 8), kMain);
        // The box is centred at half its height, so the sole rests on y = 0, and its forward shift
        // makes the toe longer than the heel.
        Add(m, MakeBox({0.11f, 0.08f, 0.22f}).Translate({side * 0.1f, 0.04f, 0.06f}), kAccent);
    }
    return m;
}

ModelMesh Gloves() {
    ModelMesh m;
    for (const float side : {-1.0f, 1.0f}) {
        Add(m, MakeLimb({side * 0.1f, 0.0f, 0}, {side * 0.1f, 0.14f, 0}, 0.055f, 8), kAccent);
        Add(m, MakeBox({0.1f, 0.13f, 0.05f}).Translate({side * 0.1f, 0.22f, 0}), kMain);
        // The thumb is mirrored through side as well, so each one points away from the other
        // glove.
        Add(m, MakeLimb({side * 0.155f, 0.2f, 0}, {side * 0.2f, 0.26f, 0}, 0.02f, 5), kMain);
    }
    return m;
}

// The bone's head position, found by name; WornItemMesh uses it to place the items.
Vector3 Head(const Skeleton& s, const char* bone) {
    return s.Bones()[static_cast<size_t>(s.Require(bone))].head;
}
} // namespace

// Tells which shapes WornItemMesh is meant for. A new shape counts as not worn until it is listed
// here.
bool IsWornMesh(ItemShape shape) {
    switch (shape) {
    case ItemShape::Helmet:
    case ItemShape::HeavyHelmet:
    case ItemShape::RoundShield:
    case ItemShape::KiteShield:
    case ItemShape::Mace:
    case ItemShape::Hammer:
    case ItemShape::Axe:
    case ItemShape::Sword:
    case ItemShape::Bow:
        return true;
    default:
        return false;
    }
}

// Mail, Pants, Boots and Gloves ignore the size.
ModelMesh ItemShapeMesh(ItemShape shape, float size) {
    switch (shape) {
    case ItemShape::Mail:
        return Mail();
    case ItemShape::Pants:
        return Pants();
    case ItemShape::Boots:
        return Boots();
    case ItemShape::Gloves:
        return Gloves();
    case ItemShape::Helmet:
        // The helmet is modelled around a head of radius 1, so 0.12 * size becomes that head's
        // radius; WornItemMesh divides by the same product.
        return Helmet(false, 0.12f * size);
    case ItemShape::HeavyHelmet:
        return Helmet(true, 0.12f * size);
    case ItemShape::RoundShield:
        return RoundShield(size);
    case ItemShape::KiteShield:
        return KiteShield(size);
    case ItemShape::Mace:
        return Mace(size);
    case ItemShape::Hammer:
        return Hammer(size);
    case ItemShape::Axe:
        // Size also selects the form: 1.2 still gives one blade, anything larger gives two.
        return Axe(size, size > 1.2f);
    case ItemShape::Sword:
        return Sword(size);
    case ItemShape::Bow:
        return Bow(size);
    case ItemShape::Potion:
        return Potion(size);
    case ItemShape::Coins:
        return Coins(size);
    }
    // Reached only with a value outside the enumeration, and gives an empty mesh.
    return {};
}

// Check IsWornMesh first: a shape without a case of its own, such as a potion, is treated as a
// weapon in the right hand. For helmets the size must not be 0, as it is divided by.
ModelMesh WornItemMesh(ItemShape shape, float size, const Skeleton& hero, float height) {
    ModelMesh mesh = ItemShapeMesh(shape, size);
    switch (shape) {
    case ItemShape::Helmet:
    case ItemShape::HeavyHelmet: {
        // The helmet's unit head is the hero's head sphere.
        const float scale = 0.085f * height / (0.12f * size);
        // The size cancels out, so a helmet fits the head whatever its variant. With height 1.8
        // and size 1.2 the radius 0.144 is scaled by 1.0625 to 0.153. Scaling precedes the move so
        // that the offset is not scaled too.
        mesh.Scale({scale, scale, scale}).Translate(Head(hero, "head") + Vector3{0, 0.06f * height, 0});
        return std::move(mesh.SetBone(hero.Require("head")));
    }
    case ItemShape::RoundShield:
    case ItemShape::KiteShield: {
        // Halfway between the heads of the forearm and hand bones, then pushed out along -x so the
        // shield clears the arm.
        const Vector3 mid = (Head(hero, "forearm.L") + Head(hero, "hand.L")) * 0.5f;
        mesh.Translate(mid + Vector3{-0.06f * height, 0, 0.02f * height});
        return std::move(mesh.SetBone(hero.Require("forearm.L")));
    }
    case ItemShape::Bow: {
        const Vector3 grip = Head(hero, "hand.L") - Vector3{0, 0.03f * height, 0};
        mesh.Transform(MatrixRotationX(kHalfPi)).Translate(grip);
        return std::move(mesh.SetBone(hero.Require("hand.L")));
    }
    default: {
        // Held in the right hand, pointing forwards in the rest pose.
        const Vector3 grip = Head(hero, "hand.R") - Vector3{0, 0.03f * height, 0};
        // The turn lays the weapon's y axis along z. It is made about the origin, where the grip
        // lies, so it has to come before the move to the hand.
        mesh.Transform(MatrixRotationX(kHalfPi)).Translate(grip);
        return std::move(mesh.SetBone(hero.Require("hand.R")));
    }
    }
}
