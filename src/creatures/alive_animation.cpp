// The frame-table animation of a creature: the four play modes, the flinch, and the staying handler
// that turns a creature to its waypoint, finishes a step and plays the idle animations.
#include "app/game_timer.h"
#include "creatures/alive_object.h"
#include "math/game_random.h"
#include "render/mesh_container.h"

#include <algorithm>
#include <cmath>

namespace {

// Idle pauses: 1.0 s plus 0 to 4.9 s in tenths.
constexpr float kPauseBase = 1.0f;
constexpr int kPauseSteps = 50;
constexpr float kPauseStep = 0.1f;
// The staying handler turns at this rate; a step in progress is finished at this share of the cycle.
constexpr float kStayTurnRate = 0.5f;
constexpr float kStepFinish = 0.5f;
// Facing: the waypoint lies ahead within this slope (|x| <= z / 5).
constexpr float kFacingSlope = 5.0f;
constexpr float kOnThePoint = 0.001f;

float NewPause() {
    return kPauseBase + static_cast<float>(GameRand() % kPauseSteps) * kPauseStep;
}

} // namespace

void CAliveObject::ShowFrame(int32_t action, int32_t variantIndex) {
    // std::clamp would let a NaN through and casting it to int is undefined, so a frame that is
    // not finite shows as 0; the upper bound keeps the cast in range too.
    const float truncated = std::isfinite(frame) ? std::trunc(frame) : 0.0f;
    int shown = static_cast<int>(std::clamp(truncated, 0.0f, 65535.0f));
    shown = std::min(shown, EndFrame(action, variantIndex));
    if (mesh != nullptr) shown = std::min(shown, std::max(mesh->frameCount - 1, 0));
    currentFrame = shown;
}

void CAliveObject::AnimateLoop(int32_t action, int32_t variantIndex, float delta) {
    const float start = static_cast<float>(StartFrame(action, variantIndex));
    const float end = static_cast<float>(EndFrame(action, variantIndex));
    frame += delta;
    // With a range of 10 to 19 the loop runs on to 19.5 and restarts at 10. The same test brings
    // in a frame left over from another action's range.
    if (frame > end + 0.5f || frame < start) frame = start;
    ShowFrame(action, variantIndex);
}

void CAliveObject::AnimateWalkCycle(int32_t action, int32_t variantIndex, float delta) {
    const float start = static_cast<float>(StartFrame(action, variantIndex));
    const float end = static_cast<float>(EndFrame(action, variantIndex));
    frame += delta;
    // One subtraction below must be enough to wrap. For 10 to 19 the cycle is 10 frames long: 20.4
    // becomes 10.4 and keeps its fraction, while a frame above 30 is no plain overshoot and starts
    // over at 10.
    if (frame < start || frame > end + 1.0f + (end - start + 1.0f)) frame = start; // from another range
    if (frame > end + 1.0f) frame -= end - start + 1.0f;
    ShowFrame(action, variantIndex);
}

void CAliveObject::AnimatePingPong(int32_t action, int32_t& variantIndex, float delta, bool pauses) {
    const uint32_t now = g_GameTimer.GameClock();
    // A pause that has run out is not cleared: the time since the stamp keeps exceeding it until
    // the next end sets both anew.
    if (pauses && pause > 0.0f && g_GameTimer.SecondsSinceGame(animationStamp) < pause) {
        ShowFrame(action, variantIndex);
        return;
    }
    float start = static_cast<float>(StartFrame(action, variantIndex));
    const float end = static_cast<float>(EndFrame(action, variantIndex));
    // A direction of 0, its initial value, would multiply the step away and freeze the animation.
    if (direction == 0) direction = 1;
    frame = std::clamp(frame + delta * static_cast<float>(direction), start, end + 0.5f);
    if (direction > 0 && frame >= end + 0.5f) {
        if (pauses) {
            pause = NewPause();
            animationStamp = now;
        }
        direction = -1;
    } else if (direction < 0 && frame <= start) {
        if (pauses) {
            // PlayIdle passes the member variant by reference, so the draw lasts beyond this call;
            // start is read again because the new variant has its own range.
            variantIndex = GameRand() % std::max(variantCount[action], 1);
            start = static_cast<float>(StartFrame(action, variantIndex));
            pause = NewPause();
            animationStamp = now;
        }
        frame = start;
        direction = 1;
    }
    ShowFrame(action, variantIndex);
}

bool CAliveObject::AnimateForward(int32_t action, int32_t variantIndex, float delta) {
    const float start = static_cast<float>(StartFrame(action, variantIndex));
    const float end = static_cast<float>(EndFrame(action, variantIndex));
    frame = std::clamp(frame + delta, start, end + 0.5f);
    ShowFrame(action, variantIndex);
    return frame >= end + 0.5f;
}

// SetAction begins a flinch at the start frame with direction 1. When damageReturn is set,
// reaching end + 0.5 turns direction to -1 and later calls run the frame back to the start before
// ResumeAction; otherwise ResumeAction follows the forward run directly.
void CAliveObject::Flinch(float dt) {
    const float delta = dt * kActionFrameRate * animationSpeed[ACTION_DAMAGE][variant];
    if (direction > 0) {
        if (!AnimateForward(ACTION_DAMAGE, variant, delta)) return;
        if (damageReturn != 0)
            direction = -1;
        else
            ResumeAction();
        return;
    }
    const float start = static_cast<float>(StartFrame(ACTION_DAMAGE, variant));
    frame = std::max(frame - delta, start);
    ShowFrame(ACTION_DAMAGE, variant);
    if (frame <= start) ResumeAction();
}

void CAliveObject::PlayIdle(float dt) {
    const float delta = dt * kIdleFrameRate * animationSpeed[ACTION_STAY][variant];
    if (stayPingPong != 0)
        AnimatePingPong(ACTION_STAY, variant, delta, true);
    else
        AnimateLoop(ACTION_STAY, variant, delta);
}

void CAliveObject::Stay(float dt) {
    const Vector3 local = ToOwnFrame(waypoint);
    // TurnTowards ignores a point this near, so without this case a waypoint just beside the
    // creature would keep it stepping on the spot.
    const bool onThePoint = local.x * local.x + local.z * local.z < kOnThePoint * kOnThePoint;
    // At z = 10 the waypoint may lie up to 2 to either side; a point behind has to be turned to
    // first.
    const bool facing = onThePoint || (local.z >= 0.0f && std::fabs(local.x) <= local.z / kFacingSlope);
    if (!facing) {
        TurnTowards(waypoint, kStayTurnRate, dt);
        pause = 0.0f;
        // Turning on the spot steps at the pace of walking.
        if (HasVariants(ACTION_MOVE)) AnimateWalkCycle(ACTION_MOVE, 0, dt * kActionFrameRate * walkSpeed);
        return;
    }
    if (IsHero() && vigour < maxVigour / 3.0f && HasVariants(ACTION_TIRED)) {
        int32_t tiredVariant = GameRand() % variantCount[ACTION_TIRED];
        const float delta = dt * kIdleFrameRate * animationSpeed[ACTION_TIRED][tiredVariant];
        if (stayPingPong != 0)
            AnimatePingPong(ACTION_TIRED, tiredVariant, delta, false);
        else
            AnimateLoop(ACTION_TIRED, tiredVariant, delta);
        return;
    }
    // Ranges that start on the same frame skip this step: the switch to the idle would put the
    // frame back inside the walk cycle, and the idle would not begin.
    if (HasVariants(ACTION_MOVE) && HasVariants(ACTION_STAY) &&
        StartFrame(ACTION_STAY, 0) != StartFrame(ACTION_MOVE, 0)) {
        const float moveStart = static_cast<float>(StartFrame(ACTION_MOVE, 0));
        const float moveEnd = static_cast<float>(EndFrame(ACTION_MOVE, 0));
        // A step was in progress (the frame is inside the walk cycle): it is finished to the middle of
        // the cycle, where both feet are down, before the idle starts.
        if (frame >= moveStart && frame <= moveEnd + 1.0f) {
            AnimateWalkCycle(ACTION_MOVE, 0, dt * kActionFrameRate * animationSpeed[ACTION_MOVE][0]);
            // With a walk cycle of 0 to 20 the idle starts from frame 10 on: a frame at 4 walks up
            // to it, one at 15 switches in this call.
            if (frame >= moveStart + kStepFinish * (moveEnd - moveStart)) {
                variant = 0;
                direction = 1;
                frame = static_cast<float>(StartFrame(ACTION_STAY, 0));
                ShowFrame(ACTION_STAY, 0);
            }
            return;
        }
    }
    if (HasVariants(ACTION_STAY)) PlayIdle(dt);
}
