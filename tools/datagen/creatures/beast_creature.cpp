/*
 * Builds a wolf, spider, drake or chicken from a BeastLook and writes it as a creature.
 * WriteBeastCreature makes the skeleton first, since the mesh and the poses both find their bones
 * in it by name. BeastBuilder then joins simple shapes, each bound to one bone, and the pose
 * functions bend those bones, starting from Stand. The standing model is baked once to find its
 * lowest point; mesh, joints and mouth are shifted by that height before the animations are baked.
 * Sizes are mostly fractions of the look's length and height, so the proportions follow it.
 */
#include "creatures/beast_creature.h"

#include "formats/mesh_file.h"
#include "mesh/primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi / 2.0f;
constexpr int kSegments = 8;

// Bone heads are positions in the model, not offsets from the parent, so a part can be translated
// straight to one.
Vector3 Joint(const Skeleton& s, const std::string& bone) {
    return s.Bones()[static_cast<size_t>(s.Require(bone))].head;
}

// Skeleton, mesh and poses all take the number of leg pairs from here, so they agree on which leg
// bones there are. A kind not named here gets two pairs.
int LegPairs(BeastKind kind) {
    return kind == BeastKind::Spider ? 4 : kind == BeastKind::Chicken ? 1 : 2;
}

// Must give the names the skeleton uses: pair 0, left, upper is "leg0.upper.L".
std::string Leg(int pair, bool left, bool upper) {
    return "leg" + std::to_string(pair) + (upper ? ".upper" : ".lower") + (left ? ".L" : ".R");
}

Skeleton BeastSkeleton(const BeastLook& look) {
    Skeleton s = MakeQuadrupedSkeleton(look.length, look.height, LegPairs(look.kind));
    if (look.kind == BeastKind::Drake || look.kind == BeastKind::Chicken) {
        const float half = look.length / 2.0f;
        // Left is negative x. With length 2, height 1 and bulk 1 the wing joints lie at x -0.25
        // and 0.25, y 1.1, z 0.25.
        for (const float side : {-1.0f, 1.0f})
            s.AddBone(side < 0 ? "wing.L" : "wing.R", s.Require("chest"),
                      {side * 0.25f * look.height * look.bulk, 1.1f * look.height, 0.25f * half});
    }
    // The jaw is a bone apart from the head so that Lunge can open the mouth. Later code asks the
    // skeleton whether jaw and wings exist instead of testing the kind again.
    if (look.kind == BeastKind::Drake || look.kind == BeastKind::Wolf)
        s.AddBone("jaw", s.Require("head"), Joint(s, "head") + Vector3{0, -0.05f * look.height, 0.05f * look.length});
    return s;
}

// The mouth in the rest pose: where bites land and fire leaves.
Vector3 MouthPoint(const Skeleton& s, const BeastLook& look) {
    // For the wolf this is level, front to back, with the nose, which also sits 0.32 lengths ahead
    // of the head joint.
    return Joint(s, "head") + Vector3{0, -0.02f * look.height, 0.32f * look.length};
}

class BeastBuilder {
public:
    BeastBuilder(const Skeleton& s, const BeastLook& look) : s_(s), look_(look), h_(look.height), l_(look.length) {}
    ModelMesh Build();

private:
    // A whole part goes to a single bone, so parts stay rigid and the model bends only where parts
    // on different bones meet. The part is taken by value because mapping and binding change it.
    void Add(ModelMesh part, const std::string& bone, CreatureCell cell) {
        mesh_.Append(part.MapToAtlas(CellRect(cell)).SetBone(s_.Require(bone)));
    }
    void Legs(float radius, CreatureCell cell);
    void Eyes(const Vector3& at, float spread, float size, int pairs);
    void Wolf();
    void Spider();
    void Drake();
    void Chicken();

    // Held by reference: the skeleton and the look must outlive the builder.
    const Skeleton& s_;
    const BeastLook& look_;
    float h_, l_;
    ModelMesh mesh_;
};

void BeastBuilder::Legs(float radius, CreatureCell cell) {
    for (int pair = 0; pair < LegPairs(look_.kind); ++pair)
        for (const bool left : {true, false}) {
            // The upper bone's joint is the hip and the lower bone's is the knee. There is no foot
            // bone, so the foot is worked out from the knee, just above y 0: with length 2 it lies
            // 0.04 ahead of the knee for pair 0 and 0.04 behind it for the others. Shin and foot
            // both move with the lower bone.
            const Vector3 hip = Joint(s_, Leg(pair, left, true)), knee = Joint(s_, Leg(pair, left, false));
            const Vector3 foot{knee.x, 0.02f * h_, knee.z + (pair == 0 ? 0.02f : -0.02f) * l_};
            Add(MakeLimb(hip, knee, radius * 1.25f, 7), Leg(pair, left, true), cell);
            Add(MakeLimb(knee, foot, radius, 7), Leg(pair, left, false), cell);
            if (look_.kind != BeastKind::Spider)
                Add(MakeSphere(radius * 1.3f, 6, 3)
                        .Scale({1.0f, 0.6f, 1.4f})
                        .Translate(foot + Vector3{0, 0, 0.3f * radius}),
                    Leg(pair, left, false), look_.kind == BeastKind::Chicken ? CELL_TRIM : CELL_FUR);
        }
}

// `at` is the midpoint of the first pair. Later pairs are smaller, wider apart, higher and further
// back: the spider's second pair, with spread 0.03 and size 0.022 lengths, sits 0.048 to each
// side, 0.0132 up and 0.0176 back.
void BeastBuilder::Eyes(const Vector3& at, float spread, float size, int pairs) {
    for (int p = 0; p < pairs; ++p)
        for (const float side : {-1.0f, 1.0f})
            Add(MakeSphere(size * (p == 0 ? 1.0f : 0.7f), 6, 3)
                    .Translate(at + Vector3{side * spread * (1.0f + 0.6f * static_cast<float>(p)),
                                            0.6f * size * static_cast<float>(p), -0.8f * size * static_cast<float>(p)}),
                "head", look_.glowingEyes ? CELL_GLOW : CELL_HAIR);
}

void BeastBuilder::Wolf() {
    const float b = look_.bulk;
    const Vector3 body = Joint(s_, "body");
    // Trunk: deeper at the chest, lean at the loins.
    const ProfilePoint trunk[] = {{0.0f, -0.5f * l_},           {0.2f * h_ * b, -0.45f * l_},
                                  {0.27f * h_ * b, -0.2f * l_}, {0.34f * h_ * b, 0.15f * l_},
                                  {0.3f * h_ * b, 0.4f * l_},   {0.0f, 0.5f * l_}};
    // A profile point is a radius and a place along the axis; the quarter turn about x lays that
    // axis along z, head end forward. Turning and scaling come before the translation, because
    // afterwards they would act about the model's origin and move the part away from its joint.
    Add(MakeLathe(trunk, kSegments + 2).Transform(MatrixRotationX(kHalfPi)).Scale({0.85f, 1.0f, 1.0f}).Translate(body),
        "body", CELL_FUR);
    Add(MakeLimb(Joint(s_, "neck") - Vector3{0, 0.05f * h_, 0.05f * l_}, Joint(s_, "head"), 0.16f * h_ * b, kSegments),
        "neck", CELL_FUR);
    const Vector3 head = Joint(s_, "head");
    Add(MakeSphere(0.17f * h_ * b, kSegments + 2, 6).Scale({0.9f, 0.85f, 1.1f}).Translate(head), "head", CELL_FUR);
    // Snout and the lower jaw.
    Add(MakeCone(0.075f * h_ * b, 0.26f * l_, kSegments)
            .Transform(MatrixRotationX(kHalfPi))
            .Scale({1.0f, 0.75f, 1.0f})
            .Translate(head + Vector3{0, 0.0f, 0.06f * l_}),
        "head", CELL_FUR);
    // Bound to the jaw bone, so it drops when Lunge opens the mouth while the snout above stays
    // with the head.
    Add(MakeCone(0.05f * h_ * b, 0.22f * l_, 6)
            .Transform(MatrixRotationX(kHalfPi))
            .Scale({1.0f, 0.5f, 1.0f})
            .Translate(head + Vector3{0, -0.06f * h_, 0.06f * l_}),
        "jaw", CELL_SKIN);
    Add(MakeSphere(0.025f * h_, 5, 3).Translate(head + Vector3{0, 0.005f * h_, 0.32f * l_}), "head", CELL_HAIR); // nose
    // The ears: side flips both the offset and the tilt, which makes the two mirror images.
    for (const float side : {-1.0f, 1.0f})
        Add(MakeCone(0.045f * h_ * b, 0.14f * h_, 4)
                .Transform(MatrixRotationZ(-side * 0.3f))
                .Translate(head + Vector3{side * 0.07f * h_ * b, 0.08f * h_, -0.03f * l_}),
            "head", CELL_FUR);
    Eyes(head + Vector3{0, 0.05f * h_, 0.09f * l_}, 0.055f * h_ * b, 0.02f * h_, 1);
    Add(MakeLimb(Joint(s_, "tail"), Joint(s_, "tail") + Vector3{0, -0.25f * h_, -0.35f * l_}, 0.07f * h_ * b, 6),
        "tail", CELL_FUR);
    Legs(0.075f * h_ * b, CELL_FUR);
}

void BeastBuilder::Spider() {
    const float b = look_.bulk;
    const Vector3 body = Joint(s_, "body");
    // Bound to the tail bone, so the abdomen sways with the tail angles that Stand and Step set.
    Add(MakeSphere(0.3f * l_ * b, kSegments + 4, 7)
            .Scale({0.9f, 0.75f, 1.1f})
            .Translate(body + Vector3{0, 0.1f * h_, -0.45f * l_}),
        "tail", CELL_FUR); // abdomen
    Add(MakeSphere(0.2f * l_ * b, kSegments + 2, 6)
            .Scale({1.0f, 0.6f, 1.0f})
            .Translate(body + Vector3{0, 0, 0.05f * l_}),
        "body", CELL_FUR);
    // The head is drawn lower and further back than its joint, nearer the body, but it still turns
    // about the joint. Fangs and eyes are placed from this moved point to stay attached.
    const Vector3 head = Joint(s_, "head") - Vector3{0, 0.15f * h_, 0.12f * l_};
    Add(MakeSphere(0.12f * l_ * b, kSegments, 5).Translate(head), "head", CELL_FUR);
    // Cones point up as made; 0.85 pi, or 153 degrees, about x carries the tip past forward until
    // it points down and a little ahead.
    for (const float side : {-1.0f, 1.0f})
        Add(MakeCone(0.025f * l_, 0.12f * l_, 5)
                .Transform(MatrixRotationX(kPi * 0.85f))
                .Translate(head + Vector3{side * 0.04f * l_, -0.04f * l_, 0.08f * l_}),
            "head", CELL_BONE); // fangs
    Eyes(head + Vector3{0, 0.06f * l_, 0.09f * l_}, 0.03f * l_, 0.022f * l_, 2);
    Legs(0.03f * l_ * b, CELL_FUR);
}

void BeastBuilder::Drake() {
    const float b = look_.bulk;
    const Vector3 body = Joint(s_, "body");
    const ProfilePoint trunk[] = {{0.0f, -0.5f * l_},           {0.26f * h_ * b, -0.45f * l_},
                                  {0.38f * h_ * b, -0.1f * l_}, {0.4f * h_ * b, 0.2f * l_},
                                  {0.28f * h_ * b, 0.45f * l_}, {0.0f, 0.52f * l_}};
    Add(MakeLathe(trunk, kSegments + 4).Transform(MatrixRotationX(kHalfPi)).Scale({0.9f, 1.0f, 1.0f}).Translate(body),
        "body", CELL_SCALES);
    // Spikes along the back.
    for (int i = 0; i < 6; ++i)
        Add(MakeCone(0.05f * h_, 0.16f * h_, 4)
                .Translate(body + Vector3{0, 0.27f * h_ * b, (0.35f - 0.13f * static_cast<float>(i)) * l_}),
            "body", CELL_BONE);
    Add(MakeLimb(Joint(s_, "chest") + Vector3{0, 0.05f * h_, 0}, Joint(s_, "head"), 0.13f * h_ * b, kSegments), "neck",
        CELL_SCALES);
    const Vector3 head = Joint(s_, "head");
    Add(MakeSphere(0.15f * h_ * b, kSegments + 2, 6).Scale({0.9f, 0.8f, 1.2f}).Translate(head), "head", CELL_SCALES);
    Add(MakeBox({0.16f * h_ * b, 0.09f * h_, 0.3f * l_}).Translate(head + Vector3{0, 0.0f, 0.17f * l_}), "head",
        CELL_SCALES);
    Add(MakeBox({0.14f * h_ * b, 0.05f * h_, 0.27f * l_}).Translate(head + Vector3{0, -0.08f * h_, 0.16f * l_}), "jaw",
        CELL_GLOW);
    // The horns: -1.9 radians, about 109 degrees, lays an upright cone backwards and slightly
    // down.
    for (const float side : {-1.0f, 1.0f})
        Add(MakeCone(0.04f * h_, 0.3f * h_, 5)
                .Transform(MatrixRotationX(-1.9f) * MatrixRotationZ(-side * 0.3f))
                .Translate(head + Vector3{side * 0.08f * h_, 0.08f * h_, -0.05f * l_}),
            "head", CELL_BONE);
    Eyes(head + Vector3{0, 0.06f * h_, 0.12f * l_}, 0.075f * h_, 0.028f * h_, 1);
    // The tail tapers in two pieces.
    const Vector3 tail = Joint(s_, "tail");
    Add(MakeLimb(tail, tail + Vector3{0, -0.3f * h_, -0.5f * l_}, 0.11f * h_ * b, 7), "tail", CELL_SCALES);
    // Starts at the very point where the limb above ends; change both offsets together or the tail
    // comes apart. The quarter turn points the cone backwards and the further 0.45 radians tip it
    // down.
    Add(MakeCone(0.08f * h_ * b, 0.5f * l_, 6)
            .Transform(MatrixRotationX(-kHalfPi - 0.45f))
            .Translate(tail + Vector3{0, -0.3f * h_, -0.5f * l_}),
        "tail", CELL_SCALES);
    // Wings: a bone arm and a membrane, folded back a little.
    for (const bool left : {true, false}) {
        const std::string bone = left ? "wing.L" : "wing.R";
        const float side = left ? -1.0f : 1.0f;
        const Vector3 root = Joint(s_, bone);
        // The outline is drawn for the right wing: the first number runs outwards from the joint,
        // the second becomes forward once the shape is laid flat. Its tip at 0.7 and 0.18 lengths
        // is also the end of the arm below, so the two must change together.
        const Vector2 outline[] = {{0, 0.05f * l_},
                                   {0.7f * l_, 0.18f * l_},
                                   {0.62f * l_, -0.05f * l_},
                                   {0.35f * l_, -0.25f * l_},
                                   {0.02f * l_, -0.22f * l_}};
        ModelMesh membrane = MakeExtrusion(outline, 0.02f * h_);
        // Scaling x by -1 mirrors the same outline into the left wing, about the joint because the
        // translation comes last.
        membrane.Transform(MatrixRotationX(kHalfPi) * MatrixScaling(side, 1.0f, 1.0f)).Translate(root);
        Add(std::move(membrane), bone, CELL_LEATHER);
        Add(MakeLimb(root, root + Vector3{side * 0.7f * l_, 0, 0.18f * l_}, 0.04f * h_, 5), bone, CELL_BONE);
    }
    Legs(0.13f * h_ * b, CELL_SCALES);
}

void BeastBuilder::Chicken() {
    const Vector3 body = Joint(s_, "body");
    Add(MakeSphere(0.5f * l_, kSegments + 2, 6).Scale({0.8f, 0.85f, 1.0f}).Translate(body + Vector3{0, 0.15f * h_, 0}),
        "body", CELL_FUR);
    // Beak, comb, eyes and the end of the neck all hang on this raised point, not on the joint
    // itself, so moving it moves them together.
    const Vector3 head = Joint(s_, "head") + Vector3{0, 0.15f * h_, -0.1f * l_};
    Add(MakeLimb(body + Vector3{0, 0.2f * h_, 0.25f * l_}, head, 0.14f * l_, 6), "neck", CELL_FUR);
    Add(MakeSphere(0.2f * l_, kSegments, 5).Translate(head), "head", CELL_FUR);
    Add(MakeCone(0.07f * l_, 0.22f * l_, 5)
            .Transform(MatrixRotationX(kHalfPi))
            .Translate(head + Vector3{0, -0.02f * l_, 0.15f * l_}),
        "head", CELL_TRIM); // beak
    Add(MakeBox({0.03f * l_, 0.14f * l_, 0.2f * l_}).Translate(head + Vector3{0, 0.2f * l_, 0}), "head",
        CELL_GLOW); // comb
    Eyes(head + Vector3{0, 0.05f * l_, 0.08f * l_}, 0.13f * l_, 0.035f * l_, 1);
    // Tail feathers and wings.
    Add(MakeCone(0.22f * l_, 0.5f * l_, 5)
            .Transform(MatrixRotationX(-2.3f))
            .Translate(body + Vector3{0, 0.3f * h_, -0.35f * l_}),
        "tail", CELL_FUR);
    for (const bool left : {true, false}) {
        const float side = left ? -1.0f : 1.0f;
        // A sphere squeezed to a quarter of its width makes a folded wing, set a little outwards,
        // down and back from the joint to lie along the body.
        Add(MakeSphere(0.3f * l_, 7, 4)
                .Scale({0.25f, 0.6f, 1.0f})
                .Translate(Joint(s_, left ? "wing.L" : "wing.R") + Vector3{side * 0.1f * l_, -0.1f * h_, -0.1f * l_}),
            left ? "wing.L" : "wing.R", CELL_FUR);
    }
    Legs(0.03f * l_, CELL_TRIM);
}

// The mesh is moved out, so a builder serves for one call.
ModelMesh BeastBuilder::Build() {
    switch (look_.kind) {
    case BeastKind::Wolf:
        Wolf();
        break;
    case BeastKind::Spider:
        Spider();
        break;
    case BeastKind::Drake:
        Drake();
        break;
    case BeastKind::Chicken:
        Chicken();
        break;
    }
    return std::move(mesh_);
}

// ---- Poses ----

struct Gait {
    // Swing is the greatest hip angle and bend the greatest knee angle, both in radians; bounce is
    // the rise and fall of the body as a fraction of its height. Spiders ignore bend and use 0.35
    // of swing.
    float swing = 0.5f, bend = 0.5f, bounce = 0.03f;
};

// The legs' own stance: spiders splay theirs.
void Stance(Pose& p, const Skeleton& s, const BeastLook& look) {
    // Also used by WriteBeastCreature to measure where the feet stand, so a change to the splay
    // changes the height at which the whole model is set.
    for (int pair = 0; pair < LegPairs(look.kind); ++pair)
        for (const bool left : {true, false}) {
            const float side = left ? -1.0f : 1.0f;
            if (look.kind == BeastKind::Spider) {
                // Fans the four pairs out evenly: 0.55, 0.2, -0.15 and -0.5 radians, mirrored by
                // side. The lower leg then turns back by 0.95 against the upper leg's 1.15.
                const float spread = 0.55f - 0.35f * static_cast<float>(pair);
                SetAngles(p, s, Leg(pair, left, true), {0, side * spread, side * 1.15f});
                SetAngles(p, s, Leg(pair, left, false), {0, 0, -side * 0.95f});
            }
        }
}

// The base of the other poses, which call it with breath and look_around at 0 and then replace or
// build on its angles. look_around runs from -1 to 1 and is shared between neck, head and tail.
Pose Stand(const Skeleton& s, const BeastLook& look, float breath, float look_around) {
    Pose p = RestPose(s);
    Stance(p, s, look);
    SetAngles(p, s, "chest", {0.03f * breath, 0, 0});
    SetAngles(p, s, "neck", {-0.05f * breath, 0.25f * look_around, 0});
    SetAngles(p, s, "head", {0.05f * breath, 0.35f * look_around, 0});
    SetAngles(p, s, "tail", {0, 0.3f * look_around, 0});
    if (s.Find("wing.L") >= 0) {
        // The drake holds its wings half raised, so its outline reads from far away.
        const float raised = look.kind == BeastKind::Drake ? 0.45f : 0.0f;
        // The wings take opposite signs to stay mirrored: at breath 1 the drake's are at -0.35 and
        // 0.35.
        SetAngles(p, s, "wing.L", {0, 0, -raised + 0.1f * breath});
        SetAngles(p, s, "wing.R", {0, 0, raised - 0.1f * breath});
    }
    p.rootOffset = {0, -0.01f * breath * look.height, 0};
    return p;
}

// One stride runs over phase 0 to 1, and phase 1 gives the same pose as phase 0.
Pose Step(const Skeleton& s, const BeastLook& look, float phase, const Gait& g) {
    Pose p = Stand(s, look, 0.0f, 0.0f);
    const int pairs = LegPairs(look.kind);
    for (int pair = 0; pair < pairs; ++pair)
        for (const bool left : {true, false}) {
            // Diagonal legs move together; a bird's two legs alternate.
            const float offset = static_cast<float>((pair + (left ? 0 : 1)) % 2) * 0.5f;
            // At phase 0.25 the left leg of pair 0 and the right leg of pair 1 get 1, while their
            // partners, half a cycle away, get -1.
            const float a = std::sin(2.0f * kPi * (phase + offset));
            const std::string upper = Leg(pair, left, true), lower = Leg(pair, left, false);
            const Vector3 base = p.angles[static_cast<size_t>(s.Require(upper))];
            const Vector3 baseLower = p.angles[static_cast<size_t>(s.Require(lower))];
            // A spider's leg swings about y on top of its splay, which is why the base angles are
            // read first, and splays wider only while a is positive. The other kinds have no leg
            // angles in their stance to keep.
            if (look.kind == BeastKind::Spider) {
                SetAngles(p, s, upper,
                          {base.x, base.y - 0.35f * g.swing * a * (left ? -1.0f : 1.0f),
                           base.z + 0.15f * std::max(0.0f, a) * (left ? -1.0f : 1.0f)});
                SetAngles(p, s, lower, baseLower);
            } else {
                SetAngles(p, s, upper, {-g.swing * a, 0, 0});
                // The knee bends in one half of the cycle and is straight in the other. Pair 0
                // bends the opposite way to the pair behind it.
                SetAngles(p, s, lower, {g.bend * std::max(0.0f, a) * (pair == 0 ? -1.0f : 1.0f), 0, 0});
            }
        }
    SetAngles(p, s, "tail", {0.1f, 0.15f * std::sin(2.0f * kPi * phase), 0});
    SetAngles(p, s, "head", {0.05f * std::sin(4.0f * kPi * phase), 0, 0});
    if (s.Find("wing.L") >= 0) {
        const Vector3 left = p.angles[static_cast<size_t>(s.Require("wing.L"))];
        const Vector3 right = p.angles[static_cast<size_t>(s.Require("wing.R"))];
        SetAngles(p, s, "wing.L", left + Vector3{0, 0, 0.15f * std::sin(2.0f * kPi * phase)});
        SetAngles(p, s, "wing.R", right - Vector3{0, 0, 0.15f * std::sin(2.0f * kPi * phase)});
    }
    // The body bobs twice a stride, once for each set of legs: highest at phase 0 and 0.5, lowest
    // at 0.25 and 0.75.
    p.rootOffset = {0, g.bounce * look.height * std::cos(4.0f * kPi * phase), 0};
    return p;
}

// A lunge of the head: `reach` forwards, `rear` up and back first.
Pose Lunge(const Skeleton& s, const BeastLook& look, float rear, float reach, float jaw, float twist) {
    // Neither rear nor reach is limited to 1: the drake's wing beat passes a rear of 1.6. At 0 for
    // every amount, all but a spider's first legs are as in Stand.
    Pose p = Stand(s, look, 0.0f, 0.0f);
    SetAngles(p, s, "chest", {-0.2f * rear + 0.15f * reach, twist, 0});
    SetAngles(p, s, "neck", {-0.5f * rear + 0.45f * reach, twist, 0});
    SetAngles(p, s, "head", {-0.3f * rear + 0.2f * reach, 0, 0});
    if (s.Find("jaw") >= 0) SetAngles(p, s, "jaw", {0.5f * jaw, 0, 0});
    if (s.Find("wing.L") >= 0) {
        const Vector3 left = p.angles[static_cast<size_t>(s.Require("wing.L"))];
        const Vector3 right = p.angles[static_cast<size_t>(s.Require("wing.R"))];
        // Rearing raises the wings from where Stand put them: at rear 1.6 the drake's left wing
        // goes from -0.45 to -1.41.
        SetAngles(p, s, "wing.L", left - Vector3{0, 0, 0.6f * rear});
        SetAngles(p, s, "wing.R", right + Vector3{0, 0, 0.6f * rear});
    }
    if (look.kind != BeastKind::Spider) {
        SetAngles(p, s, Leg(0, true, true), {-0.4f * reach + 0.3f * rear, 0, 0});
        SetAngles(p, s, Leg(0, false, true), {-0.5f * reach + 0.3f * rear, 0, 0});
    } else {
        // These replace the splay that Stance gave the spider's first pair; its other legs keep
        // their footing.
        SetAngles(p, s, Leg(0, true, true), {-1.0f * rear + 0.6f * reach, 0.4f, -1.0f});
        SetAngles(p, s, Leg(0, false, true), {-1.0f * rear + 0.6f * reach, -0.4f, 1.0f});
    }
    p.rootOffset = {0, 0.08f * rear * look.height, 0.12f * reach * look.length};
    return p;
}

// Five frames: gather, rear up, swing forward, full reach, draw back. Reach peaks at frame 3, the
// hit frame BeastAnimations passes, so keep the two in step. The twist turns one way while rearing
// and the other way in the blow.
std::vector<Pose> Attack(const Skeleton& s, const BeastLook& look, float twist, float rearing) {
    return {Lunge(s, look, 0.3f * rearing, 0, 0.2f, 0), Lunge(s, look, rearing, 0, 0.8f, twist),
            Lunge(s, look, 0.3f * rearing, 0.6f, 1.0f, -0.5f * twist), Lunge(s, look, 0, 1.0f, 0.3f, -twist),
            Lunge(s, look, 0, 0.3f, 0.1f, 0)};
}

// At t 0 this is the standing pose and at t 1 the furthest recoil, a tenth of the length
// backwards; the clip ends there.
Pose Flinch(const Skeleton& s, const BeastLook& look, float t) {
    Pose p = Stand(s, look, 0.0f, 0.0f);
    SetAngles(p, s, "neck", {-0.4f * t, 0.3f * t, 0});
    SetAngles(p, s, "head", {-0.3f * t, 0, 0});
    SetAngles(p, s, "chest", {0, 0, 0.1f * t});
    p.rootOffset = {0, -0.05f * t * look.height, -0.1f * t * look.length};
    return p;
}

// Rolls over onto a side and lies still; `lift` is the height of the body joint above the ground.
Pose Die(const Skeleton& s, const BeastLook& look, float t, float side, float lift) {
    Pose p = Stand(s, look, 0.0f, 0.0f);
    // Eases the fall in and out: t 0.2 gives 0.104, 0.5 gives 0.5 and 0.8 gives 0.896.
    const float e = t * t * (3.0f - 2.0f * t);
    const bool spider = look.kind == BeastKind::Spider;
    // 1.45 radians is about 83 degrees, nearly flat on the side. A spider does not roll; it sinks
    // with its legs curled.
    SetAngles(p, s, "body", {0, 0, spider ? 0.0f : side * 1.45f * e});
    SetAngles(p, s, "neck", {0.3f * e, 0, 0});
    SetAngles(p, s, "head", {0.2f * e, 0, side * 0.3f * e});
    for (int pair = 0; pair < LegPairs(look.kind); ++pair)
        for (const bool left : {true, false}) {
            const std::string lower = Leg(pair, left, false);
            const Vector3 base = p.angles[static_cast<size_t>(s.Require(lower))];
            // Spiders curl their legs under them; others stretch theirs.
            SetAngles(p, s, lower, spider ? Vector3{0, 0, base.z * (1.0f + 0.8f * e)} : Vector3{0.4f * e, 0, 0});
        }
    // The height at which the body joint comes to rest. With height and bulk 1 and lift 0.7, the
    // body drops 0.4 and lies 0.3 above the ground.
    const float rest = spider ? 0.25f * lift : 0.3f * look.height * look.bulk;
    p.rootOffset = {0, -(lift - rest) * e, 0};
    return p;
}

// Runs t from 0 to 1 with both ends included: 4 frames give 0, 1/3, 2/3 and 1. A single frame gets
// t 0 instead of a division by zero.
template <typename F> std::vector<Pose> Sample(int frames, F pose) {
    std::vector<Pose> poses;
    for (int f = 0; f < frames; ++f)
        poses.push_back(pose(static_cast<float>(f) / static_cast<float>(std::max(frames - 1, 1))));
    return poses;
}

// Divides by the frame count, not one less: 8 frames stop at phase 0.875, so the first pose is not
// shown twice when the walk repeats.
std::vector<Pose> Cycle(int frames, const Skeleton& s, const BeastLook& look, const Gait& g) {
    std::vector<Pose> poses;
    for (int f = 0; f < frames; ++f)
        poses.push_back(Step(s, look, static_cast<float>(f) / static_cast<float>(frames), g));
    return poses;
}

// The order of the calls fixes both variant numbers and frames: the idle clips take frames 0 to
// 11, the walks 12 to 25, and the first attack starts at 26 with its hit at 29.
AnimationSet BeastAnimations(const Skeleton& s, const BeastLook& look, float attackSpeed, float lift) {
    AnimationSet set;
    set.Add("ACTION_STAY", 1.0f, Sample(4, [&](float t) { return Stand(s, look, t, 0.0f); }));
    set.Add("ACTION_STAY", 0.8f, Sample(4, [&](float t) { return Stand(s, look, 0.3f, t); }));
    set.Add("ACTION_STAY", 0.8f, Sample(4, [&](float t) { return Stand(s, look, 0.3f, -t); }));
    const bool bird = look.kind == BeastKind::Chicken;
    set.Add("ACTION_MOVE", bird ? 1.6f : 1.0f, Cycle(8, s, look, {0.45f, 0.5f, 0.02f}));
    set.Add("ACTION_MOVE", bird ? 2.0f : 1.3f, Cycle(6, s, look, {0.8f, 0.8f, 0.06f}));
    set.Add("ACTION_ATTACK", attackSpeed, Attack(s, look, 0.0f, 1.0f), 3);
    set.Add("ACTION_ATTACK", attackSpeed, Attack(s, look, 0.4f, 0.6f), 3);
    set.Add("ACTION_ATTACK", attackSpeed * 1.2f, Attack(s, look, -0.4f, 0.4f), 3);
    // With these two the drake has five attacks, the most AnimationSet::Add accepts for one
    // action.
    if (look.kind == BeastKind::Drake) {
        // Variant 3 beats the wings; variant 4 breathes fire (held open from its hit frame on).
        set.Add("ACTION_ATTACK", attackSpeed * 0.8f, Attack(s, look, 0.0f, 1.6f), 3);
        // From frame 2 to 5 the jaw stays at 1 and the reach nearly still, while the small twists
        // sweep the head from side to side.
        std::vector<Pose> breath = {Lunge(s, look, 0.5f, 0, 0.3f, 0),      Lunge(s, look, 1.0f, 0, 0.6f, 0),
                                    Lunge(s, look, 0.2f, 0.7f, 1.0f, 0),   Lunge(s, look, 0, 0.8f, 1.0f, 0.15f),
                                    Lunge(s, look, 0, 0.8f, 1.0f, -0.15f), Lunge(s, look, 0, 0.8f, 1.0f, 0.1f),
                                    Lunge(s, look, 0, 0.3f, 0.3f, 0)};
        set.Add("ACTION_ATTACK", 0.5f, breath, 2);
    }
    set.Add("ACTION_DAMAGE", 1.2f, Sample(3, [&](float t) { return Flinch(s, look, t); }));
    // The two deaths fall to opposite sides; for a spider only the tilt of the head differs.
    set.Add("ACTION_DEAD", 0.8f, Sample(6, [&](float t) { return Die(s, look, t, 1.0f, lift); }));
    set.Add("ACTION_DEAD", 0.8f, Sample(6, [&](float t) { return Die(s, look, t, -1.0f, lift); }));
    return set;
}

// Without vertices the result stays at 1e9, so the mesh must have at least one part.
float LowestPoint(const std::vector<ModelVertex>& vertices) {
    float lowest = 1e9f;
    for (const ModelVertex& v : vertices)
        lowest = std::min(lowest, v.position.y);
    return lowest;
}

} // namespace

void WriteBeastCreature(DataTree& tree, const BeastCreature& c) {
    const Skeleton skeleton = BeastSkeleton(c.look);
    ModelMesh body = BeastBuilder(skeleton, c.look).Build();
    // Spread legs stand lower than the skeleton's rest pose: the whole model is moved so that the
    // standing creature's lowest point (its feet) is on the ground.
    Pose stand = RestPose(skeleton);
    Stance(stand, skeleton, c.look);
    // The mesh is baked in this one pose because the feet's height depends on the leg angles. A
    // lowest point of -0.1 raises the model by 0.1.
    const float lowest = LowestPoint(BakeModel(body, skeleton, {stand}).frames[0]);
    body.Translate({0, -lowest, 0});
    // The body joint's height after the shift, taken from the unmoved skeleton; Die needs it to
    // know how far to sink.
    const float lift = skeleton.Bones()[0].head.y - lowest;
    const AnimationSet animations = BeastAnimations(skeleton, c.look, c.attackSpeed, lift);
    // The skeleton's joints did not move with the body: bake with them moved too.
    Skeleton lowered;
    // Bones are added in their old order, so parent indices, and the poses made with the first
    // skeleton, still fit.
    for (const Bone& bone : skeleton.Bones())
        lowered.AddBone(bone.name, bone.parent, bone.head - Vector3{0, lowest, 0});
    KeyFramedModel model = BakeModel(body, lowered, animations.Frames());
    // The mouth was found on the unmoved skeleton, so it needs the same shift; the track then
    // follows the head through every frame.
    model.SetTrack(kMeshTrackAttachment, BakePointTrack(lowered, animations.Frames(), "head",
                                                        MouthPoint(skeleton, c.look) - Vector3{0, lowest, 0}));
    WriteCreature(tree, c.description, model, animations, c.palettes, c.style);
}
