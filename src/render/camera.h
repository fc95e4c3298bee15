// CCamera: one view of the world (eye, target, up; view, inverse-view and projection matrices;
// the six frustum planes), the hero-view controller that moves it around the hero every frame,
// and the full-screen fade drawn over everything. The game session owns two: the main camera,
// which every drawing subsystem reads as the active camera, and the light camera of the shadow
// pass. UpdateView pushes the matrices to the render device and the effect when a device exists,
// so the maths also runs without one (tests, tools).
// The camera keeps the device viewport it last set (in pixels) and projects and unprojects
// through it: change the viewport through SetViewport, never on the device behind its back.
#pragma once

#include "math/matrix.h"
#include "math/plane.h"
#include "math/vector.h"
#include "math/viewport.h"
#include "render/camera_surroundings.h"

#include <cstdint>

enum CameraMode : int32_t { CAMERA_MODE_FREE = 0, CAMERA_MODE_HERO_VIEW = 1 };
enum CameraFade : int32_t { CAMERA_FADE_NONE = -1, CAMERA_FADE_OUT = 0, CAMERA_FADE_IN = 1 };
enum CameraPlane { PLANE_RIGHT, PLANE_LEFT, PLANE_BOTTOM, PLANE_TOP, PLANE_FAR, PLANE_NEAR, PLANE_COUNT };

constexpr float kMinHeroViewDistance = 35.0f;
constexpr float kMaxHeroViewDistance = 45.0f;
// The eye rises 1.25 m for every metre it stands back from the hero: a fixed pitch of about 51 degrees.
constexpr float kHeroViewPitch = 1.25f;
constexpr float kEyeAboveTerrain = 2.0f;

// What a saved game keeps of the main camera, in file order: eye, target, hero-view distance.
struct CameraSaveRecord {
    Vector3 eye;
    Vector3 target;
    float heroViewDistance = kMinHeroViewDistance;
};
static_assert(sizeof(CameraSaveRecord) == 28);

// What the fade asks of the screen and the sound at one moment.
struct FadeLevel {
    int alpha = 0;       // 0..255 of the black rectangle; 0 draws nothing
    float volume = -1.f; // 0..100 for the master fade volume, or -1 when the fade leaves the sound alone
};

class CCamera {
public:
    void Init(const Vector3& eye, const Vector3& target, float fieldOfView, float aspect, float nearDistance,
              float farDistance);
    // Eye (0, 80, 0), target (0, 0, 40), ground points cleared; the view is rebuilt by the next update.
    void Reset();
    void SetMode(int32_t mode) { mode_ = mode; }
    int32_t Mode() const { return mode_; }

    void SetView(const Vector3& eye, const Vector3& target, const Vector3& up = {0, 1, 0});
    // look-at, device transforms, inverse view, effect parameters, frustum planes, in that order.
    void UpdateView();
    // Replaces the projection (the light camera's orthographic one); takes effect at UpdateView.
    void SetProjection(const Matrix& projection) { projection_ = projection; }
    // This view through another projection, its frustum planes rebuilt at once and the device left
    // alone: a camera for culling only (what a part of the light camera's target can show).
    CCamera CullingCamera(const Matrix& projection) const;
    // The device viewport from a rectangle of the virtual 800 x 600 screen.
    void SetViewport(float x1, float y1, float x2, float y2);
    const Viewport& ViewportPixels() const { return viewport_; }

    // 1 unless the sphere lies wholly outside one frustum plane.
    int SphereVisible(const Vector3& centre, float radius) const;
    // 0 when all eight corners lie outside one and the same plane (by more than `margin` metres),
    // else 1.
    int BoxVisible(const Vector3 corners[8], float margin = 0.0f) const;

    Matrix ViewProj() const { return view_ * projection_; }
    Matrix WorldView(const Matrix& world) const { return world * view_; }
    Matrix WorldViewProj(const Matrix& world) const { return world * view_ * projection_; }

    // The world point on the far plane under the virtual screen point (x, y), through `world`.
    void ScreenToWorld(float x, float y, Vector3& point, const Matrix& world) const;
    void ScreenToWorld(float x, float y, Vector3& point) const { ScreenToWorld(x, y, point, MatrixIdentity()); }
    // Virtual screen position and view-space depth of a world point; 1 when it lies in front of the
    // eye and inside the back buffer, 0 otherwise (the outputs are written either way).
    int WorldToScreen(const Vector3& point, float& x, float& y, float& depth) const;

    // Fades of the whole screen over `seconds`; `withSound` also fades the master volume.
    void StartFadeOut(float seconds, int withSound);
    void StartFadeIn(float seconds, int withSound);
    // The fade at a given millisecond time. The state is never reset: after a fade to black the
    // screen stays black until another fade starts.
    FadeLevel FadeAt(uint32_t now) const;
    // Draws the black rectangle of the current fade over the virtual screen (after everything else).
    void DrawFade() const;
    int32_t FadeState() const { return fadeState_; }

    // Around the shadow pass and the map: keep the lens, eye, target, up, previous eye and mode.
    void SaveView();
    void RestoreView();

    // The per-frame controller, `flag` 1 in the game frame: hero view, ground points, the minimum
    // height above the terrain, then UpdateView. dt comes from the millisecond clock.
    void Update(int flag);
    // The same with an explicit step in seconds (capped at 50 ms so that a stall or a pause does not
    // swing the camera round in one frame).
    void UpdateStep(int flag, float seconds);
    // The world the controller reads (hero, input, terrain); nullptr = none (the hero-view step and
    // the terrain check are skipped, the ground points stay).
    void SetSurroundings(const CCameraSurroundings* surroundings) { surroundings_ = surroundings; }

    CameraSaveRecord SaveRecord() const { return {eye_, target_, heroViewDistance_}; }
    // Restores a saved view; the automatic yaw rate stops. Distances outside [35, 45] are clamped.
    void LoadRecord(const CameraSaveRecord& record);

    const Vector3& Eye() const { return eye_; }
    const Vector3& Target() const { return target_; }
    const Vector3& Up() const { return up_; }
    const Vector3& PreviousEye() const { return previousEye_; }
    const Matrix& View() const { return view_; }
    const Matrix& InverseView() const { return inverseView_; }
    const Matrix& Projection() const { return projection_; }
    const Plane& FrustumPlane(int plane) const { return planes_[plane]; }
    float FieldOfView() const { return fieldOfView_; }
    float Aspect() const { return aspect_; }
    float NearDistance() const { return nearDistance_; }
    float FarDistance() const { return farDistance_; }
    float HeroViewDistance() const { return heroViewDistance_; }
    void SetHeroViewDistance(float distance);
    // Radians per second added to the hero-view yaw (scene sequences circle the hero with it).
    void SetAutoYawRate(float rate) { autoYawRate_ = rate; }
    float AutoYawRate() const { return autoYawRate_; }
    // The ground under the screen's centre and its top-right corner, picked by every controller
    // update. A pick that meets no ground (above the horizon, or past the landscape) gives the
    // far-plane point under that screen point set down on the ground plane y = 0, so the same view
    // always gives the same points whatever the camera showed before.
    const Vector3& CentreGroundPoint() const { return centreGroundPoint_; }
    const Vector3& CornerGroundPoint() const { return cornerGroundPoint_; }
    float GroundPointDistance() const { return groundPointDistance_; }

private:
    // The millisecond clock of the controller's step and of the fades.
    static uint32_t Now();
    void StartFade(int32_t state, float seconds, int withSound);
    void PickGroundPoint(float x, float y, Vector3& point) const;
    // The sound listener follows the hero and looks the way the camera looks.
    void UpdateListener() const;
    void ComputeFrustumPlanes();
    void ApplyToDevice() const;
    void UpdateHeroView(float seconds);
    Viewport MathsViewport() const;

    Plane planes_[PLANE_COUNT];
    float fieldOfView_ = 0.0f, aspect_ = 1.0f, farDistance_ = 1.0f, nearDistance_ = 0.1f;
    Vector3 eye_, target_, up_{0, 1, 0};
    Matrix view_ = MatrixIdentity(), inverseView_ = MatrixIdentity(), projection_ = MatrixIdentity();
    int32_t mode_ = CAMERA_MODE_FREE;
    float heroViewDistance_ = kMinHeroViewDistance;
    float autoYawRate_ = 0.0f;
    int32_t fadeState_ = CAMERA_FADE_NONE;
    uint32_t fadeStart_ = 0;
    float fadeSeconds_ = 0.0f;
    int32_t fadeWithSound_ = 0;
    struct SavedView {
        float fieldOfView = 0.0f, aspect = 1.0f, farDistance = 1.0f, nearDistance = 0.1f;
        Vector3 eye, target, up{0, 1, 0};
        Vector3 previousEye;
        int32_t mode = CAMERA_MODE_FREE;
    } saved_;
    Vector3 previousEye_;
    Vector3 centreGroundPoint_, cornerGroundPoint_;
    float groundPointDistance_ = 0.0f;
    uint32_t lastUpdate_ = 0;

    Viewport viewport_{0, 0, 800, 600, 0, 1};
    const CCameraSurroundings* surroundings_ = nullptr;
};
