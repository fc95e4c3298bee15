// Pictures drawn through the render device on OpenGL (Mesa's software renderer under the offscreen
// driver), read back from the back buffer and compared with what the virtual coordinates promise.
// Each test also saves its picture under <build>/test_screens for a look.
#include "render_fixture.h"

#include "app/configuration.h"
#include "app/debug_log.h"
#include "app/globals.h"
#include "formats/pack_tree.h"
#include "render/d3d_render.h"
#include "render/primitives.h"
#include "render/sprite.h"
#include "resources/pack_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kBackground = 0xFF204060;
constexpr int kGridSide = 64;

// A texture whose every texel differs from its neighbours: red grows along x, green along y.
uint32_t GridTexel(int x, int y) {
    return 0xFF000000u | static_cast<uint32_t>(x * 4 + 2) << 16 | static_cast<uint32_t>(y * 4 + 2) << 8 | 0x4D;
}

class RenderImageTest : public ::testing::Test {
protected:
    bool Start(uint32_t width, uint32_t height) {
        std::unique_ptr<gfx::Device> gl = GlDevice(width, height);
        if (gl == nullptr || g_Render.CreateDeviceOn(std::move(gl)) != 0) return false;
        device = g_Render.GetDevice();
        return true;
    }
    void TearDown() override { g_Render.FreeD3DRender(); }

    void BeginFrame() {
        device->Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, kBackground, 1.0f, 0);
        device->BeginScene();
    }
    // Ends the frame and reads the back buffer; keeps a copy of the picture under `name`.
    std::vector<uint32_t> EndFrame(const std::string& name) {
        device->EndScene();
        const std::filesystem::path folder = std::filesystem::path(EK_BUILD_DIR) / "test_screens";
        std::filesystem::create_directories(folder);
        EXPECT_EQ(g_Render.SaveScreenshot((folder / (name + ".png")).c_str()), 1);
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(device->ReadSurface(device->GetBackBuffer(), pixels));
        width = static_cast<int>(device->Params().backBufferWidth);
        return pixels;
    }
    uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) const { return pixels[size_t(y) * width + x]; }

    RenderFolder folder;
    gfx::Device* device = nullptr;
    int width = 0;
};

struct ScreenSize {
    uint32_t width, height;
};

class SpritePlacement : public RenderImageTest, public ::testing::WithParamInterface<ScreenSize> {};

TEST_P(SpritePlacement, ATexturedSpriteLandsTexelExactlyWhereItsVirtualCoordinatesSay) {
    const ScreenSize size = GetParam();
    ASSERT_TRUE(Start(size.width, size.height));
    std::vector<uint32_t> grid(kGridSide * kGridSide);
    for (int y = 0; y < kGridSide; ++y)
        for (int x = 0; x < kGridSide; ++x)
            grid[size_t(y) * kGridSide + x] = GridTexel(x, y);
    g_Config.bmpToJpg = 0; // the lossless file, texel for texel
    WriteBmp("Tex/Grid.bmp", kGridSide, kGridSide, grid);
    const int id = g_Render.LoadTexture("Tex/Grid.bmp");
    ASSERT_NE(id, -1);

    // One texel per pixel: the sprite spans side - 1 pixels between the centres of its edge texels.
    const float scale = g_Render.ScaleX();
    const float x0 = 100.0f, y0 = 125.0f;
    const float span = static_cast<float>(kGridSide - 1) / scale;
    CSprite sprite;
    sprite.Setup(id, kGridSide, 0, 0, kGridSide, kGridSide);
    BeginFrame();
    sprite.Draw(x0, y0, x0 + span, y0 + span, 0xFFFFFFFF);
    const std::vector<uint32_t> pixels = EndFrame("sprite_" + std::to_string(size.width));

    const int px = static_cast<int>(x0 * scale), py = static_cast<int>(y0 * g_Render.ScaleY());
    int worst = 0;
    for (int y = 0; y < kGridSide - 1; ++y)
        for (int x = 0; x < kGridSide - 1; ++x)
            worst = std::max(worst, ColourDistance(At(pixels, px + x, py + y), GridTexel(x, y)));
    EXPECT_LE(worst, 2);
    // Nothing outside the sprite's pixels.
    for (int i = 0; i < kGridSide - 1; ++i) {
        EXPECT_EQ(At(pixels, px - 1, py + i) & 0xFFFFFF, kBackground & 0xFFFFFF) << i;
        EXPECT_EQ(At(pixels, px + kGridSide - 1, py + i) & 0xFFFFFF, kBackground & 0xFFFFFF) << i;
        EXPECT_EQ(At(pixels, px + i, py - 1) & 0xFFFFFF, kBackground & 0xFFFFFF) << i;
        EXPECT_EQ(At(pixels, px + i, py + kGridSide - 1) & 0xFFFFFF, kBackground & 0xFFFFFF) << i;
    }
    EXPECT_EQ(g_Render.MainPrimitives(), 2);
}

INSTANTIATE_TEST_SUITE_P(Modes, SpritePlacement, ::testing::Values(ScreenSize{800, 600}, ScreenSize{1024, 768}),
                         [](const auto& info) { return std::to_string(info.param.width); });

TEST_F(RenderImageTest, AnOpaqueRectangleCoversAndOneTranslucentCornerBlendsTheWhole) {
    ASSERT_TRUE(Start(800, 600));
    BeginFrame();
    DrawRect(100, 100, 300, 300, 0xFFC08040, -1);
    EXPECT_EQ(device->GetRenderState(gfx::RS_ALPHABLENDENABLE), 0u);
    DrawRect(400, 100, 600, 300, 0x00FFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, -1);
    EXPECT_EQ(device->GetRenderState(gfx::RS_ALPHABLENDENABLE), 1u);
    DrawRectAlpha(100, 400, 300, 500, 0x80FFFFFF, -1);
    const std::vector<uint32_t> pixels = EndFrame("rectangles");

    EXPECT_LE(ColourDistance(At(pixels, 100, 100), 0xFFC08040), 1);
    EXPECT_LE(ColourDistance(At(pixels, 299, 299), 0xFFC08040), 1);
    EXPECT_EQ(At(pixels, 300, 200) & 0xFFFFFF, kBackground & 0xFFFFFF);
    EXPECT_EQ(At(pixels, 99, 200) & 0xFFFFFF, kBackground & 0xFFFFFF);
    // Alpha runs from 0 at the top-left corner to 1 at the others.
    EXPECT_LE(ColourDistance(At(pixels, 400, 100), kBackground), 3);
    EXPECT_LE(ColourDistance(At(pixels, 599, 299), 0xFFFFFFFF), 3);
    const uint32_t middle = At(pixels, 450, 150); // alpha 0.5 inside the top-left triangle
    EXPECT_LE(ColourDistance(middle, 0xFF8F9FAF), 6);
    // Half white over the background.
    EXPECT_LE(ColourDistance(At(pixels, 200, 450), 0xFF8F9FAF), 3);
}

TEST_F(RenderImageTest, ATextureLoadedIntoTheSlotOfAReleasedBoundOneIsDrawn) {
    ASSERT_TRUE(Start(800, 600));
    g_Config.bmpToJpg = 0;
    WritePlainBmp("Tex/A.bmp", 4, 0xFFC02020);
    WritePlainBmp("Tex/B.bmp", 4, 0xFF20C020);
    const int a = g_Render.LoadTexture("Tex/A.bmp");
    ASSERT_NE(a, -1);
    BeginFrame();
    DrawRect(100, 100, 200, 200, 0xFFFFFFFF, a); // A is now the bound stage-0 texture
    g_Render.ReleaseTexture(a);
    const int b = g_Render.LoadTexture("Tex/B.bmp");
    ASSERT_EQ(b, a); // the lowest free slot: the same id
    DrawRect(300, 100, 400, 200, 0xFFFFFFFF, b);
    const std::vector<uint32_t> pixels = EndFrame("texture_slot_reuse");
    EXPECT_LE(ColourDistance(At(pixels, 150, 150), 0xFFC02020), 2);
    EXPECT_LE(ColourDistance(At(pixels, 350, 150), 0xFF20C020), 2);
    g_Render.ReleaseTexture(b);
}

TEST_F(RenderImageTest, CirclesDiscsAndGlowsStayInsideTheirRadius) {
    ASSERT_TRUE(Start(800, 600));
    BeginFrame();
    DrawDisc(200, 300, 100, 0xFFFFFFFF, 0xFFFF0000, 1, 1, nullptr);
    DrawCircle(500, 300, 100, 0xFF00FF00, 1, 0.5f);
    DrawGlow(650, 150, 80, 0xFF806000, 0xFF000000, 1, 1);
    DrawLine(0, 599, 799, 599, 0xFFFFFF00);
    const std::vector<uint32_t> pixels = EndFrame("circles");
    EXPECT_LE(ColourDistance(At(pixels, 200, 300), 0xFFFFFFFF), 8);
    EXPECT_EQ(At(pixels, 200, 405) & 0xFFFFFF, kBackground & 0xFFFFFF);
    EXPECT_EQ(At(pixels, 305, 300) & 0xFFFFFF, kBackground & 0xFFFFFF);
    // The ring is squashed to half its height.
    EXPECT_EQ(At(pixels, 500, 200) & 0xFFFFFF, kBackground & 0xFFFFFF);
    // The glow adds to the background.
    const uint32_t glow = At(pixels, 650, 150);
    EXPECT_GT((glow >> 16) & 0xFF, (kBackground >> 16) & 0xFF);
    EXPECT_LE(ColourDistance(At(pixels, 400, 599), 0xFFFFFF00), 1);
}

TEST_F(RenderImageTest, TheLightMapHasItsGlowLowerRightAndItsBeamLowerLeft) {
    ASSERT_TRUE(Start(800, 600));
    gfx::Texture* lightMap = g_Render.GetTexture(g_Render.LightMapTexture());
    ASSERT_NE(lightMap, nullptr);
    const int side = static_cast<int>(lightMap->Width());
    BeginFrame();
    // Drawn 1:1 from the lossless BMP would be ideal; the JPEG the game loads is close enough.
    DrawRectTex(0, 0, static_cast<float>(side), static_cast<float>(side), 0xFFFFFFFF, lightMap);
    const std::vector<uint32_t> pixels = EndFrame("lightmap");
    auto bright = [&](int x, int y) { return (At(pixels, x, y) >> 16) & 0xFF; };
    EXPECT_GT(bright(side * 3 / 4, side * 3 / 4), 200u); // glow centre
    EXPECT_LT(bright(side / 2 + 4, side / 2 + 4), 24u);  // glow fades out before its quadrant's edge
    EXPECT_GT(bright(side / 4, side - 6), 150u);         // beam apex at the bottom centre
    EXPECT_LT(bright(side / 4 - side / 5, side - 6), bright(side / 4, side - 6));
    EXPECT_LT(bright(side / 4, side / 4), 8u); // upper half unused
    EXPECT_LT(bright(side * 3 / 4, side / 4), 8u);
}

// The batch draws camera-facing quads the same way through the technique and through the
// fixed-function path, which turns them on the CPU.
TEST_F(RenderImageTest, TheBatchTechniqueMatchesTheCpuBillboards) {
    ASSERT_TRUE(Start(800, 600));
    device->SetTransform(gfx::TS_VIEW, MatrixLookAtLH({3, 4, -10}, {0, 0, 0}, {0, 1, 0}));
    device->SetTransform(gfx::TS_PROJECTION, MatrixPerspectiveFovLH(0.8f, 800.0f / 600.0f, 1.0f, 200.0f));
    const float s = 1.5f;
    auto glow = [&](Vector3 centre, uint32_t colour, DirectVertex(&quad)[4]) {
        const float corners[4][4] = {
            {s, s, 0.501f, 0.501f}, {s, -s, 0.501f, 0.999f}, {-s, s, 0.999f, 0.501f}, {-s, -s, 0.999f, 0.999f}};
        for (int i = 0; i < 4; ++i)
            quad[i] = {corners[i][0], corners[i][1], 0, colour, corners[i][2], corners[i][3], centre.x, centre.y,
                       centre.z,      0.3f,          1, 0};
    };
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    // The far glow sits inside the fog range, so both paths must fog alike too.
    g_Render.SetFog(8.0f, 16.0f);
    std::vector<uint32_t> pictures[2];
    for (int shaderPath = 1; shaderPath >= 0; --shaderPath) {
        g_Render.SetVertexShader11(shaderPath);
        g_Render.BeginBatch();
        DirectVertex quad[4];
        glow({0, 0, 0}, 0xFFFFC080, quad);
        g_Render.AddToBatch(quad, indices, 4, 6);
        glow({-3, 1, 4}, 0xFF80C0FF, quad);
        g_Render.AddToBatch(quad, indices, 4, 6);
        g_Render.EndBatch();
        BeginFrame();
        g_Render.DrawBatch();
        pictures[shaderPath] = EndFrame(shaderPath != 0 ? "batch_technique" : "batch_cpu");
    }
    int worst = 0;
    for (size_t i = 0; i < pictures[0].size(); ++i)
        worst = std::max(worst, ColourDistance(pictures[0][i], pictures[1][i]));
    EXPECT_LE(worst, 6);
    EXPECT_GT((pictures[1][300 * 800 + 400] >> 16) & 0xFF, (kBackground >> 16) & 0xFF); // something was drawn
}

// The shadow pass draws into the work target and smooths it into layer 0: the picture keeps its
// top row first and an edge becomes a short ramp.
TEST_F(RenderImageTest, SmoothingBlursOneShadowTargetIntoAnotherAndKeepsItsOrientation) {
    g_Config.shadows = 1;
    ASSERT_TRUE(Start(800, 600));
    const int side = g_Render.ShadowSide();
    ASSERT_EQ(side, 1024);
    gfx::Texture* work = g_Render.ShadowTarget(kShadowWorkTarget);
    gfx::Texture* layer0 = g_Render.ShadowTarget(0);
    const ScreenMetrics screen = g_Render.Screen();
    g_Render.SaveRenderTarget();
    g_Render.SaveDepthSurface();
    g_Render.SetScreenMetrics({static_cast<float>(side), 1.0f, static_cast<float>(side), 1.0f});
    device->SetRenderTarget(0, work->SurfaceLevel(0));
    device->SetDepthStencilSurface(g_Render.ShadowDepthSurface());
    device->Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    device->BeginScene();
    DrawRect(0, 0, static_cast<float>(side), static_cast<float>(side / 2), 0xFFFFFFFF, -1); // the top half white
    g_Render.SmoothSurface(work, layer0, 1.0f / static_cast<float>(side), 0.25f);
    device->EndScene();
    g_Render.RestoreRenderTarget();
    g_Render.RestoreDepthSurface();
    g_Render.SetScreenMetrics(screen);
    EXPECT_EQ(device->GetRenderTarget(0), device->GetBackBuffer());

    std::vector<uint32_t> pixels;
    ASSERT_TRUE(device->ReadSurface(layer0->SurfaceLevel(0), pixels));
    auto red = [&](int y) { return static_cast<int>((pixels[size_t(y) * side + side / 2] >> 16) & 0xFF); };
    EXPECT_GT(red(10), 240);
    EXPECT_LT(red(side - 10), 10);
    EXPECT_GT(red(side / 2 - 3), 240);
    EXPECT_LT(red(side / 2 + 3), 10);
    // Somewhere around the edge the four taps mix white and black.
    int grey = 0;
    for (int y = side / 2 - 2; y <= side / 2 + 2; ++y)
        grey += red(y) > 40 && red(y) < 215 ? 1 : 0;
    EXPECT_GE(grey, 2);
    EXPECT_EQ(device->GetSamplerState(0, gfx::SAMP_ADDRESSU), gfx::TADDRESS_WRAP);
}

TEST(RenderTechniques, ADamagedWorldArchiveIsNamedWithTheFileItCouldNotGive) {
    TempFolder folder;
    g_Config = GameConfig{};
    g_Config.debugOut = 1;
    DebugLog(nullptr);
    std::filesystem::create_directories("Data/Misc");
    WriteTextFile("Data/Misc/RenderTechniques.dat", "@technique techDirectVertex\n@end\n");
    WriteArchives(".");
    std::filesystem::resize_file("Data/World.pak", 10); // the entry no longer lies inside the pack
    g_PackManager.Open(false);
    ::testing::internal::CaptureStderr();
    EXPECT_LT(g_Render.CreateDeviceOn(NullDevice()), 0);
    const std::string shown = ::testing::internal::GetCapturedStderr();
    for (const std::string& text : {shown, ReadTextFile("debug.txt")}) {
        EXPECT_NE(text.find("Could not create render technique!"), std::string::npos) << text;
        EXPECT_NE(text.find("Data/Misc/RenderTechniques.dat could not be found in Data/World.pak"), std::string::npos)
            << text;
    }
    g_PackManager.Shutdown();
    g_Config = GameConfig{};
}

TEST(RenderTechniques, ABrokenTechniqueFileFailsStartUpWithTheCompilersMessage) {
    TempFolder folder;
    g_Config = GameConfig{};
    g_Config.debugOut = 1;
    DebugLog(nullptr);
    g_PackManager.Open(true);
    std::filesystem::create_directories("Data/Misc");
    WriteTextFile("Data/Misc/RenderTechniques.dat", "@parameter matrix matViewProj\n"
                                                    "@technique techDirectVertex\n@vertex\n"
                                                    "void main() { gl_Position = matViewProj * undefinedThing; }\n"
                                                    "@fragment\nvoid main() { ekFragColour = vec4(1.0); }\n@end\n");
    std::unique_ptr<gfx::Device> gl = GlDevice(800, 600);
    ASSERT_NE(gl, nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_LT(g_Render.CreateDeviceOn(std::move(gl)), 0);
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_Render.GetDevice(), nullptr);
    const std::string log = ReadTextFile("debug.txt");
    const size_t failed = log.find("Create render techniques failed!\n");
    ASSERT_NE(failed, std::string::npos) << log;
    EXPECT_NE(log.find("undefinedThing", failed), std::string::npos) << log;
    EXPECT_NE(log.find("Could not create render technique!"), std::string::npos) << log;
    EXPECT_NE(shown.find("Create render techniques failed!"), std::string::npos) << shown;
    g_PackManager.Shutdown();
    g_Config = GameConfig{};
}

} // namespace
