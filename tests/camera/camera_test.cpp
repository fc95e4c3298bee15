#include "app/globals.h"
#include "render/camera.h"
#include "render/d3d_render.h"

#include <utility>

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { g_Render.SetScreenMetrics({800, 1, 600, 1}); }
    void TearDown() override { g_Render.SetScreenMetrics({800, 1, 600, 1}); }
};

TEST_F(CameraTest, InitBuildsTheGameLensAndAnInverseView) {
    CCamera camera;
    camera.Init({0, 50, 40}, {0, 0, 0}, 0.5235988f, 1.1f, 1.0f, 200.0f);
    const Matrix& p = camera.Projection();
    const float h = std::cos(0.5235988f / 2) / std::sin(0.5235988f / 2);
    EXPECT_NEAR(p.m[0][0], h / 1.1f, 1e-5f);
    EXPECT_NEAR(p.m[1][1], h, 1e-5f);
    EXPECT_NEAR(p.m[2][2], 200.0f / 199.0f, 1e-6f);
    EXPECT_EQ(p.m[2][3], 1.0f);
    EXPECT_NEAR(p.m[3][2], -200.0f / 199.0f, 1e-5f);
    EXPECT_EQ(p.m[3][3], 0.0f);
    EXPECT_EQ(camera.Mode(), CAMERA_MODE_FREE);
    EXPECT_EQ(camera.HeroViewDistance(), 35.0f);
    EXPECT_EQ(camera.Up(), (Vector3{0, 1, 0}));
    const Matrix product = camera.View() * camera.InverseView();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(product.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f);
    // The inverse view carries the eye in its translation row.
    ExpectNear({camera.InverseView().m[3][0], camera.InverseView().m[3][1], camera.InverseView().m[3][2]}, {0, 50, 40},
               1e-4f);
    EXPECT_EQ(camera.ViewportPixels(), (Viewport{0, 0, 800, 600, 0, 1}));
}

// A 90-degree square frustum at the origin looking along +z: the side planes are x = +-z, y = +-z.
CCamera SquareFrustum() {
    CCamera camera;
    camera.Init({0, 0, 0}, {0, 0, 1}, 1.5707964f, 1.0f, 1.0f, 100.0f);
    return camera;
}

TEST_F(CameraTest, FrustumPlanesAreUnitAndPointInwards) {
    const CCamera camera = SquareFrustum();
    for (int i = 0; i < PLANE_COUNT; ++i) {
        const Plane& p = camera.FrustumPlane(i);
        EXPECT_NEAR(std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c), 1.0f, 1e-5f) << i;
        EXPECT_GT(PlaneDotCoord(p, {0, 0, 50}), 0.0f) << "a point on the axis is inside plane " << i;
    }
    EXPECT_NEAR(PlaneDotCoord(camera.FrustumPlane(PLANE_RIGHT), {10, 0, 10}), 0.0f, 1e-4f);
    EXPECT_NEAR(PlaneDotCoord(camera.FrustumPlane(PLANE_TOP), {0, 10, 10}), 0.0f, 1e-4f);
    // The near plane is w + z of the clip space, which for this projection lies at n f / (2 f - n),
    // a little nearer than the near distance: culling errs on the side of drawing.
    EXPECT_NEAR(PlaneDotCoord(camera.FrustumPlane(PLANE_NEAR), {3, 0, 100.0f / 199.0f}), 0.0f, 1e-4f);
    EXPECT_NEAR(PlaneDotCoord(camera.FrustumPlane(PLANE_FAR), {0, -7, 100}), 0.0f, 1e-3f);
    EXPECT_LT(PlaneDotCoord(camera.FrustumPlane(PLANE_LEFT), {-20, 0, 10}), 0.0f);
    EXPECT_LT(PlaneDotCoord(camera.FrustumPlane(PLANE_BOTTOM), {0, -20, 10}), 0.0f);
}

TEST_F(CameraTest, SphereOutsideAPlaneIsVisibleWhileItReachesIn) {
    const CCamera camera = SquareFrustum();
    // (15, 0, 10) lies 5 / sqrt(2) = 3.536 outside the right plane.
    EXPECT_EQ(camera.SphereVisible({15, 0, 10}, 3.6f), 1);
    EXPECT_EQ(camera.SphereVisible({15, 0, 10}, 3.5f), 0);
    EXPECT_EQ(camera.SphereVisible({0, 0, -2}, 3.5f), 1) << "behind the eye but reaching past the near plane";
    EXPECT_EQ(camera.SphereVisible({0, 0, -2}, 2.5f), 0);
    EXPECT_EQ(camera.SphereVisible({0, 0, 104}, 4.5f), 1);
    EXPECT_EQ(camera.SphereVisible({0, 0, 105}, 4.5f), 0);
    EXPECT_EQ(camera.SphereVisible({0, 0, 50}, 0.0f), 1);
}

void BoxCorners(const Vector3& lo, const Vector3& hi, Vector3 corners[8]) {
    for (int i = 0; i < 8; ++i)
        corners[i] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
}

TEST_F(CameraTest, BoxIsInvisibleOnlyWhenAllCornersLieOutsideOnePlane) {
    const CCamera camera = SquareFrustum();
    Vector3 corners[8];
    BoxCorners({20, -1, 5}, {30, 1, 10}, corners);
    EXPECT_EQ(camera.BoxVisible(corners), 0) << "wholly right of the frustum";
    BoxCorners({5, -1, 5}, {30, 1, 10}, corners);
    EXPECT_EQ(camera.BoxVisible(corners), 1) << "one corner inside";
    BoxCorners({-50, -50, 20}, {50, 50, 30}, corners);
    EXPECT_EQ(camera.BoxVisible(corners), 1) << "all corners outside, but of different planes";
    // Beyond the frustum's far right edge: each corner is outside the right or the far plane, never
    // all outside the same one, so the box counts as visible although it misses the frustum.
    BoxCorners({101, -1, 95}, {120, 1, 110}, corners);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(camera.SphereVisible(corners[i], 0.0f), 0);
    EXPECT_EQ(camera.BoxVisible(corners), 1);
}

TEST_F(CameraTest, WorldToScreenAndBackMeetOnTheViewRay) {
    for (const ScreenMetrics metrics : {ScreenMetrics{800, 1, 600, 1}, ScreenMetrics{1280, 1.6f, 960, 1.6f}}) {
        g_Render.SetScreenMetrics(metrics);
        CCamera camera;
        camera.Init({0, 50, 40}, {0, 0, 0}, 0.5235988f, 1.1f, 1.0f, 200.0f);
        float x = 0, y = 0, depth = 0;
        ASSERT_EQ(camera.WorldToScreen({0, 0, 0}, x, y, depth), 1);
        EXPECT_NEAR(x, 400.0f, 1e-2f);
        EXPECT_NEAR(y, 300.0f, 1e-2f);
        EXPECT_NEAR(depth, Length({0, 50, 40}), 1e-3f);
        for (const Vector3 p : {Vector3{7, 1, -4}, Vector3{-10, 3, 6}, Vector3{2, 0, 12}}) {
            ASSERT_EQ(camera.WorldToScreen(p, x, y, depth), 1);
            Vector3 far;
            camera.ScreenToWorld(x, y, far);
            // The far point, the eye and p are collinear, and p lies `depth` along the view axis.
            const Vector3 ray = Normalise(far - camera.Eye());
            const Vector3 toPoint = p - camera.Eye();
            ExpectNear(ray * Length(toPoint), toPoint, 2e-3f * Length(toPoint));
        }
    }
}

TEST_F(CameraTest, WorldToScreenRejectsPointsBehindTheEyeOrOffTheBackBuffer) {
    CCamera camera;
    camera.Init({0, 50, 40}, {0, 0, 0}, 0.5235988f, 1.1f, 1.0f, 200.0f);
    float x = 0, y = 0, depth = 0;
    EXPECT_EQ(camera.WorldToScreen({0, 100, 80}, x, y, depth), 0);
    EXPECT_LT(depth, 0.0f);
    EXPECT_EQ(camera.WorldToScreen({60, 0, 0}, x, y, depth), 0);
    EXPECT_LT(x, 0.0f) << "world +x lies to the left of a camera looking towards -z";
    // A viewport in virtual units maps onto pixels at the device's scale.
    g_Render.SetScreenMetrics({1024, 1.28f, 768, 1.28f});
    camera.SetViewport(100, 50, 500, 350);
    EXPECT_EQ(camera.ViewportPixels(), (Viewport{128, 64, 512, 384, 0, 1}));
    // The whole screen given back in virtual units covers every pixel, whatever the float scale.
    for (const auto& [width, height] : {std::pair{1920.0f, 1080.0f}, {1366.0f, 768.0f}, {1600.0f, 900.0f}}) {
        const float sx = width / 800.0f, sy = height / 600.0f;
        g_Render.SetScreenMetrics({width, sx, height, sy});
        camera.SetViewport(0, 0, width / sx, height / sy);
        EXPECT_EQ(camera.ViewportPixels(), (Viewport{0, 0, width, height, 0, 1})) << width << "x" << height;
    }
}

TEST_F(CameraTest, SaveAndRestoreViewAndTheSaveRecord) {
    CCamera camera;
    camera.Init({0, 50, 40}, {0, 0, 0}, 0.5235988f, 1.1f, 1.0f, 200.0f);
    camera.SetMode(CAMERA_MODE_HERO_VIEW);
    camera.SaveView();
    const Matrix view = camera.View();
    camera.SetMode(CAMERA_MODE_FREE);
    camera.SetView({5, 100, 5}, {0, 0, 0}, {0, 0, 1});
    camera.RestoreView();
    EXPECT_EQ(camera.Mode(), CAMERA_MODE_HERO_VIEW);
    EXPECT_EQ(camera.Eye(), (Vector3{0, 50, 40}));
    EXPECT_EQ(camera.Up(), (Vector3{0, 1, 0}));
    EXPECT_EQ(camera.View(), view);

    camera.SetAutoYawRate(0.3f);
    const CameraSaveRecord record{{1, 60, 2}, {1, 0, -40}, 41.0f};
    camera.LoadRecord(record);
    EXPECT_EQ(camera.Eye(), record.eye);
    EXPECT_EQ(camera.Target(), record.target);
    EXPECT_EQ(camera.HeroViewDistance(), 41.0f);
    EXPECT_EQ(camera.AutoYawRate(), 0.0f);
    const CameraSaveRecord back = camera.SaveRecord();
    EXPECT_EQ(back.eye, record.eye);
    EXPECT_EQ(back.heroViewDistance, 41.0f);
    // A damaged record keeps the view sane.
    camera.LoadRecord({{NAN, 0, 0}, {0, 0, 0}, 1000.0f});
    EXPECT_EQ(camera.Eye(), record.eye);
    EXPECT_EQ(camera.HeroViewDistance(), 45.0f);
    camera.LoadRecord({{0, 50, 0}, {0, 0, 0}, NAN});
    EXPECT_EQ(camera.HeroViewDistance(), 35.0f);
}

} // namespace
