#include "render/camera.h"

#include "app/globals.h"
#include "platform/clock/clock.h"
#include "platform/gfx/device.h"
#include "render/d3d_render.h"

#include <algorithm>
#include <cmath>

uint32_t CCamera::Now() {
    return platform::Milliseconds();
}

void CCamera::Init(const Vector3& eye, const Vector3& target, float fieldOfView, float aspect, float nearDistance,
                   float farDistance) {
    fieldOfView_ = fieldOfView;
    aspect_ = aspect;
    nearDistance_ = nearDistance;
    farDistance_ = farDistance;
    projection_ = MatrixPerspectiveFovLH(fieldOfView, aspect, nearDistance, farDistance);
    view_ = MatrixIdentity();
    eye_ = eye;
    target_ = target;
    up_ = {0, 1, 0};
    centreGroundPoint_ = cornerGroundPoint_ = {};
    groundPointDistance_ = 0.0f;
    mode_ = CAMERA_MODE_FREE;
    heroViewDistance_ = kMinHeroViewDistance;
    autoYawRate_ = 0.0f;
    SetViewport(0, 0, 800, 600);
    UpdateView();
    fadeState_ = CAMERA_FADE_NONE;
    fadeStart_ = lastUpdate_ = Now();
}

void CCamera::Reset() {
    eye_ = {0, 80, 0};
    target_ = {0, 0, 40};
    centreGroundPoint_ = cornerGroundPoint_ = {};
    groundPointDistance_ = 0.0f;
}

void CCamera::SetView(const Vector3& eye, const Vector3& target, const Vector3& up) {
    eye_ = eye;
    target_ = target;
    up_ = up;
    UpdateView();
}

void CCamera::UpdateView() {
    view_ = MatrixLookAtLH(eye_, target_, up_);
    // A view built from coinciding eye and target is singular; keep the previous inverse then.
    MatrixInverse(view_, inverseView_);
    ApplyToDevice();
    ComputeFrustumPlanes();
}

CCamera CCamera::CullingCamera(const Matrix& projection) const {
    CCamera culling = *this;
    culling.projection_ = projection;
    culling.ComputeFrustumPlanes();
    return culling;
}

void CCamera::ApplyToDevice() const {
    gfx::Device* device = g_Render.GetDevice();
    if (device == nullptr) return;
    device->SetTransform(gfx::TS_VIEW, view_);
    device->SetTransform(gfx::TS_PROJECTION, projection_);
    if (gfx::Effect* effect = g_Render.GetEffect()) {
        effect->SetMatrix("matView", view_);
        effect->SetMatrix("matViewInverse", inverseView_);
        effect->SetMatrix("matProj", projection_);
        effect->SetVector("EyePos", {eye_.x, eye_.y, eye_.z, 1.0f});
    }
}

void CCamera::ComputeFrustumPlanes() {
    const Matrix m = ViewProj();
    const auto column = [&m](int k) { return Plane{m.m[0][k], m.m[1][k], m.m[2][k], m.m[3][k]}; };
    const auto add = [](const Plane& p, const Plane& q, float sign) {
        return PlaneNormalise({p.a + sign * q.a, p.b + sign * q.b, p.c + sign * q.c, p.d + sign * q.d});
    };
    const Plane w = column(3);
    planes_[PLANE_RIGHT] = add(w, column(0), -1.0f);
    planes_[PLANE_LEFT] = add(w, column(0), 1.0f);
    planes_[PLANE_BOTTOM] = add(w, column(1), 1.0f);
    planes_[PLANE_TOP] = add(w, column(1), -1.0f);
    planes_[PLANE_FAR] = add(w, column(2), -1.0f);
    planes_[PLANE_NEAR] = add(w, column(2), 1.0f);
}

void CCamera::SetViewport(float x1, float y1, float x2, float y2) {
    const float sx = g_Render.ScaleX(), sy = g_Render.ScaleY();
    // To the nearest pixel: the whole screen in virtual units, 1920 / 2.4 times 2.4, comes back
    // a hair under 1920 pixels, and truncated it left the last column undrawn.
    viewport_ = {
        std::round(x1 * sx), std::round(y1 * sy), std::round((x2 - x1) * sx), std::round((y2 - y1) * sy), 0.0f, 1.0f};
    if (gfx::Device* device = g_Render.GetDevice()) {
        const auto pixels = [](float v) { return static_cast<uint32_t>(std::max(v, 0.0f)); };
        device->SetViewport(
            {pixels(viewport_.x), pixels(viewport_.y), pixels(viewport_.width), pixels(viewport_.height), 0.0f, 1.0f});
    }
}

int CCamera::SphereVisible(const Vector3& centre, float radius) const {
    for (const Plane& plane : planes_)
        if (PlaneDotCoord(plane, centre) < -radius) return 0;
    return 1;
}

int CCamera::BoxVisible(const Vector3 corners[8], float margin) const {
    for (const Plane& plane : planes_) {
        int outside = 0;
        for (int i = 0; i < 8; ++i)
            if (PlaneDotCoord(plane, corners[i]) < -margin) ++outside;
        if (outside == 8) return 0;
    }
    return 1;
}

void CCamera::ScreenToWorld(float x, float y, Vector3& point, const Matrix& world) const {
    point = Vec3Unproject({x * g_Render.ScaleX(), y * g_Render.ScaleY(), 1.0f}, viewport_, projection_, view_, world);
}

int CCamera::WorldToScreen(const Vector3& point, float& x, float& y, float& depth) const {
    const Vector3 pixel = Vec3Project(point, viewport_, projection_, view_, MatrixIdentity());
    depth = TransformCoord(point, view_).z;
    x = pixel.x / g_Render.ScaleX();
    y = pixel.y / g_Render.ScaleY();
    return depth >= 0.0f && pixel.x >= 0.0f && pixel.x < g_Render.BackBufferWidth() && pixel.y >= 0.0f &&
           pixel.y < g_Render.BackBufferHeight();
}

void CCamera::SaveView() {
    saved_ = {fieldOfView_, aspect_, farDistance_, nearDistance_, eye_, target_, up_, previousEye_, mode_};
}

void CCamera::RestoreView() {
    fieldOfView_ = saved_.fieldOfView;
    aspect_ = saved_.aspect;
    farDistance_ = saved_.farDistance;
    nearDistance_ = saved_.nearDistance;
    eye_ = saved_.eye;
    target_ = saved_.target;
    up_ = saved_.up;
    previousEye_ = saved_.previousEye;
    mode_ = saved_.mode;
    UpdateView();
}

void CCamera::SetHeroViewDistance(float distance) {
    heroViewDistance_ = std::clamp(distance, kMinHeroViewDistance, kMaxHeroViewDistance);
}

void CCamera::LoadRecord(const CameraSaveRecord& record) {
    // A damaged save must not poison the view with NaN nor leave the range the controller keeps.
    const auto finite = [](const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    if (finite(record.eye) && finite(record.target)) {
        eye_ = record.eye;
        target_ = record.target;
    }
    SetHeroViewDistance(std::isfinite(record.heroViewDistance) ? record.heroViewDistance : kMinHeroViewDistance);
    autoYawRate_ = 0.0f;
}
