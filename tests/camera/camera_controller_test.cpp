#include "camera_test_world.h"

#include "app/globals.h"
#include "render/d3d_render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace {

constexpr float kStep = 0.02f;

class HeroViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Render.SetScreenMetrics({800, 1, 600, 1});
        camera.Init({0, 50, 40}, {0, 0, 0}, 0.5235988f, 1.1f, 1.0f, 200.0f);
        camera.SetMode(CAMERA_MODE_HERO_VIEW);
        camera.SetSurroundings(&world);
        world.hero.position = {10, 0, 5};
        world.hero.facing = {0, 0, 1};
        world.hero.playerControlled = 1;
    }
    void Run(int frames, float seconds = kStep) {
        for (int i = 0; i < frames; ++i)
            camera.UpdateStep(1, seconds);
    }
    float HorizontalDistance() const {
        const Vector3 d = camera.Eye() - camera.Target();
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
    // Where a world point lies across the view: negative left of the centre line, positive right.
    float ViewX(const Vector3& p) const { return TransformCoord(p, camera.View()).x; }

    FakeSurroundings world;
    CCamera camera;
};

TEST_F(HeroViewTest, FollowsTheHeroAtAFixedPitch) {
    world.keys.left = 1;
    for (int i = 0; i < 40; ++i) {
        Run(1);
        EXPECT_EQ(camera.Target(), world.hero.position);
        EXPECT_NEAR(camera.Eye().y - camera.Target().y, 1.25f * HorizontalDistance(), 1e-3f);
        EXPECT_NEAR(Distance(camera.Eye(), camera.Target()), camera.HeroViewDistance(), 1e-3f);
    }
    world.hero.position = {-30, 4, 12};
    const Vector3 before = camera.Eye();
    Run(1);
    EXPECT_NEAR(camera.Eye().y - 4.0f, 1.25f * HorizontalDistance(), 1e-3f);
    EXPECT_EQ(camera.PreviousEye(), before);
}

TEST_F(HeroViewTest, ZoomStaysBetween35And45) {
    world.keys.down = 1;
    Run(10);
    EXPECT_NEAR(camera.HeroViewDistance(), 35.0f + 40.0f * kStep * 10, 1e-3f) << "40 m/s while held";
    Run(100);
    EXPECT_EQ(camera.HeroViewDistance(), 45.0f);
    world.keys.down = 0;
    world.keys.up = 1;
    Run(100);
    EXPECT_EQ(camera.HeroViewDistance(), 35.0f);
    // The keys do nothing while a scene sequence controls the hero.
    world.keys.up = 0;
    world.keys.down = 1;
    world.hero.playerControlled = 0;
    Run(10);
    EXPECT_EQ(camera.HeroViewDistance(), 35.0f);
}

TEST_F(HeroViewTest, ArrowsTurnAtOneRadianPerSecondAndAStallDoesNotSwingTheCamera) {
    // Left adds yaw, Right takes it away: the eye's bearing round the hero (atan2 of x over z in
    // this left-handed world) grows with Left and shrinks with Right.
    auto bearing = [this] {
        const Vector3 d = camera.Eye() - camera.Target();
        return std::atan2(d.x, d.z);
    };
    Run(1);
    for (const auto& [left, right, turn] : {std::tuple{1, 0, 0.04f}, std::tuple{0, 1, -0.04f}}) {
        world.keys.left = left;
        world.keys.right = right;
        const float before = bearing();
        Run(1, 0.04f);
        EXPECT_NEAR(bearing() - before, turn, 1e-4f) << (left ? "Left" : "Right");
    }
    // In view terms: held Left, a point just north of the hero drifts to the right of the view.
    world.keys.left = 1;
    world.keys.right = 0;
    const Vector3 ahead = world.hero.position + Vector3{0, 0, 10};
    const float x0 = ViewX(ahead);
    Run(10, 0.05f);
    EXPECT_GT(ViewX(ahead), x0);
    // A ten-second hitch turns no more than a 50 ms frame would.
    const float start = bearing();
    Run(1, 10.0f);
    EXPECT_NEAR(bearing() - start, 0.05f, 1e-4f);
}

TEST_F(HeroViewTest, AutoCameraTurnsTowardsWhereTheHeroFaces) {
    world.hero.facing = {1, 0, 0};
    Run(1);
    const Vector3 aim = world.hero.position + world.hero.facing * 100.0f;
    const float first = ViewX(aim);
    Run(50);
    EXPECT_FLOAT_EQ(ViewX(aim), first) << "auto-camera off: no turn";
    world.keys.autoCamera = 1;
    Run(50);
    EXPECT_LT(std::fabs(ViewX(aim)), std::fabs(first)) << "the aim point moves towards the centre line";
    // Holding an arrow overrides the automatic turn.
    world.keys.autoCamera = 1;
    world.keys.right = 1;
    const float held = ViewX(aim);
    Run(5);
    EXPECT_NE(ViewX(aim), held);
}

TEST_F(HeroViewTest, TalkingTurnsTowardsThePartnerEvenWithAutoCameraOff) {
    Run(1);
    world.hero.talking = 1;
    world.hero.playerControlled = 0;
    world.hero.partnerPosition = {30, 0, 5};
    world.hero.partnerFacing = {-1, 0, 0}; // facing the hero; the aim point lies behind the partner
    const Vector3 aim = world.hero.partnerPosition - world.hero.partnerFacing * 100.0f;
    const float first = ViewX(aim);
    Run(100);
    EXPECT_LT(std::fabs(ViewX(aim)), std::fabs(first));
}

TEST_F(HeroViewTest, EyeStaysTwoMetresAboveTheTerrain) {
    world.height = [](float x, float) { return x < 0 ? 200.0f : 1.0f; };
    Run(1);
    EXPECT_GT(camera.Eye().y, 3.0f) << "the pitch keeps it far above low ground";
    world.hero.position = {-5, 0, 0};
    Run(1);
    EXPECT_NEAR(camera.Eye().y, 202.0f, 1e-4f);
    // The game's other updates (flag 0) leave the height alone.
    camera.UpdateStep(0, kStep);
    EXPECT_LT(camera.Eye().y, 100.0f);
}

TEST_F(HeroViewTest, GroundPointsAreTheCentreAndCornerPicks) {
    Run(2);
    // Centre of the screen: the hero stands on the plane at the target.
    EXPECT_NEAR(camera.CentreGroundPoint().x, 10.0f, 0.05f);
    EXPECT_NEAR(camera.CentreGroundPoint().z, 5.0f, 0.05f);
    EXPECT_NEAR(camera.CentreGroundPoint().y, 0.0f, 1e-4f);
    EXPECT_GT(camera.GroundPointDistance(), 10.0f);
    EXPECT_NEAR(camera.GroundPointDistance(), Distance(camera.CentreGroundPoint(), camera.CornerGroundPoint()), 1e-4f);
}

TEST_F(HeroViewTest, AMissedPickGivesTheSameGroundPointsWhateverCameBefore) {
    world.hasHero = false;
    // Over the horizon at the top of the screen: the corner ray meets no ground.
    const Vector3 eye = {0, 10, 0}, target = {100, 5, 0};
    CCamera fresh;
    fresh.Init(eye, target, 0.5235988f, 1.1f, 1.0f, 200.0f);
    fresh.SetSurroundings(&world);
    fresh.UpdateStep(0, kStep);
    camera.SetMode(CAMERA_MODE_FREE);
    camera.SetView({-300, 400, 200}, {300, 0, -200}); // a history whose corner pick hit far away
    camera.UpdateView();
    camera.UpdateStep(0, kStep);
    camera.SetView(eye, target);
    camera.UpdateView();
    camera.UpdateStep(0, kStep);
    EXPECT_EQ(camera.CornerGroundPoint(), fresh.CornerGroundPoint());
    EXPECT_EQ(camera.GroundPointDistance(), fresh.GroundPointDistance());
    // The missed corner lies under its far-plane point.
    Vector3 far;
    fresh.ScreenToWorld(800, 0, far);
    EXPECT_NEAR(fresh.CornerGroundPoint().x, far.x, 1e-3f);
    EXPECT_NEAR(fresh.CornerGroundPoint().z, far.z, 1e-3f);
    EXPECT_EQ(fresh.CornerGroundPoint().y, 0.0f);
}

TEST_F(HeroViewTest, WithoutAHeroTheViewStaysWhereItWas) {
    world.hasHero = false;
    Run(5);
    EXPECT_EQ(camera.Eye(), (Vector3{0, 50, 40}));
    EXPECT_EQ(camera.Target(), (Vector3{0, 0, 0}));
    camera.SetSurroundings(nullptr);
    Run(5);
    EXPECT_EQ(camera.Eye(), (Vector3{0, 50, 40}));
}

} // namespace
