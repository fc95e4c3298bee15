#include "app/app_state.h"
#include "app/configuration.h"
#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "math/matrix.h"
#include "platform/clock/clock.h"
#include "platform/gfx/device.h"
#include "platform/gfx/null_device.h"
#include "render/d3d_render.h"
#include "resources/pack_manager.h"
#include "session/game_session.h"

#include <gtest/gtest.h>

namespace {

// Shadow-map coordinates of a world point, straight from the light camera.
Vector3 ShadowCoordinates(const CCamera& light, const Vector3& world) {
    const Vector3 clip = TransformCoord(world, light.View() * light.Projection());
    return {clip.x * 0.5f + 0.5f, -clip.y * 0.5f + 0.5f, clip.z};
}

class ShadowTextureMatrices : public ::testing::Test {
protected:
    void SetUp() override {
        platform::UseManualClock(1000);
        ASSERT_EQ(session.Init(), 1);
        session.MainCamera().SetView({30, 60, -10}, {0, 0, 40});
        session.MainCamera().UpdateView();
        session.LightCamera().SetView(focus - Vector3{-0.5f, -0.7f, 0.5f} * 100.0f, focus);
        session.LightCamera().UpdateView();
    }
    void TearDown() override { platform::UseSystemClock(); }
    CGameSession session;
    const Vector3 focus{12, 3, 40};
};

TEST_F(ShadowTextureMatrices, CameraSpacePositionsReachTheLightCamerasMap) {
    const Matrix worlds[] = {MatrixIdentity(), MatrixRotationY(0.7f) * MatrixTranslation(5, 1, 38)};
    const Vector3 points[] = {{0, 0, 0}, {2, 1, -3}, {-4, 0.5f, 6}};
    for (const Matrix& world : worlds)
        for (const Vector3& local : points) {
            const Vector3 cameraSpace = TransformCoord(local, world * session.MainCamera().View());
            const Vector3 mapped = TransformCoord(cameraSpace, session.ShadowTextureMatrix(world));
            const Vector3 expected = ShadowCoordinates(session.LightCamera(), TransformCoord(local, world));
            EXPECT_NEAR(mapped.x, expected.x, 1e-4f);
            EXPECT_NEAR(mapped.y, expected.y, 1e-4f);
        }
}

TEST_F(ShadowTextureMatrices, TheFocusLandsInTheCentreOfTheMapForBothPaths) {
    const Vector3 cameraSpace = TransformCoord(focus, session.MainCamera().View());
    const Vector3 fixedFunction = TransformCoord(cameraSpace, session.ShadowTextureMatrix(MatrixIdentity()));
    EXPECT_NEAR(fixedFunction.x, 0.5f, 1e-4f);
    EXPECT_NEAR(fixedFunction.y, 0.5f, 1e-4f);
    const Vector3 effect = TransformCoord(focus, session.ShadowTextureMatrixForEffects());
    EXPECT_NEAR(effect.x, 0.5f, 1e-4f);
    EXPECT_NEAR(effect.y, 0.5f, 1e-4f);
    // 10 m to the light camera's right is a quarter of the 40 m map further right.
    const Matrix lightToWorld = session.LightCamera().InverseView();
    const Vector3 right = Normalise(TransformNormal({1, 0, 0}, lightToWorld));
    EXPECT_NEAR(TransformCoord(focus + right * 10.0f, session.ShadowTextureMatrixForEffects()).x, 0.75f, 1e-4f);
}

// The layers are drawn again only when what they show changes; every other frame the scene samples
// the layers as they are.
int g_shadowPrimitivesAtClear = -1;
void RecordShadowPrimitives(FrameStep step) {
    if (step == STEP_CLEAR) g_shadowPrimitivesAtClear = g_Render.ShadowPrimitives();
}

class ShadowLayerCache : public ::testing::Test {
protected:
    void SetUp() override {
        platform::UseManualClock(1000);
        g_Config = GameConfig{};
        g_Config.shadows = 1;
        g_appActive = 1;
        g_PackManager.Open(false);
        ASSERT_EQ(g_Render.CreateDeviceOn(gfx::CreateNullDevice({})), 0);
        ASSERT_EQ(session.Init(), 1);
        session.SetStepObserver(RecordShadowPrimitives);
        session.NewGame(1);
    }
    void TearDown() override {
        session.Release();
        g_Render.FreeD3DRender();
        g_PackManager.Shutdown();
        platform::UseSystemClock();
    }
    // The shadow primitives the frame drew (-1 when it had no shadow pass).
    int Frame() {
        platform::AdvanceManualClock(20);
        g_shadowPrimitivesAtClear = -1;
        session.Frame();
        return g_shadowPrimitivesAtClear;
    }
    // Frames that drew the layers before one that did not (a camera settles on the hero within a
    // frame or two); -1 when none stays quiet. `full` tells whether one of them drew them in full.
    int FramesUntilQuiet(bool* full = nullptr) {
        if (full != nullptr) *full = false;
        for (int frames = 0; frames < 5; ++frames) {
            if (Frame() == 0) return frames;
            if (full != nullptr) *full = *full || session.LastShadowUpdate() == CGameSession::ShadowUpdate::Full;
        }
        return -1;
    }
    CGameSession session;
};

TEST_F(ShadowLayerCache, LayersAreDrawnWhenWhatTheyShowChangesAndOnlyThen) {
    EXPECT_GT(FramesUntilQuiet(), 0) << "a new game draws the layers";
    const Vector3 focus = session.ShadowFocus();
    EXPECT_EQ(Frame(), 0) << "same cameras, same layers";
    EXPECT_FALSE(session.ShadowLayersDrawn());
    EXPECT_EQ(session.ShadowFocus(), focus);

    bool full = false;
    session.MainCamera().SetHeroViewDistance(session.MainCamera().HeroViewDistance() + 2.0f);
    EXPECT_GT(FramesUntilQuiet(&full), 0) << "the main camera moved back";
    EXPECT_FALSE(full) << "the layers move with the light camera";
    session.InvalidateShadowLayers();
    EXPECT_EQ(FramesUntilQuiet(&full), 1) << "a caster asked";
    EXPECT_TRUE(full);
    session.NewGame(2);
    EXPECT_GT(FramesUntilQuiet(&full), 0) << "another area";
    EXPECT_TRUE(full);

    // A lost device is found lost by one present and reset by a later one, with new targets.
    g_Render.SimulateDeviceLoss(0);
    const uint32_t generation = g_Render.ShadowGeneration();
    for (int frame = 0; frame < 4 && g_Render.ShadowGeneration() == generation; ++frame)
        EXPECT_EQ(Frame(), 0);
    ASSERT_NE(g_Render.ShadowGeneration(), generation);
    EXPECT_EQ(FramesUntilQuiet(&full), 1) << "the targets were made again";
    EXPECT_TRUE(full);
}

// A creature that moves under still cameras is redrawn alone, within a scissor rectangle round it;
// the full pass before keeps the static casters for that only when the cameras stood still.
TEST_F(ShadowLayerCache, OnlyTheCreaturesAreRedrawnWhenOnlyTheyChanged) {
    ASSERT_GT(FramesUntilQuiet(), 0);
    ASSERT_NE(g_Hero, nullptr);
    auto& device = static_cast<gfx::NullDevice&>(*g_Render.GetDevice());
    const auto moveHero = [&] {
        g_Hero->worldMatrix.m[3][0] += 0.25f;
        device.ClearDraws();
        session.RenderShadows();
        return session.LastShadowUpdate();
    };
    // The new game's first passes changed the static casters: no copy of them was kept.
    EXPECT_EQ(moveHero(), CGameSession::ShadowUpdate::Full);
    EXPECT_EQ(moveHero(), CGameSession::ShadowUpdate::Creatures);
    const int side = g_Render.ShadowSide();
    ASSERT_FALSE(device.Draws().empty());
    for (const gfx::DrawRecord& draw : device.Draws()) {
        ASSERT_TRUE(draw.scissor.has_value()) << "a draw of the whole target";
        const gfx::Rect& r = *draw.scissor;
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= side && r.bottom <= side);
        EXPECT_LT((r.right - r.left) * (r.bottom - r.top), side * side / 4);
    }
    EXPECT_EQ(device.GetRenderState(gfx::RS_SCISSORTESTENABLE), 0u);

    CCamera& camera = session.MainCamera();
    camera.SetView(camera.Eye() + Vector3{0, 1, 0}, camera.Target());
    camera.UpdateView();
    EXPECT_EQ(moveHero(), CGameSession::ShadowUpdate::Moved) << "the camera moved";
    EXPECT_EQ(moveHero(), CGameSession::ShadowUpdate::Full) << "still again: a copy of the static casters";
    EXPECT_EQ(moveHero(), CGameSession::ShadowUpdate::Creatures);
}

TEST_F(ShadowLayerCache, FramesThatKeepTheLayersStillShadeTheTerrainWithLayerZero) {
    ASSERT_GT(FramesUntilQuiet(), 0);
    auto& device = *g_Render.GetDevice();
    const Matrix drawnMatrix = session.ShadowTextureMatrix(MatrixIdentity());
    Frame();
    ASSERT_FALSE(session.ShadowLayersDrawn());
    // The light camera and the matrices the scene projects the layer with are those of the layers.
    EXPECT_EQ(session.ShadowTextureMatrix(MatrixIdentity()), drawnMatrix);
    EXPECT_EQ(session.ActiveCamera(), &session.MainCamera());
    EXPECT_EQ(device.GetTextureStageState(0, gfx::TSS_COLOROP), gfx::TOP_MODULATE);
}

} // namespace
