/*
 * Computes whole-body poses from a few parameters and gathers them into the frame table of a
 * humanoid. Each pose starts afresh from the rest pose or the stance, so nothing carries over from
 * one frame to the next, and root shifts are fractions of the pelvis height, which lets the same
 * numbers serve a small imp and a huge troll. Pose functions become frame lists through Sample for
 * one-way moves, Cycle for walking and Keys for blows; HumanoidAnimations then adds the lists in
 * the order that gives the attack variants their numbers.
 */
#include "creatures/humanoid_poses.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The unit for all root shifts: the height of the pelvis joint in the skeleton's bones, before any
// pose is applied.
float PelvisHeight(const Skeleton& s) {
    return s.Bones()[static_cast<size_t>(s.Require("pelvis"))].head.y;
}

// The stance every humanoid pose starts from: arms a little out, elbows a little bent.
Pose Stance(const Skeleton& s) {
    Pose p = RestPose(s);
    SetAngles(p, s, "upperarm.L", {0, 0, -0.12f});
    SetAngles(p, s, "upperarm.R", {0, 0, 0.12f});
    SetAngles(p, s, "forearm.L", {-0.25f, 0, 0});
    SetAngles(p, s, "forearm.R", {-0.35f, 0, 0});
    return p;
}

// One breath from b = 0, which is exactly the stance, to b = 1. The arm angles repeat the stance's
// 0.12 and add to it, so a change to the stance must be copied here or the arms will jump when the
// breath starts.
Pose Breathe(const Skeleton& s, float b) {
    Pose p = Stance(s);
    SetAngles(p, s, "chest", {-0.05f * b, 0, 0});
    SetAngles(p, s, "head", {0.05f * b, 0, 0});
    SetAngles(p, s, "upperarm.L", {0, 0, -0.12f - 0.05f * b});
    SetAngles(p, s, "upperarm.R", {0, 0, 0.12f + 0.05f * b});
    p.rootOffset = {0, -0.008f * b * PelvisHeight(s), 0};
    return p;
}

// The sign of t chooses the side, so t and -t give the two looking variants. The turn is shared by
// head, neck and chest: at t = 1 they add up to 0.7 + 0.2 + 0.15 = 1.05.
Pose LookAround(const Skeleton& s, float t) {
    Pose p = Stance(s);
    SetAngles(p, s, "head", {0.05f, 0.7f * t, 0});
    SetAngles(p, s, "neck", {0, 0.2f * t, 0});
    SetAngles(p, s, "chest", {0, 0.15f * t, 0});
    SetAngles(p, s, "pelvis", {0, 0, 0.04f * t});
    // Both thighs roll back by as much as the pelvis rolls over, so the legs stay upright while
    // the weight shifts sideways.
    SetAngles(p, s, "thigh.L", {0, 0, -0.04f * t});
    SetAngles(p, s, "thigh.R", {0, 0, -0.04f * t});
    SetAngles(p, s, "upperarm.L", {0.1f * t, 0, -0.1f});
    p.rootOffset = {0.03f * t * PelvisHeight(s), 0, 0};
    return p;
}

// One moment of a stride, with phase running from 0 to 1. At phase 0.25 a is 1: the left thigh is
// at -0.55 (forwards), the right at +0.55, and the arms swing against the legs. An amplitude of 1
// is the plain walk; the terms with amplitude - 1 vanish there and only bend the elbows and lower
// the body for a run.
Pose Walk(const Skeleton& s, float phase, float amplitude, float lean) {
    Pose p = RestPose(s);
    const float a = std::sin(2.0f * kPi * phase);
    // Twice the stride's frequency, because the body rises once per step: highest at phase 0 and
    // 0.5, when the legs pass each other, and lowest at 0.25 and 0.75, when they are widest apart.
    const float lift = std::cos(4.0f * kPi * phase);
    SetAngles(p, s, "thigh.L", {-0.55f * amplitude * a, 0, 0});
    SetAngles(p, s, "thigh.R", {0.55f * amplitude * a, 0, 0});
    // The max lets a knee bend beyond its resting 0.2 only in the half of the cycle when its own
    // thigh is forwards. At phase 0.25 the left shin is at 0.8 and the right stays at 0.2.
    SetAngles(p, s, "shin.L", {0.2f + 0.6f * amplitude * std::max(0.0f, a), 0, 0});
    SetAngles(p, s, "shin.R", {0.2f + 0.6f * amplitude * std::max(0.0f, -a), 0, 0});
    SetAngles(p, s, "foot.L", {-0.2f * amplitude * a, 0, 0});
    SetAngles(p, s, "foot.R", {0.2f * amplitude * a, 0, 0});
    SetAngles(p, s, "upperarm.L", {0.5f * amplitude * a, 0, -0.12f});
    SetAngles(p, s, "upperarm.R", {-0.5f * amplitude * a, 0, 0.12f});
    SetAngles(p, s, "forearm.L", {-0.3f - 0.5f * (amplitude - 1.0f), 0, 0});
    SetAngles(p, s, "forearm.R", {-0.4f - 0.5f * (amplitude - 1.0f), 0, 0});
    SetAngles(p, s, "spine", {lean, 0.1f * a, 0});
    SetAngles(p, s, "chest", {0, -0.12f * a, 0});
    p.rootOffset = {0, (0.015f * lift - 0.02f * (amplitude - 1.0f)) * PelvisHeight(s), 0};
    return p;
}

// Divides by frames, not frames - 1, so phase 1 is left out. It would equal phase 0, and the loop
// would show the same pose twice; 8 frames run from 0 to 0.875.
std::vector<Pose> Cycle(const Skeleton& s, int frames, float amplitude, float lean) {
    std::vector<Pose> poses;
    for (int f = 0; f < frames; ++f)
        poses.push_back(Walk(s, static_cast<float>(f) / static_cast<float>(frames), amplitude, lean));
    return poses;
}

// Right-arm blows. Each key is (upperarm, forearm, hand, chest twist, lean).
struct ArmKey {
    Vector3 upper, fore, hand;
    float twist, lean;
};

// Only the right arm and chest come from the key; the left arm is held in a fixed guard. The lunge
// steps the left leg forwards and the right one back while the body sinks and advances. The left
// shin turns back by the angle of its thigh, 0.35 each at lunge 1, which keeps the lower leg
// upright.
Pose Blow(const Skeleton& s, const ArmKey& k, float lunge) {
    Pose p = Stance(s);
    SetAngles(p, s, "upperarm.R", k.upper);
    SetAngles(p, s, "forearm.R", k.fore);
    SetAngles(p, s, "hand.R", k.hand);
    SetAngles(p, s, "chest", {k.lean, k.twist, 0});
    SetAngles(p, s, "upperarm.L", {-0.3f, 0, -0.35f});
    SetAngles(p, s, "forearm.L", {-0.9f, 0, 0});
    SetAngles(p, s, "thigh.L", {-0.35f * lunge, 0, 0});
    SetAngles(p, s, "shin.L", {0.35f * lunge, 0, 0});
    SetAngles(p, s, "thigh.R", {0.25f * lunge, 0, 0});
    p.rootOffset = {0, -0.04f * lunge * PelvisHeight(s), 0.05f * lunge * PelvisHeight(s)};
    return p;
}

// Pairs each key with the lunge at the same place in the second list. The lengths are not checked,
// so lunges must have at least as many entries as keys, or the iterator runs past the end.
std::vector<Pose> Keys(const Skeleton& s, std::initializer_list<ArmKey> keys, std::initializer_list<float> lunges) {
    std::vector<Pose> poses;
    auto lunge = lunges.begin();
    for (const ArmKey& k : keys)
        poses.push_back(Blow(s, k, *lunge++));
    return poses;
}

// Overhead blow: the upper arm rises to -2.7, then comes down through -2.0 to -1.0 as the chest
// leans in by 0.3. The fourth key has the full lunge and is the blow itself; the fifth recovers.
// Moving it means changing the 3 passed to set.Add.
std::vector<Pose> Chop(const Skeleton& s) {
    return Keys(s,
                {{{-0.6f, 0, 0.1f}, {-0.5f, 0, 0}, {0, 0, 0}, 0.1f, 0},
                 {{-2.7f, 0, 0.15f}, {-0.7f, 0, 0}, {-0.3f, 0, 0}, 0.2f, -0.15f},
                 {{-2.0f, 0, 0.1f}, {-0.3f, 0, 0}, {0.3f, 0, 0}, 0.1f, 0.05f},
                 {{-1.0f, 0, 0.05f}, {-0.1f, 0, 0}, {1.0f, 0, 0}, -0.1f, 0.3f},
                 {{-0.5f, 0, 0.1f}, {-0.4f, 0, 0}, {0.4f, 0, 0}, 0, 0.1f}},
                {0.2f, 0.3f, 0.6f, 1.0f, 0.4f});
}

// A sideways sweep carried by the chest, whose twist goes from 0.8 in the second key to -0.7 in
// the fourth.
std::vector<Pose> Swing(const Skeleton& s) {
    return Keys(s,
                {{{-0.8f, 0, 0.4f}, {-0.6f, 0, 0}, {0, 0, 0}, 0.3f, 0},
                 {{-1.3f, 0.3f, 1.0f}, {-0.8f, 0, 0}, {0, 0, 0.3f}, 0.8f, 0},
                 {{-1.5f, 0, 0.5f}, {-0.3f, 0, 0}, {0, 0, 0}, 0.2f, 0.1f},
                 {{-1.4f, -0.5f, -0.2f}, {-0.2f, 0, 0}, {0, 0, -0.3f}, -0.7f, 0.15f},
                 {{-0.7f, 0, 0.1f}, {-0.5f, 0, 0}, {0, 0, 0}, -0.2f, 0.05f}},
                {0.1f, 0.3f, 0.7f, 0.9f, 0.3f});
}

// The elbow folds to -1.8 and then straightens to -0.05 in the fourth key, together with the
// deepest lunge of the three blows, 1.2.
std::vector<Pose> Thrust(const Skeleton& s) {
    return Keys(s,
                {{{-0.5f, 0, 0.15f}, {-1.0f, 0, 0}, {-0.6f, 0, 0}, 0.2f, 0},
                 {{-0.2f, 0, 0.2f}, {-1.8f, 0, 0}, {-0.9f, 0, 0}, 0.45f, -0.05f},
                 {{-0.9f, 0, 0.1f}, {-1.0f, 0, 0}, {-0.5f, 0, 0}, 0.1f, 0.15f},
                 {{-1.55f, 0, 0.0f}, {-0.05f, 0, 0}, {0.0f, 0, 0}, -0.3f, 0.3f},
                 {{-0.8f, 0, 0.1f}, {-0.6f, 0, 0}, {-0.2f, 0, 0}, 0, 0.1f}},
                {0.2f, 0.1f, 0.6f, 1.2f, 0.4f});
}

// The bow in the left hand, drawn by the right.
Pose BowPose(const Skeleton& s, float raise, float draw) {
    // Raise lifts both arms and turns the chest by 0.35, while the head turns back by 0.3 to keep
    // facing almost forwards. Draw works on the right arm alone, folding its elbow from -0.3 to
    // -1.9.
    Pose p = Stance(s);
    SetAngles(p, s, "upperarm.L", {-1.55f * raise, 0, -0.05f});
    SetAngles(p, s, "forearm.L", {-0.1f * raise, 0, 0});
    SetAngles(p, s, "upperarm.R", {-1.5f * raise, -0.4f * draw, 0.2f});
    SetAngles(p, s, "forearm.R", {-0.3f - 1.6f * draw, 0, 0});
    SetAngles(p, s, "chest", {0, 0.35f * raise, 0});
    SetAngles(p, s, "head", {0, -0.3f * raise, 0});
    return p;
}

Pose SpellPose(const Skeleton& s, float raise, float cast) {
    Pose p = Stance(s);
    for (const char* side : {".L", ".R"}) {
        // The character after the dot names the side, and the sign mirrors the sideways angle, so
        // both arms spread outwards.
        const float out = side[1] == 'L' ? -1.0f : 1.0f;
        SetAngles(p, s, std::string("upperarm") + side, {-2.4f * raise + 0.9f * cast, 0, out * (0.3f - 0.25f * cast)});
        SetAngles(p, s, std::string("forearm") + side, {-0.6f * raise + 0.55f * cast, 0, 0});
    }
    SetAngles(p, s, "chest", {-0.2f * raise + 0.35f * cast, 0, 0});
    SetAngles(p, s, "head", {-0.15f * raise + 0.1f * cast, 0, 0});
    p.rootOffset = {0, 0, 0.04f * cast * PelvisHeight(s)};
    return p;
}

// Recoil that grows with t: the chest and head tip back, the knees give and the root moves down
// and backwards. At t = 0 it is the stance.
Pose FlinchPose(const Skeleton& s, float t) {
    Pose p = Stance(s);
    SetAngles(p, s, "chest", {-0.35f * t, 0.15f * t, 0});
    SetAngles(p, s, "head", {-0.35f * t, 0, 0});
    SetAngles(p, s, "upperarm.L", {-0.4f * t, 0, -0.12f - 0.5f * t});
    SetAngles(p, s, "upperarm.R", {-0.3f * t, 0, 0.12f + 0.4f * t});
    SetAngles(p, s, "shin.L", {0.25f * t, 0, 0});
    SetAngles(p, s, "shin.R", {0.25f * t, 0, 0});
    p.rootOffset = {0, -0.05f * t * PelvisHeight(s), -0.08f * t * PelvisHeight(s)};
    return p;
}

// Falling down: `side` -1 backwards, +1 forwards. The body ends flat on the ground.
Pose Fall(const Skeleton& s, float t, float side) {
    Pose p = Stance(s);
    const float h = PelvisHeight(s);
    // The knees buckle and straighten again within the first five sevenths of the fall: the sine
    // peaks near t = 0.36 and is back to zero from about 0.71, so the legs are straight on the
    // ground.
    const float knees = std::sin(kPi * std::min(t * 1.4f, 1.0f));
    // The tipping waits until t = 0.25 so that the knees give way first. With six frames, t = 0.2
    // shows only the buckling, and at 0.4 fall is 0.2 and eased about 0.1.
    const float fall = std::clamp((t - 0.25f) / 0.75f, 0.0f, 1.0f);
    const float eased = fall * fall * (3.0f - 2.0f * fall);
    SetAngles(p, s, "pelvis", {side * 1.5f * eased, 0, 0.1f * eased});
    SetAngles(p, s, "thigh.L", {-0.5f * knees, 0, -0.15f * eased});
    SetAngles(p, s, "thigh.R", {-0.3f * knees, 0, 0.1f * eased});
    SetAngles(p, s, "shin.L", {0.9f * knees, 0, 0});
    SetAngles(p, s, "shin.R", {0.7f * knees, 0, 0});
    SetAngles(p, s, "chest", {-side * 0.2f * knees, 0, 0});
    SetAngles(p, s, "head", {-side * 0.3f * eased, 0.4f * eased, 0});
    SetAngles(p, s, "upperarm.L", {side * 0.3f * eased, 0, -0.12f - 1.0f * eased});
    SetAngles(p, s, "upperarm.R", {side * 0.2f * eased, 0, 0.12f + 0.8f * eased});
    // The dip from the knees fades out as the drop to the ground takes over, so the two are not
    // added in full. At t = 1 the root is 0.8 of the pelvis height lower and the pelvis is turned
    // by 1.5 radians, nearly a right angle.
    p.rootOffset = {0, -(0.15f * knees * (1.0f - eased) + 0.8f * eased) * h, side * 0.12f * eased * h};
    return p;
}

// Bent over with the hands forwards; b moves only the spine and the root. Thigh, shin and foot add
// up to -0.35 + 0.55 - 0.2 = 0, which keeps the soles level, so change the three together.
Pose TiredPose(const Skeleton& s, float b) {
    Pose p = RestPose(s);
    const float h = PelvisHeight(s);
    SetAngles(p, s, "spine", {0.45f + 0.05f * b, 0, 0});
    SetAngles(p, s, "chest", {0.15f, 0, 0});
    SetAngles(p, s, "head", {-0.3f, 0, 0});
    SetAngles(p, s, "upperarm.L", {-0.6f, 0, -0.1f});
    SetAngles(p, s, "upperarm.R", {-0.6f, 0, 0.1f});
    SetAngles(p, s, "forearm.L", {-0.2f, 0, 0});
    SetAngles(p, s, "forearm.R", {-0.2f, 0, 0});
    SetAngles(p, s, "thigh.L", {-0.35f, 0, 0});
    SetAngles(p, s, "thigh.R", {-0.35f, 0, 0});
    SetAngles(p, s, "shin.L", {0.55f, 0, 0});
    SetAngles(p, s, "shin.R", {0.55f, 0, 0});
    SetAngles(p, s, "foot.L", {-0.2f, 0, 0});
    SetAngles(p, s, "foot.R", {-0.2f, 0, 0});
    p.rootOffset = {0, -(0.07f + 0.01f * b) * h, -0.03f * h};
    return p;
}

// Unlike Cycle, this includes both ends: 4 frames give t = 0, 1/3, 2/3 and 1. A single frame gets
// t = 1, the finished pose, which also avoids dividing by zero.
template <typename F> std::vector<Pose> Sample(int frames, F pose) {
    std::vector<Pose> poses;
    for (int f = 0; f < frames; ++f)
        poses.push_back(pose(frames == 1 ? 1.0f : static_cast<float>(f) / static_cast<float>(frames - 1)));
    return poses;
}

} // namespace

AnimationSet HumanoidAnimations(const Skeleton& s, HumanoidFighting fighting, const HumanoidMotion& motion) {
    AnimationSet set;
    set.Add("ACTION_STAY", 1.0f, Sample(4, [&](float t) { return Breathe(s, t); }));
    set.Add("ACTION_STAY", 0.8f, Sample(4, [&](float t) { return LookAround(s, t); }));
    set.Add("ACTION_STAY", 0.9f, Sample(4, [&](float t) { return LookAround(s, -t); }));
    set.Add("ACTION_MOVE", motion.walkSpeedFactor, Cycle(s, 8, 1.0f, 0.05f));
    set.Add("ACTION_MOVE", 1.4f * motion.walkSpeedFactor, Cycle(s, 6, 1.6f, 0.3f));
    // Heaviness affects only the weapon blows; bow and spell speeds are fixed below. A heavy
    // fighter with attackSpeed 1 chops at 0.7 and thrusts at 0.77.
    const float attack = motion.attackSpeed * (motion.heavy ? 0.7f : 1.0f);
    // Over the six frames raise is 0, 0.5, then 1, and draw is 0, 0, 0.4, 0.8, 1, 0.2. The factor
    // 0.2 applies to the last frame alone, where the string has been let go, and index 4 is the
    // full draw.
    const auto bow = Sample(6, [&](float t) {
        return BowPose(s, std::min(1.0f, t * 2.5f),
                       std::clamp(t * 2.0f - 0.4f, 0.0f, 1.0f) * (t < 0.85f ? 1.0f : 0.2f));
    });
    // The arms are up before the cast begins: raise reaches 1 at t = 0.5, the moment cast leaves
    // 0. Cast is 0.2, 0.6 and 1 in the last three frames.
    const auto spell = Sample(
        6, [&](float t) { return SpellPose(s, std::min(1.0f, t * 2.0f), std::clamp(t * 2.0f - 1.0f, 0.0f, 1.0f)); });
    // The order of the Add calls sets the variant numbers. Hero and Lord share the three blows as
    // variants 0 to 2; then the hero gets bow and spell, the Lord two spells at different speeds,
    // and Melee nothing more. Inserting a blow before them would shift the later numbers.
    switch (fighting) {
    case HumanoidFighting::Hero:
    case HumanoidFighting::Melee:
    case HumanoidFighting::Lord:
        set.Add("ACTION_ATTACK", attack, Chop(s), 3);
        set.Add("ACTION_ATTACK", attack, Swing(s), 3);
        set.Add("ACTION_ATTACK", attack * 1.1f, Thrust(s), 3);
        if (fighting == HumanoidFighting::Hero) set.Add("ACTION_ATTACK", 0.8f, bow, 4);
        if (fighting == HumanoidFighting::Lord) set.Add("ACTION_ATTACK", 0.9f, spell, 4);
        if (fighting != HumanoidFighting::Melee) set.Add("ACTION_ATTACK", 0.8f, spell, 4);
        break;
    case HumanoidFighting::Bow:
        set.Add("ACTION_ATTACK", 0.7f, bow, 4);
        set.Add("ACTION_ATTACK", 0.9f, bow, 4);
        break;
    case HumanoidFighting::Magic:
        set.Add("ACTION_ATTACK", 0.8f, spell, 4);
        set.Add("ACTION_ATTACK", attack, Swing(s), 3);
        break;
    case HumanoidFighting::None:
        break;
    }
    set.Add("ACTION_DAMAGE", 1.2f, Sample(3, [&](float t) { return FlinchPose(s, t); }));
    set.Add("ACTION_DEAD", 0.8f, Sample(6, [&](float t) { return Fall(s, t, -1.0f); }));
    set.Add("ACTION_DEAD", 0.8f, Sample(6, [&](float t) { return Fall(s, t, 1.0f); }));
    set.Add("ACTION_TIRED", 1.0f, Sample(3, [&](float t) { return TiredPose(s, t); }));
    return set;
}
