#include "objects/object_meshes.h"

#include "mesh/primitives.h"

#include <cmath>
#include <numbers>

namespace object_meshes {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kFoundation = 1.0f; // walls and posts reach this far below the ground
// Cells are sampled a little inside their edges, so filtering never reaches the neighbours.
constexpr float kCellInset = 4.0f / 512.0f;

AtlasRect CellRect(Cell cell) {
    AtlasRect r = AtlasCell(kAtlasColumns, kAtlasColumns, cell);
    return {r.u0 + kCellInset, r.v0 + kCellInset, r.u1 - kCellInset, r.v1 - kCellInset};
}

ModelMesh Box(const Vector3& size, const Vector3& centre, Cell cell) {
    ModelMesh m = MakeBox(size);
    m.Translate(centre).MapToAtlas(CellRect(cell));
    return m;
}

// A box from y = bottom to y = top.
ModelMesh Block(float width, float depth, float bottom, float top, float x, float z, Cell cell) {
    return Box({width, top - bottom, depth}, {x, (bottom + top) / 2, z}, cell);
}

ModelMesh Post(float radius, float bottom, float top, float x, float z, Cell cell, int segments = 6) {
    ModelMesh m = MakeCylinder(radius, top - bottom, segments, true);
    m.Translate({x, bottom, z}).MapToAtlas(CellRect(cell));
    return m;
}

void Add(ModelMesh& into, const ModelMesh& part) {
    into.Append(part);
}

// Two roof planes over a span of `depth` (ridge along x at `ridge` height, eaves at `eaves`).
void GableRoof(ModelMesh& m, float width, float depth, float eaves, float rise, Cell cell) {
    const float overhang = 0.45f, span = depth / 2 + overhang, slopeRise = rise * span / (depth / 2);
    const float length = std::sqrt(span * span + slopeRise * slopeRise), angle = std::atan2(slopeRise, span);
    for (const float side : {1.0f, -1.0f}) {
        ModelMesh plane = MakeBox({width + 2 * overhang, 0.16f, length});
        plane.Transform(MatrixRotationX(side * angle))
            .Translate({0, eaves + rise - slopeRise / 2 + 0.08f, side * span / 2})
            .MapToAtlas(CellRect(cell));
        Add(m, plane);
    }
}

// The triangles under a gable roof at both ends (x = +-width/2).
void Gables(ModelMesh& m, float width, float depth, float eaves, float rise, Cell cell) {
    const Vector2 outline[] = {{-depth / 2, 0}, {depth / 2, 0}, {0, rise}};
    ModelMesh gable = MakeExtrusion(outline, width - 0.02f);
    gable.Transform(MatrixRotationY(kPi / 2)).Translate({0, eaves, 0}).MapToAtlas(CellRect(cell));
    Add(m, gable);
}

// A row of crenellations along x on a wall top centred on x = centreX.
void Crenellations(ModelMesh& m, float centreX, float length, float thickness, float top, float z, Cell cell) {
    const int count = static_cast<int>(length / 1.2f);
    for (int i = 0; i < count; ++i) {
        const float x = centreX - length / 2 + (static_cast<float>(i) + 0.5f) * length / static_cast<float>(count);
        Add(m, Block(0.6f, thickness, top, top + 0.8f, x, z, cell));
    }
}

// Deterministic noise in -1..1 for stone shapes.
float Noise(int seed, int a, int b) {
    uint32_t h = static_cast<uint32_t>(seed) * 374761393u + static_cast<uint32_t>(a) * 668265263u +
                 static_cast<uint32_t>(b) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 32767.5f - 1.0f;
}

} // namespace

ModelMesh House(float width, float depth, float wallHeight, float roofRise, Cell wall, Cell roof, bool chimney) {
    ModelMesh m = Block(width, depth, -kFoundation, wallHeight, 0, 0, wall);
    Gables(m, width, depth, wallHeight, roofRise, kPlanks);
    GableRoof(m, width, depth, wallHeight, roofRise, roof);
    Add(m, Box({1.1f, 2.0f, 0.08f}, {0, 1.0f, depth / 2 + 0.04f}, kDoor));
    for (const float side : {-1.0f, 1.0f}) {
        Add(m, Box({0.08f, 0.8f, 0.9f}, {side * (width / 2 + 0.04f), 1.5f, 0}, kShutter));
        if (width > 6.0f) Add(m, Box({0.9f, 0.8f, 0.08f}, {side * width / 4, 1.5f, depth / 2 + 0.04f}, kShutter));
    }
    if (chimney) Add(m, Block(0.7f, 0.7f, wallHeight, wallHeight + roofRise + 0.9f, width / 3, -depth / 5, kGreyStone));
    return m;
}

ModelMesh Hall() {
    ModelMesh m = House(11.0f, 7.0f, 3.2f, 3.0f, kLogs, kShingles, true);
    // A porch on carved posts before the door.
    for (const float x : {-1.6f, 1.6f})
        Add(m, Post(0.16f, -kFoundation, 3.0f, x, 5.3f, kDarkWood));
    Add(m, Box({4.0f, 0.16f, 2.2f}, {0, 3.05f, 4.6f}, kShingles));
    Add(m, Block(4.0f, 2.0f, -kFoundation, 0.2f, 0, 4.5f, kPlanks));
    return m;
}

ModelMesh Smithy() {
    ModelMesh m;
    for (const float x : {-2.8f, 2.8f})
        for (const float z : {-2.3f, 2.3f})
            Add(m, Post(0.16f, -kFoundation, 2.6f, x, z, kDarkWood));
    GableRoof(m, 5.8f, 4.8f, 2.6f, 1.5f, kThatch);
    Add(m, Block(2.0f, 1.4f, -kFoundation, 1.0f, -1.4f, -1.4f, kGreyStone)); // forge
    Add(m, Block(0.8f, 0.8f, 1.0f, 5.0f, -1.9f, -1.7f, kGreyStone));         // chimney
    Add(m, Block(0.5f, 0.5f, 0.0f, 0.6f, 1.0f, 0.2f, kDarkWood));            // block
    Add(m, Block(0.9f, 0.3f, 0.6f, 0.85f, 1.0f, 0.2f, kIron));               // anvil
    Add(m, Block(5.6f, 1.0f, -kFoundation, 1.1f, 0, -2.3f, kPlanks));        // back wall
    return m;
}

ModelMesh Well() {
    const ProfilePoint ring[] = {{0.0f, -kFoundation}, {1.0f, -kFoundation}, {1.0f, -kFoundation},
                                 {1.0f, 0.85f},        {1.0f, 0.85f},        {0.0f, 0.85f}};
    ModelMesh m = MakeLathe(ring, 12);
    m.MapToAtlas(CellRect(kGreyStone));
    for (const float x : {-0.9f, 0.9f})
        Add(m, Post(0.09f, 0.5f, 2.3f, x, 0, kDarkWood));
    Add(m, Box({2.4f, 0.1f, 1.2f}, {0, 2.35f, 0}, kShingles));
    Add(m, Box({1.8f, 0.1f, 0.1f}, {0, 1.8f, 0}, kDarkWood));
    return m;
}

ModelMesh Cart() {
    ModelMesh m = Block(1.3f, 2.4f, 0.55f, 0.95f, 0, 0, kPlanks);
    for (const float x : {-0.75f, 0.75f}) {
        ModelMesh wheel = MakeCylinder(0.5f, 0.12f, 10, true);
        wheel.Transform(MatrixRotationZ(kPi / 2)).Translate({x + 0.06f, 0.5f, -0.2f}).MapToAtlas(CellRect(kDarkWood));
        Add(m, wheel);
        ModelMesh shaft = MakeLimb({x * 0.6f, 0.7f, 1.1f}, {x * 0.5f, 0.45f, 2.6f}, 0.05f, 5);
        shaft.MapToAtlas(CellRect(kDarkWood));
        Add(m, shaft);
    }
    return m;
}

ModelMesh Palisade() {
    ModelMesh m;
    for (int i = 0; i < 8; ++i) {
        const float x = -1.75f + 0.5f * static_cast<float>(i), top = 3.0f + 0.25f * static_cast<float>((i * 5) % 3);
        Add(m, Post(0.15f, -1.5f, top, x, 0, kLogs));
        ModelMesh tip = MakeCone(0.15f, 0.45f, 6);
        tip.Translate({x, top, 0}).MapToAtlas(CellRect(kLogs));
        Add(m, tip);
    }
    Add(m, Box({4.0f, 0.18f, 0.12f}, {0, 1.9f, -0.2f}, kDarkWood));
    return m;
}

ModelMesh Fence() {
    ModelMesh m;
    for (const float x : {-2.0f, 0.0f, 2.0f})
        Add(m, Post(0.07f, -0.8f, 1.15f, x, 0, kDarkWood));
    for (const float y : {0.5f, 0.95f})
        Add(m, Box({4.1f, 0.1f, 0.06f}, {0, y, 0.07f}, kPlanks));
    return m;
}

ModelMesh Gate(Cell wood) {
    ModelMesh m;
    for (const float x : {-3.6f, 3.6f}) {
        Add(m, Block(1.8f, 1.8f, -kFoundation, 5.0f, x, 0, wood));
        ModelMesh cap = MakeCone(1.5f, 1.4f, 4);
        cap.Transform(MatrixRotationY(kPi / 4)).Translate({x, 5.0f, 0}).MapToAtlas(CellRect(kShingles));
        Add(m, cap);
    }
    Add(m, Block(5.6f, 0.7f, 4.0f, 4.6f, 0, 0, kDarkWood));
    return m;
}

ModelMesh Tent(Cell canvas) {
    const Vector2 outline[] = {{-1.6f, 0.0f}, {1.6f, 0.0f}, {0.0f, 2.3f}};
    ModelMesh m = MakeExtrusion(outline, 3.6f);
    m.MapToAtlas(CellRect(canvas));
    Add(m, Box({0.1f, 0.1f, 4.0f}, {0, 2.32f, 0}, kDarkWood));
    Add(m, Block(3.3f, 3.7f, -0.6f, 0.02f, 0, 0, kPlanks));
    return m;
}

ModelMesh Hut() {
    const ProfilePoint wall[] = {{0.0f, -kFoundation}, {2.1f, -kFoundation}, {2.1f, -kFoundation},
                                 {2.0f, 2.1f},         {2.0f, 2.1f},         {0.0f, 2.1f}};
    ModelMesh m = MakeLathe(wall, 12);
    m.MapToAtlas(CellRect(kMossStone));
    ModelMesh roof = MakeCone(2.6f, 2.0f, 12);
    roof.Translate({0, 2.05f, 0}).MapToAtlas(CellRect(kThatch));
    Add(m, roof);
    Add(m, Box({1.0f, 1.8f, 0.1f}, {0, 0.9f, 2.02f}, kDoor));
    return m;
}

ModelMesh RuinWall(int variant) {
    ModelMesh m;
    const int blocks = 5;
    for (int i = 0; i < blocks; ++i) {
        const float x = -2.4f + 1.2f * static_cast<float>(i);
        const float top = 1.0f + 2.2f * (0.5f + 0.5f * Noise(variant, i, 1));
        Add(m, Block(1.22f, 0.9f, -kFoundation, top, x, 0, (i + variant) % 2 == 0 ? kGreyStone : kMossStone));
    }
    Add(m, Block(1.0f, 0.8f, 0.0f, 0.4f, 0.8f, 1.1f, kMossStone)); // a fallen block
    return m;
}

ModelMesh RuinColumn() {
    ModelMesh m = Block(1.4f, 1.4f, -kFoundation, 0.4f, 0, 0, kGreyStone);
    Add(m, Post(0.5f, 0.4f, 2.8f, 0, 0, kMossStone, 10));
    return m;
}

ModelMesh RuinArch() {
    ModelMesh m;
    for (const float x : {-2.2f, 2.2f})
        Add(m, Block(1.2f, 1.2f, -kFoundation, 4.2f, x, 0, kGreyStone));
    Add(m, Block(5.6f, 1.2f, 4.2f, 5.0f, 0, 0, kMossStone));
    return m;
}

ModelMesh CitadelTower() {
    ModelMesh m = Post(3.0f, -kFoundation, 11.0f, 0, 0, kBasalt, 8);
    for (int i = 0; i < 8; ++i) {
        const float a = kPi / 4 * static_cast<float>(i) + kPi / 8;
        ModelMesh merlon = MakeBox({0.9f, 1.0f, 0.5f});
        merlon.Transform(MatrixRotationY(-a))
            .Translate({2.7f * std::cos(a), 11.5f, 2.7f * std::sin(a)})
            .MapToAtlas(CellRect(kBasalt));
        Add(m, merlon);
    }
    ModelMesh roof = MakeCone(2.4f, 4.5f, 8);
    roof.Translate({0, 11.0f, 0}).MapToAtlas(CellRect(kDarkTiles));
    Add(m, roof);
    Add(m, Box({0.5f, 1.4f, 0.1f}, {0, 7.5f, 2.9f}, kGlowRune)); // a lit window
    return m;
}

ModelMesh CitadelWall() {
    ModelMesh m = Block(8.2f, 1.8f, -kFoundation, 6.5f, 0, 0, kBasalt);
    Crenellations(m, 0, 8.0f, 0.5f, 6.5f, 0.65f, kBasalt);
    Crenellations(m, 0, 8.0f, 0.5f, 6.5f, -0.65f, kBasalt);
    return m;
}

ModelMesh CitadelGate() {
    ModelMesh m;
    for (const float x : {-3.7f, 3.7f}) {
        Add(m, Block(3.0f, 3.0f, -kFoundation, 9.0f, x, 0, kBasalt));
        Crenellations(m, x, 3.0f, 0.5f, 9.0f, 1.25f, kBasalt);
        Crenellations(m, x, 3.0f, 0.5f, 9.0f, -1.25f, kBasalt);
    }
    Add(m, Block(4.6f, 2.4f, 5.2f, 7.6f, 0, 0, kBasalt));
    Add(m, Box({3.0f, 0.8f, 0.1f}, {0, 6.4f, 1.25f}, kGlowRune));
    return m;
}

ModelMesh Bridge(float length, float halfWidth, Cell deck, Cell posts) {
    ModelMesh m = Box({2 * halfWidth, 0.3f, length}, {0, 0.15f, 0}, deck);
    const int spans = std::max(2, static_cast<int>(length / 3.0f));
    for (int i = 0; i <= spans; ++i) {
        const float z = -length / 2 + length * static_cast<float>(i) / static_cast<float>(spans);
        for (const float side : {-1.0f, 1.0f}) {
            Add(m, Post(0.1f, 0.3f, 1.3f, side * (halfWidth - 0.1f), z, posts));
            if (i > 0 && i < spans) Add(m, Post(0.2f, -4.0f, 0.0f, side * (halfWidth - 0.4f), z, posts));
        }
    }
    for (const float side : {-1.0f, 1.0f})
        Add(m, Box({0.12f, 0.12f, length}, {side * (halfWidth - 0.1f), 1.2f, 0}, posts));
    return m;
}

ModelMesh Stone(int shape, float size, int seed) {
    // A lumpy ball, pressed into the shape's proportions; about a fifth lies below the ground.
    const Vector3 proportions[] = {{1.0f, 0.75f, 0.9f}, {1.3f, 1.0f, 1.1f}, {1.2f, 0.35f, 0.9f}, {0.45f, 1.6f, 0.4f}};
    const Vector3 p = proportions[shape % 4];
    ModelMesh m = MakeSphere(size / 2, 10, 7);
    for (ModelVertex& v : m.vertices) {
        const int a = static_cast<int>(std::lround(std::atan2(v.position.z, v.position.x) * 10.0f));
        const int b = static_cast<int>(std::lround(v.position.y / size * 20.0f));
        const float bump = 1.0f + 0.18f * Noise(seed, a, b);
        v.position = {v.position.x * p.x * bump, v.position.y * p.y * bump, v.position.z * p.z * bump};
    }
    m.SmoothNormals().Translate({0, size * p.y * 0.3f, 0});
    return m;
}

ModelMesh Trunk(int shape) {
    // 0 birch, 1 pine, 2 fungus stalk with its cap, 3 dead tree with bare branches.
    const float heights[] = {6.5f, 8.0f, 3.6f, 5.5f}, radii[] = {0.2f, 0.3f, 0.35f, 0.26f};
    const float h = heights[shape % 4], r = radii[shape % 4];
    const ProfilePoint profile[] = {{0.0f, -0.5f}, {r * 1.4f, -0.5f}, {r * 1.4f, -0.5f}, {r * 1.2f, 0.4f},
                                    {r * 0.6f, h}, {r * 0.6f, h},     {0.0f, h}};
    ModelMesh m = MakeLathe(profile, 7);
    if (shape == 2) {
        const ProfilePoint cap[] = {
            {0.3f, h - 0.4f}, {2.2f, h - 0.1f}, {2.2f, h - 0.1f}, {1.8f, h + 0.6f}, {0.0f, h + 1.0f}};
        ModelMesh top = MakeLathe(cap, 12);
        m.Append(top);
    }
    if (shape == 3)
        for (int i = 0; i < 4; ++i) {
            const float a = static_cast<float>(i) * 1.7f, y = h * (0.45f + 0.12f * static_cast<float>(i));
            m.Append(MakeLimb({0, y, 0}, {1.6f * std::cos(a), y + 1.2f, 1.6f * std::sin(a)}, r * 0.35f, 5));
        }
    return m;
}

ModelMesh Crown(int shape) {
    ModelMesh m;
    if (shape == 1) { // pine: three stacked cones
        for (int i = 0; i < 3; ++i) {
            ModelMesh cone = MakeCone(2.4f - 0.6f * static_cast<float>(i), 2.6f, 8);
            cone.Translate({0, 3.0f + 1.7f * static_cast<float>(i), 0});
            m.Append(cone);
        }
    } else { // birch: a loose ball
        m = MakeSphere(2.3f, 8, 6);
        m.Scale({1.0f, 1.25f, 1.0f}).Translate({0, 5.6f, 0});
    }
    return m;
}

ModelMesh TeleportCircle(Cell pad, Cell stones) {
    const ProfilePoint disc[] = {{0.0f, -0.6f}, {2.3f, -0.6f}, {2.3f, -0.6f}, {2.3f, 0.2f}, {2.3f, 0.2f}, {0.0f, 0.2f}};
    ModelMesh m = MakeLathe(disc, 16);
    m.MapToAtlas(CellRect(pad));
    for (int i = 0; i < 6; ++i) {
        const float a = kPi / 3 * static_cast<float>(i);
        ModelMesh stone = MakeBox({0.6f, 2.4f + 0.3f * static_cast<float>(i % 2), 0.45f});
        stone.Transform(MatrixRotationY(-a))
            .Translate({2.9f * std::cos(a), 0.6f, 2.9f * std::sin(a)})
            .MapToAtlas(CellRect(stones));
        Add(m, stone);
    }
    Add(m, Box({1.4f, 0.04f, 1.4f}, {0, 0.22f, 0}, kGlowRune));
    return m;
}

ModelMesh RestorerPad(Cell pad, Cell stones) {
    const ProfilePoint disc[] = {{0.0f, -0.6f}, {1.5f, -0.6f}, {1.5f, -0.6f},
                                 {1.5f, 0.15f}, {1.5f, 0.15f}, {0.0f, 0.15f}};
    ModelMesh m = MakeLathe(disc, 14);
    m.MapToAtlas(CellRect(pad));
    for (int i = 0; i < 4; ++i) {
        const float a = kPi / 2 * static_cast<float>(i) + kPi / 4;
        Add(m, Post(0.22f, -0.5f, 1.3f, 1.85f * std::cos(a), 1.85f * std::sin(a), stones));
        ModelMesh bowl = MakeCone(0.3f, 0.25f, 6);
        bowl.Transform(MatrixRotationX(kPi)).Translate({1.85f * std::cos(a), 1.55f, 1.85f * std::sin(a)});
        bowl.MapToAtlas(CellRect(kIron));
        Add(m, bowl);
    }
    return m;
}

ModelMesh FootprintSolid(std::span<const FootprintPart> parts, float height) {
    ModelMesh m;
    for (const FootprintPart& p : parts) {
        if (p.halfZ > 0.0f) {
            m.Append(MakeBox({2 * p.halfX, height + 1.0f, 2 * p.halfZ}).Translate({p.x, (height - 1.0f) / 2, p.z}));
        } else {
            m.Append(MakeCylinder(p.halfX, height + 1.0f, 8, true).Translate({p.x, -1.0f, p.z}));
        }
    }
    return m;
}

} // namespace object_meshes
