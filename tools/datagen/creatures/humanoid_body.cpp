/*
 * Assembles a humanoid mesh from simple solids placed at the joints of a skeleton.
 * BuildHumanoidBody runs a one-use builder whose steps add torso, head, arms, legs, clothes and
 * props to one shared mesh, reading only the skeleton and the look. Each solid is mapped to a
 * rectangle of the creature atlas and bound rigidly to a single bone, so it is the overlap between
 * solids that hides the joints when bones turn. Sizes are fractions of the look's height while
 * joints come from the skeleton, so both must describe the same height.
 */
#include "creatures/humanoid_body.h"

#include "mesh/primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
constexpr int kSegments = 8;

Vector3 Joint(const Skeleton& s, const std::string& bone) {
    return s.Bones()[static_cast<size_t>(s.Require(bone))].head;
}

// Holds references to the skeleton and the look, so both must outlive it. The mesh grows with each
// Add and is given away by Build.
class BodyBuilder {
public:
    BodyBuilder(const Skeleton& s, const HumanoidLook& look) : s_(s), look_(look), h_(look.height) {}

    void Add(ModelMesh part, const std::string& bone, CreatureCell cell) { Add(std::move(part), bone, CellRect(cell)); }
    // The whole part goes to one bone and one rectangle. A prop made of several materials cannot
    // pass through here, which is why the prop methods map their pieces themselves.
    void Add(ModelMesh part, const std::string& bone, const AtlasRect& rect) {
        mesh_.Append(part.MapToAtlas(rect).SetBone(s_.Require(bone)));
    }
    // The offset moves only the far end, so a limb can run into the next part or stop short of a
    // joint.
    void Limb(const std::string& from, const std::string& to, float radius, const std::string& bone, CreatureCell cell,
              const Vector3& toOffset = {}) {
        Add(MakeLimb(Joint(s_, from), Joint(s_, to) + toOffset, radius, kSegments), bone, cell);
    }

    ModelMesh Build();

private:
    void Torso();
    void Head();
    void Arms();
    void Legs();
    void Clothes();
    void Props();
    void RightProp();
    void LeftProp();

    const Skeleton& s_;
    const HumanoidLook& look_;
    float h_;
    ModelMesh mesh_;
};

void BodyBuilder::Torso() {
    const float w = look_.shoulders, b = look_.belly;
    const CreatureCell cloth = look_.bony ? CELL_BONE : CELL_TUNIC;
    if (look_.bony) {
        // Spine, ribs and pelvis of a skeleton.
        Limb("pelvis", "neck", 0.018f * h_, "spine", CELL_BONE);
        for (int r = 0; r < 4; ++r) {
            const float y = (0.72f + 0.03f * static_cast<float>(r)) * h_;
            // The second ring is the widest. With a height of 1.8 and shoulders of 1 the radii are
            // 0.121, 0.135, 0.121 and 0.106, which tapers the cage both ways.
            const float rr = (0.075f - 0.008f * static_cast<float>(std::abs(r - 1))) * h_ * w;
            ModelMesh rib = MakeCylinder(rr, 0.012f * h_, kSegments, false).Scale({1.0f, 1.0f, 0.7f});
            rib.Translate({0, y, 0});
            Add(std::move(rib), "chest", CELL_BONE);
        }
        Add(MakeSphere(0.07f * h_, kSegments, 4).Scale({1.3f, 0.6f, 0.8f}).Translate({0, 0.53f * h_, 0}), "pelvis",
            CELL_BONE);
        // A skeleton has no flesh, so the hips, belly and chest below are left out.
        return;
    }
    // Hips cover 0.46 to 0.63 of the height, the belly 0.57 to 0.72 and the chest 0.69 to 0.85.
    // Each pair overlaps, so no gap opens when the spine bends. Radius 0 at both ends closes each
    // solid.
    const ProfilePoint hips[] = {{0.0f, 0.46f * h_},
                                 {0.085f * h_ * b, 0.47f * h_},
                                 {0.1f * h_ * b, 0.52f * h_},
                                 {0.095f * h_ * b, 0.58f * h_},
                                 {0.085f * h_ * b, 0.62f * h_},
                                 {0.0f, 0.63f * h_}};
    Add(MakeLathe(hips, kSegments + 2).Scale({1.0f, 1.0f, 0.75f}), "pelvis", CELL_TROUSERS);
    // The upper radius averages belly and shoulders, so a fat body with narrow shoulders, or the
    // reverse, still runs smoothly into the chest.
    const ProfilePoint belly[] = {{0.0f, 0.57f * h_},
                                  {0.088f * h_ * b, 0.58f * h_},
                                  {0.1f * h_ * b, 0.64f * h_},
                                  {0.095f * h_ * (0.5f * b + 0.5f * w), 0.71f * h_},
                                  {0.0f, 0.72f * h_}};
    ModelMesh lower = MakeLathe(belly, kSegments + 2).Scale({1.0f, 1.0f, 0.78f});
    // The belt band of the tunic cell lies at the bottom of the belly.
    Add(std::move(lower), "spine", cloth);
    const ProfilePoint chest[] = {
        {0.0f, 0.69f * h_},           {0.095f * h_ * w, 0.7f * h_}, {0.115f * h_ * w, 0.76f * h_},
        {0.11f * h_ * w, 0.81f * h_}, {0.05f * h_, 0.845f * h_},    {0.0f, 0.85f * h_}};
    Add(MakeLathe(chest, kSegments + 2).Scale({1.0f, 1.0f, 0.72f}), "chest", cloth);
}

void BodyBuilder::Head() {
    const float r = 0.062f * h_ * look_.head;
    // The centre lies 0.95 r above the joint and the sphere is stretched to 1.08 r, so the head
    // dips 0.13 r below the joint and covers the top of the neck.
    const Vector3 centre = Joint(s_, "head") + Vector3{0, r * 0.95f, 0.005f * h_};
    // The neck ends 0.02 of the height above the head joint, inside the head, so no seam shows
    // when the head turns.
    Limb("neck", "head", (look_.bony ? 0.018f : 0.034f) * h_, "neck", look_.bony ? CELL_BONE : CELL_SKIN,
         {0, 0.02f * h_, 0});
    const CreatureCell face = CELL_FACE;
    // The face is painted for a part with its front at u = 0.25, so the sphere must not be turned
    // around y here.
    Add(MakeSphere(r, kSegments + 4, 8).Scale({0.88f, 1.08f, 0.95f}).Translate(centre), "head", face);
    if (!look_.bony) {
        // Nose and chin.
        Add(MakeCone(0.14f * r, 0.35f * r, 5)
                .Transform(MatrixRotationX(kHalfPi))
                .Translate(centre + Vector3{0, -0.1f * r, 0.85f * r}),
            "head", CELL_SKIN);
    } else {
        Add(MakeBox({1.1f * r, 0.3f * r, 0.8f * r}).Translate(centre + Vector3{0, -0.85f * r, 0.25f * r}), "head",
            CELL_BONE);
    }
    // The side sign both mirrors the position and reverses the tilt, so one cone serves for both
    // ears.
    if (look_.pointedEars)
        for (const float side : {-1.0f, 1.0f})
            Add(MakeCone(0.18f * r, 0.9f * r, 4)
                    .Transform(MatrixRotationZ(-side * 1.2f))
                    .Translate(centre + Vector3{side * 0.8f * r, 0.05f * r, -0.05f * r}),
                "head", CELL_SKIN);
    // Hair over the scalp: a cap a little bigger than the head.
    if (look_.hair != Hair::None && look_.headgear != Headgear::Hood && look_.headgear != Headgear::Helmet) {
        const ProfilePoint cap[] = {
            {0.92f * r, -0.05f * r}, {0.96f * r, 0.35f * r}, {0.7f * r, 0.85f * r}, {0.0f, 1.05f * r}};
        Add(MakeLathe(cap, kSegments + 4).Scale({0.92f, 1.1f, 0.98f}).Translate(centre + Vector3{0, 0, -0.06f * r}),
            "head", CELL_HAIR);
        if (look_.hair == Hair::Long)
            Add(MakeBox({1.5f * r, 1.6f * r, 0.45f * r}).Translate(centre + Vector3{0, -0.7f * r, -0.7f * r}), "head",
                CELL_HAIR);
        if (look_.hair == Hair::Topknot)
            Add(MakeSphere(0.35f * r, 6, 4).Translate(centre + Vector3{0, 1.15f * r, -0.25f * r}), "head", CELL_HAIR);
    }
    if (look_.beard)
        Add(MakeCone(0.55f * r, 0.9f * r, kSegments)
                .Transform(MatrixRotationX(std::numbers::pi_v<float>))
                .Scale({1.0f, 1.0f, 0.6f})
                .Translate(centre + Vector3{0, -0.45f * r, 0.55f * r}),
            "head", CELL_HAIR);
    switch (look_.headgear) {
    case Headgear::Cap:
        Add(MakeSphere(1.05f * r, kSegments + 2, 4)
                .Scale({1.0f, 0.6f, 1.0f})
                .Translate(centre + Vector3{0, 0.45f * r, -0.03f * r}),
            "head", CELL_LEATHER);
        break;
    case Headgear::Helmet:
    case Headgear::Horned: {
        // The profile starts at the rim instead of at radius 0, so the helmet is open below and
        // leaves the lower face visible.
        const ProfilePoint helm[] = {
            {1.08f * r, 0.0f}, {1.08f * r, 0.0f}, {1.1f * r, 0.45f * r}, {0.75f * r, 0.95f * r}, {0.0f, 1.15f * r}};
        Add(MakeLathe(helm, kSegments + 4).Translate(centre + Vector3{0, 0.05f * r, 0}), "head", CELL_METAL);
        Add(MakeBox({0.12f * r, 0.7f * r, 0.12f * r}).Translate(centre + Vector3{0, -0.15f * r, 1.02f * r}), "head",
            CELL_METAL);
        if (look_.headgear == Headgear::Horned)
            for (const float side : {-1.0f, 1.0f})
                Add(MakeCone(0.22f * r, 1.3f * r, 6)
                        .Transform(MatrixRotationZ(-side * 0.9f))
                        .Translate(centre + Vector3{side * 0.9f * r, 0.55f * r, 0}),
                    "head", CELL_BONE);
        break;
    }
    case Headgear::Crown:
        for (int i = 0; i < 7; ++i) {
            // Dividing by the number of points keeps the last one a seventh of a turn short of the
            // first, so none coincide.
            const float a = static_cast<float>(i) / 7.0f * 2.0f * std::numbers::pi_v<float>;
            Add(MakeCone(0.16f * r, 0.75f * r, 4)
                    .Translate(centre + Vector3{0.85f * r * std::cos(a), 0.7f * r, 0.85f * r * std::sin(a)}),
                "head", CELL_GLOW);
        }
        // The band's radius of 0.95 r is greater than the 0.85 r circle of the points, so it hides
        // their feet.
        Add(MakeCylinder(0.95f * r, 0.25f * r, kSegments + 4, false).Translate(centre + Vector3{0, 0.55f * r, 0}),
            "head", CELL_TRIM);
        break;
    case Headgear::Hood: {
        const ProfilePoint hood[] = {{1.12f * r, -0.9f * r},
                                     {1.2f * r, -0.1f * r},
                                     {1.1f * r, 0.55f * r},
                                     {0.6f * r, 1.05f * r},
                                     {0.0f, 1.2f * r}};
        ModelMesh shape = MakeLathe(hood, kSegments + 4).Translate(centre + Vector3{0, 0, -0.12f * r});
        Add(std::move(shape), "head", CELL_CLOAK);
        break;
    }
    case Headgear::None:
        break;
    }
    // Horns rise above a crown or a helmet.
    const float horn = look_.headgear == Headgear::None ? 1.0f : 1.8f;
    if (look_.horns)
        for (const float side : {-1.0f, 1.0f})
            Add(MakeCone(0.2f * r * horn, 1.1f * r * horn, 6)
                    .Transform(MatrixRotationX(-0.5f) * MatrixRotationZ(-side * 0.5f))
                    .Translate(centre + Vector3{side * 0.55f * r, 0.75f * r, -0.1f * r}),
                "head", CELL_BONE);
}

void BodyBuilder::Arms() {
    const float l = look_.limbs;
    const float upper = (look_.bony ? 0.016f : 0.04f) * h_ * l, fore = (look_.bony ? 0.014f : 0.033f) * h_ * l;
    // The suffixes complete the skeleton's bone names and must match them exactly. Left is the
    // negative x side.
    for (const std::string side : {".L", ".R"}) {
        const CreatureCell sleeve = look_.bony ? CELL_BONE : (look_.armour ? CELL_METAL : CELL_SLEEVE);
        Limb("upperarm" + side, "forearm" + side, upper, "upperarm" + side, sleeve);
        // Forearms share the hands' part of the skin cell, so gloves reach up to the elbow.
        Add(MakeLimb(Joint(s_, "forearm" + side), Joint(s_, "hand" + side), fore, kSegments), "forearm" + side,
            look_.bony ? CellRect(CELL_BONE) : HandRect());
        // The hand hangs 0.035 of the height below its joint. GripPoint uses the same offset, so
        // props sit in the middle of the hand; change both together.
        const float handR = (look_.bony ? 0.022f : 0.034f) * h_ * l;
        // A burning hand takes the glow cell instead of skin; the matching prop method adds the
        // flame itself.
        const bool flame = (side == ".R" && look_.right == RightHand::FlameHand) ||
                           (side == ".L" && look_.left == LeftHand::FlameHand);
        Add(MakeSphere(handR, 7, 4)
                .Scale({0.8f, 1.2f, 1.0f})
                .Translate(Joint(s_, "hand" + side) - Vector3{0, 0.035f * h_, 0}),
            "hand" + side, flame ? CellRect(CELL_GLOW) : (look_.bony ? CellRect(CELL_BONE) : HandRect()));
        if (look_.armour) {
            const float sx = side == ".L" ? -1.0f : 1.0f;
            // Bound to the chest and not to the upper arm, so the shoulder plates stay in place
            // while the arm swings.
            Add(MakeSphere(0.062f * h_ * look_.shoulders, kSegments, 4)
                    .Scale({1.1f, 0.7f, 1.0f})
                    .Translate(Joint(s_, "upperarm" + side) + Vector3{sx * 0.01f * h_, 0.015f * h_, 0}),
                "chest", CELL_METAL);
        }
    }
}

void BodyBuilder::Legs() {
    const float l = look_.limbs;
    for (const std::string side : {".L", ".R"}) {
        Limb("thigh" + side, "shin" + side, (look_.bony ? 0.018f : 0.05f) * h_ * l, "thigh" + side,
             look_.bony ? CELL_BONE : CELL_TROUSERS);
        // A thick shin ends higher, so its rounded end stays above the ground.
        const float shin = (look_.bony ? 0.015f : 0.04f) * h_ * l;
        // The offset lifts the end just enough for its radius. If the foot joint is 0.07 high and
        // the shin 0.108 thick, the end moves up 0.038 to 0.108 and the rounded tip just touches
        // the ground. Thinner shins get 0.
        Limb("shin" + side, "foot" + side, shin, "shin" + side, look_.bony ? CELL_BONE : CELL_LEATHER,
             {0, std::max(0.0f, shin - Joint(s_, "foot" + side).y), 0});
        // Limb thickness widens the foot but leaves its height and length alone, so thick-legged
        // creatures still stand level.
        Add(MakeBox({0.07f * h_ * l, 0.05f * h_, 0.15f * h_})
                .Translate(Joint(s_, "foot" + side) + Vector3{0, -0.025f * h_, 0.035f * h_}),
            "foot" + side, look_.bony ? CELL_BONE : CELL_LEATHER);
    }
}

void BodyBuilder::Clothes() {
    if (look_.robe) {
        const float b = look_.belly;
        // Bottom to top, so the outside faces out.
        const ProfilePoint skirt[] = {{0.0f, 0.14f * h_},
                                      {0.16f * h_ * b, 0.14f * h_},
                                      {0.16f * h_ * b, 0.14f * h_},
                                      {0.13f * h_ * b, 0.4f * h_},
                                      {0.102f * h_ * b, 0.6f * h_}};
        Add(MakeLathe(skirt, kSegments + 4).Scale({1.0f, 1.0f, 0.85f}), "pelvis", CELL_CLOAK);
    }
    // The distance forward grows with the belly. At a belly of 1 the body reaches 0.1 * 0.78 =
    // 0.078 of the height and the apron hangs at 0.085, just in front.
    if (look_.apron)
        Add(MakeBox({0.17f * h_ * look_.belly, 0.36f * h_, 0.012f * h_})
                .Translate({0, 0.5f * h_, 0.085f * h_ * look_.belly}),
            "spine", CELL_LEATHER);
    if (look_.cloak) {
        // One stiff panel, from about 0.22 to 0.82 of the height, held behind the back by the
        // chest bone.
        ModelMesh cloak = MakeBox({0.3f * h_ * look_.shoulders, 0.6f * h_, 0.015f * h_});
        cloak.Transform(MatrixRotationX(-0.12f)).Translate({0, 0.52f * h_, -0.1f * h_});
        Add(std::move(cloak), "chest", CELL_CLOAK);
    }
    if (look_.tail)
        Add(MakeLimb({0, 0.5f * h_, -0.08f * h_}, {0, 0.15f * h_, -0.4f * h_}, 0.02f * h_, 6), "pelvis", CELL_SKIN);
    if (look_.wings)
        for (const float side : {-1.0f, 1.0f}) {
            const Vector2 outline[] = {
                {0, 0}, {0.45f * h_, 0.2f * h_}, {0.5f * h_, -0.05f * h_}, {0.25f * h_, -0.25f * h_}};
            ModelMesh wing = MakeExtrusion(outline, 0.01f * h_);
            // Both wings use one outline and differ only in the turn. The cosines are 0.88 and
            // -0.88 while both sines are -0.48, so the wings point to opposite sides with the same
            // sweep. A negative scale would mirror them too, but would flip the faces.
            wing.Transform(MatrixRotationY(side < 0 ? -std::numbers::pi_v<float> + 0.5f : -0.5f))
                .Translate({side * 0.05f * h_, 0.78f * h_, -0.09f * h_});
            Add(std::move(wing), "chest", CELL_LEATHER);
        }
}

void BodyBuilder::RightProp() {
    // The measurements below are metres for a body 1.8 tall, so k is 1 for that height at weapon
    // scale 1.
    const float k = look_.weaponScale * h_ / 1.8f;
    // Weapons are built with the grip at the origin and their length along +z; the last line of
    // the method moves them into the hand.
    const Vector3 grip = GripPoint(s_, true);
    ModelMesh prop;
    // The shaft begins 0.12 k behind the grip, so a little of it shows behind the fist.
    auto shaft = [&](float length, float radius, CreatureCell cell) {
        ModelMesh m =
            MakeCylinder(radius * k, length * k, 6).Transform(MatrixRotationX(kHalfPi)).Translate({0, 0, -0.12f * k});
        prop.Append(m.MapToAtlas(CellRect(cell)));
    };
    auto part = [&](ModelMesh m, CreatureCell cell) { prop.Append(m.MapToAtlas(CellRect(cell))); };
    switch (look_.right) {
    case RightHand::Sword:
        // The blade runs from 0.075 k to 0.825 k and the guard ends at 0.075 k, so the two meet
        // without a gap.
        part(MakeBox({0.014f * k, 0.05f * k, 0.75f * k}).Translate({0, 0, 0.45f * k}), CELL_BLADE);
        part(MakeBox({0.03f * k, 0.16f * k, 0.03f * k}).Translate({0, 0, 0.06f * k}), CELL_TRIM);
        shaft(0.18f, 0.018f, CELL_LEATHER);
        break;
    case RightHand::Dagger:
        part(MakeBox({0.012f * k, 0.035f * k, 0.3f * k}).Translate({0, 0, 0.2f * k}), CELL_BLADE);
        shaft(0.14f, 0.016f, CELL_LEATHER);
        break;
    case RightHand::Axe:
        shaft(0.85f, 0.02f, CELL_WOOD);
        part(MakeExtrusion(std::vector<Vector2>{{0, -0.02f * k},
                                                {0.2f * k, -0.12f * k},
                                                {0.24f * k, 0.05f * k},
                                                {0.22f * k, 0.16f * k},
                                                {0, 0.05f * k}},
                           0.02f * k)
                 .Transform(MatrixRotationY(-kHalfPi) * MatrixRotationX(kHalfPi))
                 .Translate({0, 0.0f, 0.62f * k}),
             CELL_METAL);
        break;
    case RightHand::Mace:
        shaft(0.6f, 0.02f, CELL_WOOD);
        part(MakeSphere(0.075f * k, 8, 5).Translate({0, 0, 0.5f * k}), CELL_METAL);
        for (int i = 0; i < 4; ++i) {
            const float a = static_cast<float>(i) * kHalfPi;
            part(MakeCone(0.02f * k, 0.06f * k, 4)
                     .Transform(MatrixRotationZ(a + kHalfPi))
                     .Translate({0.07f * k * std::cos(a), 0.07f * k * std::sin(a), 0.5f * k}),
                 CELL_METAL);
        }
        break;
    case RightHand::Club: {
        const ProfilePoint club[] = {
            {0.02f * k, 0}, {0.03f * k, 0.3f * k}, {0.06f * k, 0.55f * k}, {0.05f * k, 0.65f * k}, {0, 0.68f * k}};
        // Shifted back by 0.1 k, the club reaches from there to 0.58 k in front, thickest near the
        // far end.
        part(MakeLathe(club, 7).Transform(MatrixRotationX(kHalfPi)).Translate({0, 0, -0.1f * k}), CELL_WOOD);
        break;
    }
    case RightHand::Hammer:
        shaft(0.9f, 0.025f, CELL_WOOD);
        part(MakeBox({0.28f * k, 0.16f * k, 0.16f * k}).Translate({0, 0, 0.72f * k}), CELL_METAL);
        break;
    case RightHand::Pick:
        shaft(0.75f, 0.02f, CELL_WOOD);
        part(MakeBox({0.02f * k, 0.4f * k, 0.04f * k}).Translate({0, 0, 0.6f * k}), CELL_METAL);
        break;
    case RightHand::Spear:
        // The shaft ends at 1.58 k and the point starts at 1.55 k; the small overlap keeps them
        // joined at any scale.
        shaft(1.7f, 0.018f, CELL_WOOD);
        part(MakeCone(0.04f * k, 0.22f * k, 5).Transform(MatrixRotationX(kHalfPi)).Translate({0, 0, 1.55f * k}),
             CELL_BLADE);
        break;
    case RightHand::Staff:
        shaft(1.5f, 0.022f, CELL_WOOD);
        // The ball is centred 0.03 k before the end of the shaft and its radius of 0.06 k covers
        // that end.
        part(MakeSphere(0.06f * k, 8, 5).Translate({0, 0, 1.35f * k}), CELL_GLOW);
        break;
    case RightHand::FlameHand:
        // Not turned like the weapons, so the flame stands upright on the hand.
        part(MakeCone(0.05f * k, 0.16f * k, 6).Translate({0, 0.0f, 0}), CELL_GLOW);
        break;
    case RightHand::None:
        // Returns before the append, so an empty hand adds nothing to the mesh.
        return;
    }
    // The bone is set once for the whole prop, after its pieces have their own atlas cells.
    mesh_.Append(prop.Translate(grip).SetBone(s_.Require("hand.R")));
}

void BodyBuilder::LeftProp() {
    // Weapon scale is left out here; only the radius of the shield applies it, so bows, lanterns
    // and pouches follow the body's height alone.
    const float k = h_ / 1.8f;
    const Vector3 grip = GripPoint(s_, false);
    ModelMesh prop;
    switch (look_.left) {
    case LeftHand::Shield: {
        ModelMesh disc = MakeCylinder(0.28f * k * look_.weaponScale, 0.03f * k, 12).MapToAtlas(CellRect(CELL_WOOD));
        // The quarter turn lays the disc's axis along x, so the shield faces outwards on the left
        // side. The boss sits a little further out, at -0.09 k, to stand proud of the disc.
        disc.Transform(MatrixRotationZ(kHalfPi)).Translate({-0.05f * k, 0.05f * k, 0.04f * k});
        prop.Append(disc);
        prop.Append(
            MakeSphere(0.06f * k, 6, 4).Translate({-0.09f * k, 0.05f * k, 0.04f * k}).MapToAtlas(CellRect(CELL_METAL)));
        break;
    }
    case LeftHand::Bow: {
        // A bow held upright: two limbs bent forwards, and the string.
        for (const float side : {-1.0f, 1.0f})
            prop.Append(
                MakeLimb({0, 0, 0}, {0, side * 0.55f * k, -0.12f * k}, 0.015f * k, 5).MapToAtlas(CellRect(CELL_WOOD)));
        // The string's ends repeat the tips of the two limbs above, so a change to the bow's shape
        // has to be made in both places.
        prop.Append(MakeLimb({0, -0.55f * k, -0.12f * k}, {0, 0.55f * k, -0.12f * k}, 0.004f * k, 3)
                        .MapToAtlas(CellRect(CELL_TRIM)));
        break;
    }
    case LeftHand::Lantern:
        // The pieces hang in a chain below the hand: the wire down to 0.12 k, the lid around that
        // depth, and the glowing box from 0.13 k to 0.25 k.
        prop.Append(MakeLimb({0, 0, 0}, {0, -0.12f * k, 0}, 0.006f * k, 3).MapToAtlas(CellRect(CELL_METAL)));
        prop.Append(
            MakeBox({0.09f * k, 0.12f * k, 0.09f * k}).Translate({0, -0.19f * k, 0}).MapToAtlas(CellRect(CELL_GLOW)));
        prop.Append(
            MakeBox({0.11f * k, 0.02f * k, 0.11f * k}).Translate({0, -0.12f * k, 0}).MapToAtlas(CellRect(CELL_METAL)));
        break;
    case LeftHand::FlameHand:
        prop.Append(MakeCone(0.05f * k, 0.16f * k, 6).MapToAtlas(CellRect(CELL_GLOW)));
        break;
    case LeftHand::Pouch:
        // The centre lies below the grip by the unstretched radius, so the pouch hangs from the
        // hand instead of surrounding it.
        prop.Append(MakeSphere(0.06f * k, 6, 4)
                        .Scale({1.0f, 1.2f, 0.8f})
                        .Translate({0, -0.06f * k, 0})
                        .MapToAtlas(CellRect(CELL_LEATHER)));
        break;
    case LeftHand::None:
        return;
    }
    mesh_.Append(prop.Translate(grip).SetBone(s_.Require("hand.L")));
}

void BodyBuilder::Props() {
    RightProp();
    LeftProp();
}

// Call it once per builder, because the mesh is moved out at the end. The steps do not depend on
// one another; their order only sets the order of the parts in the mesh.
ModelMesh BodyBuilder::Build() {
    Torso();
    Head();
    Arms();
    Legs();
    Clothes();
    Props();
    return std::move(mesh_);
}

} // namespace

// Recovers the height from the skeleton alone, taking the pelvis to be at 0.53 of it: a pelvis at
// 0.954 gives 1.8, and the grip is then 0.063 below the hand joint. If the skeleton's proportions
// change, this number must change too, or props drift out of the hands.
Vector3 GripPoint(const Skeleton& s, bool right) {
    const float h = s.Bones()[static_cast<size_t>(s.Require("pelvis"))].head.y / 0.53f;
    return Joint(s, right ? "hand.R" : "hand.L") - Vector3{0, 0.035f * h, 0};
}

// The builder lives only for this expression, so its references to the arguments stay valid, and
// each call starts with an empty mesh.
ModelMesh BuildHumanoidBody(const Skeleton& s, const HumanoidLook& look) {
    return BodyBuilder(s, look).Build();
}
