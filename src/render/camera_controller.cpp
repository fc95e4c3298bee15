#include "render/camera.h"

#include "audio/audio_manager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMaxControllerStep = 0.05f; // seconds, as the game timer caps its step
constexpr float kZoomSpeed = 40.0f;         // metres per second while Up or Down is held
constexpr float kYawSpeed = 1.0f;           // radians per second while Left or Right is held
constexpr float kAutoTurnLimit = 0.5f;      // radians per second of the automatic turn
constexpr float kAimDistance = 100.0f;      // the aim point lies this far ahead of the hero (or behind the partner)
constexpr float kListenerAboveHero = 2.0f;  // metres

} // namespace

void CCamera::Update(int flag) {
    const uint32_t now = Now();
    const float seconds = static_cast<float>(static_cast<int32_t>(now - lastUpdate_)) * 0.001f;
    lastUpdate_ = now;
    UpdateStep(flag, seconds);
}

void CCamera::UpdateStep(int flag, float seconds) {
    seconds = std::clamp(seconds, 0.0f, kMaxControllerStep);
    previousEye_ = eye_;
    if (mode_ == CAMERA_MODE_HERO_VIEW) UpdateHeroView(seconds);

    if (surroundings_ != nullptr) {
        PickGroundPoint(400, 300, centreGroundPoint_);
        PickGroundPoint(800, 0, cornerGroundPoint_);
        groundPointDistance_ = Distance(centreGroundPoint_, cornerGroundPoint_);
        if (flag) eye_.y = std::max(eye_.y, surroundings_->TerrainHeight(eye_.x, eye_.z) + kEyeAboveTerrain);
    }
    UpdateView();
    if (flag) UpdateListener();
}

void CCamera::UpdateListener() const {
    // The player hears from just above the hero's centre, or from where the camera looks while
    // there is no hero.
    CameraHero hero;
    const bool withHero = surroundings_ != nullptr && surroundings_->Hero(hero);
    g_AudioManager.SetListenerPosition((withHero ? hero.centre : target_) + Vector3{0, kListenerAboveHero, 0});
    g_AudioManager.SetListenerOrientation(Normalise(target_ - eye_), up_);
}

void CCamera::PickGroundPoint(float x, float y, Vector3& point) const {
    // The pick leaves a missed point unchanged: start from a point of this view, never the last one.
    ScreenToWorld(x, y, point);
    point.y = 0.0f;
    surroundings_->PickGround(*this, x, y, point);
}

void CCamera::UpdateHeroView(float seconds) {
    CameraHero hero;
    if (surroundings_ == nullptr || !surroundings_->Hero(hero)) return;
    const CameraKeys keys = surroundings_->Keys();

    Vector3 dir = eye_ - target_;
    float zoom = 0.0f, yaw = 0.0f;
    if (hero.playerControlled) {
        if (keys.up) zoom -= kZoomSpeed;
        if (keys.down) zoom += kZoomSpeed;
        if (keys.left) yaw += kYawSpeed;
        if (keys.right) yaw -= kYawSpeed;
    }
    yaw += autoYawRate_;

    if (!keys.left && !keys.right) {
        bool aiming = false;
        Vector3 aim;
        if (hero.talking) {
            // Turn to look past the partner's back at the hero's face, auto-camera or not.
            aim = hero.partnerPosition - hero.partnerFacing * kAimDistance;
            aiming = true;
        } else if (keys.autoCamera && hero.playerControlled) {
            aim = hero.position + hero.facing * kAimDistance;
            aiming = true;
        }
        if (aiming) {
            const Vector3 v = TransformNormal(aim - eye_, view_);
            if (v.z < 0.0f) {
                yaw += v.x <= 0.0f ? -kAutoTurnLimit : kAutoTurnLimit;
            } else if (v.x < -1.0f) {
                yaw -= std::min(std::fabs(v.x / 100.0f), kAutoTurnLimit);
            } else if (v.x > 1.0f) {
                yaw += std::min(std::fabs(v.x / 100.0f), kAutoTurnLimit);
            }
        }
    }

    if (zoom != 0.0f) SetHeroViewDistance(heroViewDistance_ + zoom * seconds);
    if (yaw != 0.0f) dir = TransformNormal(dir, MatrixRotationY(yaw * seconds));

    target_ = hero.position;
    dir.y = 0.0f;
    // Straight above the hero the horizontal direction is lost; stand back along -z then.
    if (Length(dir) < 1e-4f) dir = {0, 0, -1};
    dir.y = kHeroViewPitch * Length(dir);
    eye_ = target_ + Normalise(dir) * heroViewDistance_;
}
