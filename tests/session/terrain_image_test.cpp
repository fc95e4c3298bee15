// While nothing the terrain, the static objects and the trunks read changes, the main pass puts back
// what they drew the frame before, and when only the creatures' shadows changed it redraws the
// screen rectangle that samples them: the frame must come out as one that clears and draws them in
// full, byte for byte. On the OpenGL device of a hidden window, in the first area of a new game.
#include "app/configuration.h"
#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "platform/clock/clock.h"
#include "platform/gfx/device.h"
#include "render/d3d_render.h"
#include "render/mesh_container.h"
#include "session/game_session.h"
#include "session/terrain_image.h"
#include "support/gl_session.h"
#include "world/land_part.h"
#include "world/landscape.h"
#include "world/static_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Use = CTerrainImage::Use;

class TerrainImage : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartGlGameSession(session, GetParam(), 400, 300));
        // Past the 3 s fade-in; from then on the frames move nothing (a game step of 0).
        for (int frame = 0; frame < 64; ++frame) {
            platform::AdvanceManualClock(50);
            session.Frame();
        }
    }
    void TearDown() override { StopGlGameSession(session); }

    // A frame that moves nothing; the back buffer after it.
    std::vector<uint32_t> StillFrame() {
        session.Frame();
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(g_Render.GetDevice()->ReadSurface(g_Render.GetDevice()->GetBackBuffer(), pixels));
        return pixels;
    }

    // The game's own session: the creatures are culled by its camera.
    CGameSession& session = g_GameSession;
};

TEST_P(TerrainImage, AFrameWithTheKeptTerrainIsTheFrameDrawnInFull) {
    const bool shadows = GetParam() != 0;
    struct Case {
        const char* name;
        std::function<void(CGameSession&)> change;
        Use with, without; // what the terrain pass does with shadows, and without
        bool shows = true; // the frames before and after the change differ
    };
    const Case cases[] = {
        {"nothing changed", [](CGameSession&) {}, Use::Kept, Use::Kept},
        {"the hero shows another animation frame",
         [](CGameSession&) { g_Hero->currentFrame = (g_Hero->currentFrame + 3) % g_Hero->mesh->frameCount; },
         Use::Partial, Use::Kept},
        {"the hero moved by a step",
         [](CGameSession&) {
             g_Hero->worldMatrix.m[3][0] += 0.3f;
             g_Hero->worldMatrix.m[3][2] += 0.2f;
         },
         Use::Partial, Use::Kept},
        {"the camera moved",
         [](CGameSession& s) {
             CCamera& camera = s.MainCamera();
             camera.SetView(camera.Eye() + Vector3{0.5f, 0, 0}, camera.Target() + Vector3{0.5f, 0, 0});
         },
         Use::Full, Use::Full},
        // What the creatures' shadow redraw leaves behind, and the terrain sets again itself.
        {"an earlier pass left other blend factors and lighting",
         [](CGameSession&) {
             g_Render.SetAlphaBlend(0);
             g_Render.SetBlend(gfx::BLEND_ONE, gfx::BLEND_ZERO);
             g_Render.SetLighting(0);
         },
         Use::Kept, Use::Kept},
        // A state the terrain does not set, which it may read; it stays for the frames after. The
        // picture need not show it (without shadows the view does not), the key must.
        {"the sun dimmed",
         [](CGameSession&) {
             gfx::Light sun = g_Render.GetDevice()->GetLight(0);
             sun.diffuse = {0.5f, 0.4f, 0.3f, 1.0f};
             g_Render.GetDevice()->SetLight(0, sun);
         },
         Use::Full, Use::Full, false},
        // The player lowers the detail level: the terrain loses its detail texture at once.
        {"the detail level dropped", [](CGameSession&) { g_Config.details = 0; }, Use::Full, Use::Full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.KeepTerrainImage(true);
        // The first still frame draws in full and keeps the image, the next puts it back.
        StillFrame();
        StillFrame();
        ASSERT_EQ(session.LastTerrainUse(), Use::Kept);
        const std::vector<uint32_t> before = StillFrame();

        c.change(session);
        const std::vector<uint32_t> kept = StillFrame();
        EXPECT_EQ(session.LastTerrainUse(), shadows ? c.with : c.without);
        session.KeepTerrainImage(false);
        const std::vector<uint32_t> full = StillFrame();
        ASSERT_EQ(session.LastTerrainUse(), Use::Full);
        // Two blank frames would agree too: most of the frame is ground, not one colour.
        ASSERT_FALSE(full.empty());
        EXPECT_GT(DifferingPixels(full, std::vector<uint32_t>(full.size(), full.front())),
                  static_cast<int>(full.size() / 2));

        if (c.with != Use::Kept && c.shows) {
            EXPECT_GT(DifferingPixels(before, full), 0) << "the change shows";
        }
        EXPECT_EQ(DifferingPixels(kept, full), 0);
    }
}

// The kept image holds the static objects and trunks too, which sample no shadow layer: over the
// village, a partial redraw round the hero's shadow must draw the houses, the well and the cart it
// cuts through again, and a kept frame must show them as a full one does. Shadows changed far apart
// are redrawn as rectangles of their own, each with everything the pass draws there.
TEST_P(TerrainImage, AFrameOverTheVillageWithTheKeptImageIsTheFrameDrawnInFull) {
    CCamera& camera = session.MainCamera();
    camera.SetMode(CAMERA_MODE_FREE);
    camera.SetView({-95, 40, -63}, {-95, 0, -95});
    camera.UpdateView();
    // The hero beside the static object nearest the view's centre, on the side the light comes
    // from, so that his shadow falls on it and on the ground round it.
    const CStaticObject* nearest = nullptr;
    const Vector3 centre{-95, 0, -95};
    for (uint32_t p = 0; const CLandPart* part = g_Landscape.InnerPart(p); ++p)
        for (uint32_t i = 0; i < part->staticCount; ++i) {
            const CStaticObject& object = *part->staticObjects[i];
            if (object.HasMesh() && (nearest == nullptr || Distance(object.PlacementPosition(), centre) <
                                                               Distance(nearest->PlacementPosition(), centre)))
                nearest = &object;
        }
    ASSERT_NE(nearest, nullptr);
    const Vector3 at = nearest->PlacementPosition() + Vector3{1.5f, 0, -1.5f};
    g_Hero->PlaceAt(at, at + Vector3{0, 0, 1});
    // Frames that move on, so that the landscape and the creatures find what this view shows.
    for (int frame = 0; frame < 2; ++frame) {
        platform::AdvanceManualClock(50);
        session.Frame();
    }
    ASSERT_TRUE(nearest->DrawnIn(nullptr));
    // A villager near the view's centre, far from the hero.
    CAliveObject* villager = nullptr;
    for (int i = 0; i < g_AliveObjectManager.Count() && villager == nullptr; ++i) {
        CAliveObject* c = g_AliveObjectManager.At(i);
        if (c != g_Hero && c->visible != 0 && c->mesh != nullptr && c->mesh->frameCount > 1 &&
            Distance(c->position, g_Hero->position) > 15.0f && Distance(c->position, centre) < 25.0f)
            villager = c;
    }
    ASSERT_NE(villager, nullptr);
    const auto nextFrame = [](CAliveObject& c) { c.currentFrame = (c.currentFrame + 3) % c.mesh->frameCount; };
    int partial = 0;
    size_t mostRectangles = 0;
    const std::vector<std::function<void()>> changes = {
        [] {},
        [&] { nextFrame(*g_Hero); },
        [] { g_Hero->worldMatrix.m[3][0] += 0.3f; },
        [&] {
            nextFrame(*g_Hero);
            nextFrame(*villager);
        },
    };
    for (const auto& change : changes) {
        // The first still frame after the camera moved draws in full, the next keeps the image, the
        // third puts it back.
        session.KeepTerrainImage(true);
        for (int frame = 0; frame < 3; ++frame)
            StillFrame();
        ASSERT_EQ(session.LastTerrainUse(), Use::Kept);
        change();
        const std::vector<uint32_t> kept = StillFrame();
        partial += session.LastTerrainUse() == Use::Partial ? 1 : 0;
        mostRectangles = std::max(mostRectangles, session.LastTerrainRedrawn().size());
        session.KeepTerrainImage(false);
        const std::vector<uint32_t> full = StillFrame();
        EXPECT_EQ(DifferingPixels(kept, full), 0);
    }
    if (GetParam() != 0) {
        EXPECT_GT(partial, 0) << "a redraw round the hero's shadow";
        EXPECT_GE(mostRectangles, 2u) << "the hero's and the villager's shadows redrawn apart";
    }
}

// Only the ground under a rectangle of layer texels, seen along the light, can sample them: the
// heights found for the rectangle hold every ground point in view that samples it, and they are
// closer than the whole view's, which take in the river bed and the hills.
TEST_P(TerrainImage, TheHeightsUnderLayerTexelsHoldTheGroundThatSamplesThem) {
    if (GetParam() == 0) GTEST_SKIP() << "no shadow layers";
    const CCamera& lightCamera = session.LightCamera();
    const Matrix light = lightCamera.View() * lightCamera.Projection();
    const Matrix main = session.MainCamera().View() * session.MainCamera().Projection();
    const int side = g_Render.ShadowSide();
    float wholeLowest = 0, wholeHighest = 0;
    ASSERT_TRUE(g_Landscape.DrawnTerrainHeights(light, ClipBounds::Whole(), wholeLowest, wholeHighest));
    const Vector3 hero = TransformCoord(g_Hero->position, light);
    const int heroColumn = static_cast<int>((hero.x + 1) * 0.5f * side),
              heroRow = static_cast<int>((1 - hero.y) * 0.5f * side);
    bool closer = false;
    int inside = 0;
    // Squares of about 5 m: round the hero, and two more towards the light square's corners.
    const int reach = side / 16;
    for (const auto& [column, row] :
         {std::pair{heroColumn, heroRow}, std::pair{side / 4, side / 4}, std::pair{side / 2, side - side / 4}}) {
        const gfx::Rect changed{column - reach, row - reach, column + reach, row + reach};
        SCOPED_TRACE(testing::Message() << changed.left << "," << changed.top);
        const ClipBounds region = SamplingLightClip(changed, side);
        float lowest = 0, highest = 0;
        if (!g_Landscape.DrawnTerrainHeights(light, region, lowest, highest)) continue;
        EXPECT_GE(lowest, wholeLowest);
        EXPECT_LE(highest, wholeHighest);
        closer = closer || lowest > wholeLowest || highest < wholeHighest;
        for (float x = g_Hero->position.x - 40; x <= g_Hero->position.x + 40; x += 0.1f)
            for (float z = g_Hero->position.z - 40; z <= g_Hero->position.z + 40; z += 0.1f) {
                const Vector3 ground{x, g_Landscape.GetHeight({x, 0, z}), z};
                const Vector3 seen = TransformCoord(ground, main), lit = TransformCoord(ground, light);
                if (std::fabs(seen.x) > 1 || std::fabs(seen.y) > 1 || seen.z < 0 || seen.z > 1) continue;
                if (lit.x < region.minX || lit.x > region.maxX || lit.y < region.minY || lit.y > region.maxY) continue;
                ++inside;
                ASSERT_TRUE(ground.y >= lowest && ground.y <= highest) << x << " " << ground.y << " " << z;
            }
    }
    EXPECT_GT(inside, 2000);
    EXPECT_TRUE(closer);
}

// The screen rectangle of a partial redraw holds every ground point whose shadow coordinates fall
// in the changed texels, for ground between the heights given; with a corner behind the eye there
// is no such rectangle.
TEST(TerrainPixelsSampling, HoldsEveryPointThatSamplesTheTexelsAndGivesUpBehindTheEye) {
    constexpr int kSide = 1024;
    const Matrix light =
        MatrixLookAtLH({30, 100, 20}, {0, 0, 0}, {0, 1, 0}) * MatrixOrthoOffCenterLH(-20, 20, -20, 20, 1, 200);
    const Matrix main =
        MatrixLookAtLH({0, 40, -40}, {0, 0, 0}, {0, 1, 0}) * MatrixPerspectiveFovLH(0.5f, 800.0f / 600.0f, 1, 200);
    const gfx::Viewport viewport{0, 0, 800, 600, 0.0f, 1.0f};
    const gfx::Rect changed{500, 480, 540, 530};
    gfx::Rect pixels;
    ASSERT_TRUE(TerrainPixelsSampling(changed, kSide, light, main, viewport, 0.0f, 3.0f, pixels));
    EXPECT_LT((pixels.right - pixels.left) * (pixels.bottom - pixels.top), 800 * 600 / 10) << "not the whole screen";
    int inside = 0;
    for (float x = -20; x <= 20; x += 0.05f)
        for (float z = -20; z <= 20; z += 0.05f)
            for (const float y : {0.0f, 1.5f, 3.0f}) {
                const Vector3 texel = TransformCoord({x, y, z}, light);
                const float tx = (texel.x + 1) * 0.5f * kSide, ty = (1 - texel.y) * 0.5f * kSide;
                if (tx < changed.left || tx >= changed.right || ty < changed.top || ty >= changed.bottom) continue;
                ++inside;
                const Vector3 screen = TransformCoord({x, y, z}, main);
                const float px = (screen.x + 1) * 400, py = (1 - screen.y) * 300;
                ASSERT_TRUE(px >= pixels.left && px < pixels.right && py >= pixels.top && py < pixels.bottom)
                    << x << " " << y << " " << z;
            }
    EXPECT_GT(inside, 100);

    // The eye stands on the ground under the changed texels, looking along it.
    Matrix clipToWorld;
    ASSERT_TRUE(MatrixInverse(light, clipToWorld));
    const Vector3 top = TransformCoord({(520.0f / kSide) * 2 - 1, 1 - (505.0f / kSide) * 2, 0.0f}, clipToWorld);
    const Vector3 bottom = TransformCoord({(520.0f / kSide) * 2 - 1, 1 - (505.0f / kSide) * 2, 1.0f}, clipToWorld);
    const Vector3 eye = top + (bottom - top) * ((1.5f - top.y) / (bottom.y - top.y));
    const Matrix besideTheRay =
        MatrixLookAtLH(eye, eye + Vector3{1, 0, 0}, {0, 1, 0}) * MatrixPerspectiveFovLH(0.5f, 800.0f / 600.0f, 1, 200);
    EXPECT_FALSE(TerrainPixelsSampling(changed, kSide, light, besideTheRay, viewport, 0.0f, 3.0f, pixels));
}

INSTANTIATE_TEST_SUITE_P(Shadows, TerrainImage, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Shadows" + std::to_string(info.param);
                         });

} // namespace
