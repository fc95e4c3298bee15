// Rasterisation mapped onto GL as Direct3D does it: clears, blending, winding and culling,
// depth, pixel centres of pretransformed vertices, render-target orientation, the scissor test and
// rectangle copies.
#include "gl_fixture.h"

#include "math/matrix.h"

#include <cstring>
#include <utility>

using namespace gfx;

TEST_F(GlDeviceTest, ClearFillsTheViewportOnly) {
    Dev().Clear(CLEAR_TARGET, 0xff336699u, 1.0f, 0);
    EXPECT_TRUE(RgbNear(Pixel(0, 0), 0x336699, 0));
    Dev().SetViewport({8, 4, 16, 8, 0.0f, 1.0f});
    Dev().Clear(CLEAR_TARGET, 0xffff0000u, 1.0f, 0);
    EXPECT_TRUE(RgbNear(Pixel(8, 4), 0xff0000, 0));
    EXPECT_TRUE(RgbNear(Pixel(23, 11), 0xff0000, 0));
    EXPECT_TRUE(RgbNear(Pixel(24, 11), 0x336699, 0));
    EXPECT_TRUE(RgbNear(Pixel(7, 4), 0x336699, 0));
    EXPECT_TRUE(RgbNear(Pixel(8, 12), 0x336699, 0));
}

namespace {

// A 4 x 4 texture whose every texel differs, point-sampled.
std::unique_ptr<Texture> MakeTexelGrid(Device& device, uint32_t argb[16]) {
    std::unique_ptr<Texture> texture = device.CreateTexture(4, 4, 1, USAGE_NONE, FMT_A8R8G8B8);
    const LockedRect locked = texture->LockRect(0, LOCK_NONE);
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 4; ++x) {
            argb[y * 4 + x] = 0xff000000u | (x * 60 + 20) << 16 | (y * 60 + 20) << 8 | ((x + y) * 30);
            std::memcpy(static_cast<uint8_t*>(locked.bits) + y * static_cast<uint32_t>(locked.pitch) + x * 4,
                        &argb[y * 4 + x], 4);
        }
    }
    texture->UnlockRect(0);
    return texture;
}

void UseTextureOnly(Device& device, Texture* texture, TextureFilter filter) {
    device.SetTexture(0, texture);
    device.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    device.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    device.SetSamplerState(0, SAMP_MINFILTER, filter);
    device.SetSamplerState(0, SAMP_MAGFILTER, filter);
}

} // namespace

// A pretransformed quad whose edges sit half a pixel before the pixel centres covers exactly
// those pixels, and each pixel centre samples the middle of one texel.
TEST_F(GlDeviceTest, PretransformedQuadLandsTexelExactly) {
    uint32_t texels[16];
    std::unique_ptr<Texture> grid = MakeTexelGrid(Dev(), texels);
    for (TextureFilter filter : {TEXF_POINT, TEXF_LINEAR}) {
        SCOPED_TRACE(filter == TEXF_POINT ? "point" : "linear");
        Dev().Clear(CLEAR_TARGET, 0xff000000u, 1.0f, 0);
        UseTextureOnly(Dev(), grid.get(), filter);
        DrawScreenQuad(10 - 0.5f, 20 - 0.5f, 14 - 0.5f, 24 - 0.5f, 0xffffffffu);
        const std::vector<uint32_t> pixels = Pixels();
        for (uint32_t y = 0; y < 4; ++y) {
            for (uint32_t x = 0; x < 4; ++x) {
                EXPECT_TRUE(RgbNear(pixels[(20 + y) * kWidth + 10 + x], texels[y * 4 + x], 1)) << x << "," << y;
            }
        }
        // Nothing outside the quad.
        EXPECT_TRUE(RgbNear(pixels[19 * kWidth + 10], 0, 0));
        EXPECT_TRUE(RgbNear(pixels[24 * kWidth + 10], 0, 0));
        EXPECT_TRUE(RgbNear(pixels[20 * kWidth + 9], 0, 0));
        EXPECT_TRUE(RgbNear(pixels[20 * kWidth + 14], 0, 0));
    }
}

// A texture of one level is sampled without the mip filter, one with a chain through it: with the
// same sampler states on the stage, a minified chain after a single level still reads its levels.
TEST_F(GlDeviceTest, MinificationReadsTheMipChainWhereThereIsOne) {
    auto solidLevels = [&](uint32_t levels, uint32_t top, uint32_t below) {
        std::unique_ptr<Texture> texture = Dev().CreateTexture(16, 16, levels, USAGE_NONE, FMT_A8R8G8B8);
        for (uint32_t level = 0; level < texture->LevelCount(); ++level) {
            const LockedRect locked = texture->LockRect(level, LOCK_NONE);
            const uint32_t side = 16u >> level, argb = level == 0 ? top : below;
            for (uint32_t y = 0; y < side; ++y)
                for (uint32_t x = 0; x < side; ++x)
                    std::memcpy(static_cast<uint8_t*>(locked.bits) + y * static_cast<uint32_t>(locked.pitch) + x * 4,
                                &argb, 4);
            texture->UnlockRect(level);
        }
        return texture;
    };
    std::unique_ptr<Texture> single = solidLevels(1, 0xff0000ffu, 0);
    std::unique_ptr<Texture> chain = solidLevels(0, 0xffff0000u, 0xff00ff00u);
    ASSERT_EQ(chain->LevelCount(), 5u);
    for (Texture* texture : {single.get(), chain.get(), single.get(), chain.get()}) {
        UseTextureOnly(Dev(), texture, TEXF_LINEAR);
        Dev().SetSamplerState(0, SAMP_MIPFILTER, TEXF_POINT);
        // 16 texels over 4 pixels: level 2.
        DrawScreenQuad(10 - 0.5f, 20 - 0.5f, 14 - 0.5f, 24 - 0.5f, 0xffffffffu);
        EXPECT_TRUE(RgbNear(Pixel(12, 22), texture == single.get() ? 0x0000ff : 0x00ff00, 1));
    }
}

TEST_F(GlDeviceTest, BlendingOffIsOpaqueAndOnMixesBySourceAlpha) {
    UseDiffuseOnly();
    DrawScreenQuad(0, 0, kWidth, kHeight, 0xffffffffu);
    DrawScreenQuad(0, 0, 16, 16, 0x40ff0000u); // blending is off by default: alpha is ignored
    EXPECT_TRUE(RgbNear(Pixel(8, 8), 0xff0000, 0));
    Dev().SetRenderState(RS_ALPHABLENDENABLE, 1);
    Dev().SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    Dev().SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    DrawScreenQuad(20, 0, 36, 16, 0x400000ffu);
    // 0x40 / 255 of blue over white.
    EXPECT_TRUE(RgbNear(Pixel(28, 8), 0xbfbfff, 2));
    Dev().SetRenderState(RS_SRCBLEND, BLEND_ONE);
    Dev().SetRenderState(RS_DESTBLEND, BLEND_ONE);
    DrawScreenQuad(40, 0, 56, 16, 0xff202020u);
    Dev().SetRenderState(RS_ALPHABLENDENABLE, 0);
    EXPECT_TRUE(RgbNear(Pixel(48, 8), 0xffffff, 0));
}

// The on-screen winding decides: CULL_CW drops clockwise triangles, CULL_CCW counter-clockwise
// ones, in pretransformed and in projected draws alike.
TEST_F(GlDeviceTest, CullingFollowsTheOnScreenWinding) {
    UseDiffuseOnly();
    // Screen y grows downwards: (0,0) (0,10) (10,0) runs counter-clockwise on the screen.
    const ScreenVertex counterClockwise[3] = {
        {2, 2, 0, 1, 0xff00ff00u, 0, 0}, {2, 20, 0, 1, 0xff00ff00u, 0, 0}, {20, 2, 0, 1, 0xff00ff00u, 0, 0}};
    const ScreenVertex clockwise[3] = {
        {32, 2, 0, 1, 0xffff0000u, 0, 0}, {50, 2, 0, 1, 0xffff0000u, 0, 0}, {32, 20, 0, 1, 0xffff0000u, 0, 0}};
    struct Case {
        uint32_t cull;
        bool counterClockwiseDrawn, clockwiseDrawn;
    } cases[] = {{CULL_CW, true, false}, {CULL_CCW, false, true}, {CULL_NONE, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cull);
        Dev().Clear(CLEAR_TARGET, 0xff000000u, 1.0f, 0);
        Dev().SetRenderState(RS_CULLMODE, c.cull);
        Dev().SetFVF(FVF_SCREEN);
        Dev().DrawPrimitiveUP(PT_TRIANGLELIST, 1, counterClockwise, sizeof(ScreenVertex));
        Dev().DrawPrimitiveUP(PT_TRIANGLELIST, 1, clockwise, sizeof(ScreenVertex));
        EXPECT_TRUE(RgbNear(Pixel(6, 6), c.counterClockwiseDrawn ? 0x00ff00 : 0, 0));
        EXPECT_TRUE(RgbNear(Pixel(36, 6), c.clockwiseDrawn ? 0xff0000 : 0, 0));
    }

    // The same through world, view and projection: a triangle in the z = 5 plane seen from the
    // origin looking down +z (left-handed, y up) that runs clockwise on the screen.
    Dev().Clear(CLEAR_TARGET, 0xff000000u, 1.0f, 0);
    Dev().SetRenderState(RS_LIGHTING, 0);
    Dev().SetTransform(TS_VIEW, MatrixLookAtLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0}));
    Dev().SetTransform(TS_PROJECTION, MatrixPerspectiveFovLH(1.0f, float(kWidth) / kHeight, 1.0f, 100.0f));
    const ColouredVertex world[3] = {
        {-1, 1, 5, 0xff0000ffu, 0, 0}, {1, 1, 5, 0xff0000ffu, 0, 0}, {-1, -1, 5, 0xff0000ffu, 0, 0}};
    Dev().SetFVF(FVF_COLOURED);
    Dev().SetRenderState(RS_CULLMODE, CULL_CW);
    Dev().DrawPrimitiveUP(PT_TRIANGLELIST, 1, world, sizeof(ColouredVertex));
    EXPECT_TRUE(RgbNear(Pixel(kWidth / 2 - 4, kHeight / 2 - 4), 0, 0)) << "clockwise triangle culled by CULL_CW";
    Dev().SetRenderState(RS_CULLMODE, CULL_CCW);
    Dev().DrawPrimitiveUP(PT_TRIANGLELIST, 1, world, sizeof(ColouredVertex));
    // Upper left of the screen centre: the triangle's corner at (-1, 1) is up and to the left.
    EXPECT_TRUE(RgbNear(Pixel(kWidth / 2 - 4, kHeight / 2 - 4), 0x0000ff, 0));
    EXPECT_TRUE(RgbNear(Pixel(kWidth / 2 + 4, kHeight / 2 + 4), 0, 0));
}

TEST_F(GlDeviceTest, DepthTestAndWrite) {
    UseDiffuseOnly();
    DrawDepthQuad(0.25f, 0xffff0000u);
    DrawDepthQuad(0.75f, 0xff00ff00u); // behind: LESSEQUAL fails
    EXPECT_TRUE(RgbNear(Pixel(8, 8), 0xff0000, 0));
    DrawDepthQuad(0.25f, 0xff0000ffu); // equal depth passes LESSEQUAL
    EXPECT_TRUE(RgbNear(Pixel(8, 8), 0x0000ff, 0));

    Dev().Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xff000000u, 1.0f, 0);
    Dev().SetRenderState(RS_ZWRITEENABLE, 0);
    DrawDepthQuad(0.25f, 0xffff0000u); // drawn, but leaves the depth at 1
    Dev().SetRenderState(RS_ZWRITEENABLE, 1);
    DrawDepthQuad(0.75f, 0xff00ff00u);
    EXPECT_TRUE(RgbNear(Pixel(8, 8), 0x00ff00, 0));

    Dev().SetRenderState(RS_ZENABLE, 0);
    DrawDepthQuad(0.9f, 0xffffffffu); // no test at all
    EXPECT_TRUE(RgbNear(Pixel(8, 8), 0xffffff, 0));
}

// A depth copy carries the depth of its rectangle alone, whatever the scissor test and the depth
// write mask; a draw behind the copied depth then fails inside the rectangle and passes beyond it.
// Copies between surfaces of other sizes or formats, or from a colour surface, are refused.
TEST_F(GlDeviceTest, DepthCopyCarriesTheRectangleExactly) {
    UseDiffuseOnly();
    Surface* depth = Dev().GetDepthStencilSurface();
    ASSERT_NE(depth, nullptr);
    std::unique_ptr<Surface> kept = Dev().CreateDepthStencilSurface(kWidth, kHeight, depth->GetFormat());
    ASSERT_NE(kept, nullptr);
    Dev().Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xff000000u, 1.0f, 0);
    ASSERT_TRUE(Dev().CopyDepth(depth, kept.get(), nullptr)); // all far
    DrawDepthQuad(0.25f, 0xffff0000u);
    Dev().SetRenderState(RS_SCISSORTESTENABLE, 1);
    Dev().SetScissorRect({0, 0, 1, 1});
    Dev().SetRenderState(RS_ZWRITEENABLE, 0);
    const Rect rect{4, 2, 12, 10};
    ASSERT_TRUE(Dev().CopyDepth(depth, kept.get(), &rect));
    Dev().SetRenderState(RS_ZWRITEENABLE, 1);
    Dev().SetRenderState(RS_SCISSORTESTENABLE, 0);

    Dev().Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xff000000u, 1.0f, 0);
    ASSERT_TRUE(Dev().CopyDepth(kept.get(), depth, nullptr));
    DrawDepthQuad(0.5f, 0xff00ff00u);
    const std::vector<uint32_t> pixels = Pixels();
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x) {
            const bool inside = x >= 4 && x < 12 && y >= 2 && y < 10;
            ASSERT_TRUE(RgbNear(pixels[y * kWidth + x], inside ? 0 : 0x00ff00, 0)) << x << "," << y;
        }

    std::unique_ptr<Surface> smaller = Dev().CreateDepthStencilSurface(kWidth / 2, kHeight, depth->GetFormat());
    const Format other = depth->GetFormat() == FMT_D16 ? FMT_D24X8 : FMT_D16;
    std::unique_ptr<Surface> otherFormat = Dev().CreateDepthStencilSurface(kWidth, kHeight, other);
    EXPECT_FALSE(Dev().CopyDepth(depth, smaller.get(), nullptr));
    EXPECT_FALSE(Dev().CopyDepth(depth, otherFormat.get(), nullptr));
    EXPECT_FALSE(Dev().CopyDepth(Dev().GetBackBuffer(), kept.get(), nullptr));
}

// Colour writes off: the draw leaves the colour and still writes depth (the shadow pass's terrain);
// one channel on writes that channel alone; Clear writes every channel whatever the mask.
TEST_F(GlDeviceTest, ColourWriteMaskKeepsTheColourButNotTheDepth) {
    UseDiffuseOnly();
    Dev().Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xff204060u, 1.0f, 0);
    Dev().SetRenderState(RS_COLORWRITEENABLE, 0);
    DrawDepthQuad(0.25f, 0xffff0000u);
    EXPECT_TRUE(RgbNear(Pixel(8, 8), 0x204060, 0)) << "no channel written";
    Dev().SetRenderState(RS_COLORWRITEENABLE, COLORWRITE_ALL);
    DrawDepthQuad(0.75f, 0xff00ff00u); // behind the depth the masked draw wrote
    EXPECT_TRUE(RgbNear(Pixel(8, 8), 0x204060, 0)) << "the masked draw wrote its depth";
    Dev().SetRenderState(RS_COLORWRITEENABLE, COLORWRITE_GREEN);
    DrawDepthQuad(0.25f, 0xffffffffu);
    EXPECT_TRUE(RgbNear(Pixel(8, 8), 0x20ff60, 0)) << "green alone";
    Dev().SetRenderState(RS_COLORWRITEENABLE, 0);
    Dev().Clear(CLEAR_TARGET, 0xff102030u, 1.0f, 0);
    EXPECT_TRUE(RgbNear(Pixel(8, 8), 0x102030, 0)) << "Clear ignores the mask";
    DrawDepthQuad(0.0f, 0xffffffffu);
    EXPECT_TRUE(RgbNear(Pixel(8, 8), 0x102030, 0)) << "the mask holds again after the clear";
}

// A picture drawn into a render target, copied with StretchRect into another and drawn from
// there onto the back buffer keeps its top at the top, at every step.
TEST_F(GlDeviceTest, RenderTargetCopiedAndSampledKeepsItsOrientation) {
    std::unique_ptr<Texture> first = Dev().CreateTexture(32, 32, 1, USAGE_RENDERTARGET, FMT_X8R8G8B8);
    std::unique_ptr<Texture> second = Dev().CreateTexture(16, 16, 1, USAGE_RENDERTARGET, FMT_R5G6B5);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Surface* backBuffer = Dev().GetRenderTarget(0);
    Surface* depth = Dev().GetDepthStencilSurface();
    ASSERT_TRUE(Dev().SetRenderTarget(0, first->SurfaceLevel(0)));
    Dev().SetDepthStencilSurface(nullptr);
    Dev().Clear(CLEAR_TARGET, 0xff0000ffu, 1.0f, 0);
    UseDiffuseOnly();
    DrawScreenQuad(-0.5f, -0.5f, 15.5f, 15.5f, 0xffff0000u); // top-left quarter red
    std::vector<uint32_t> rendered;
    ASSERT_TRUE(Dev().ReadSurface(first->SurfaceLevel(0), rendered));
    EXPECT_TRUE(RgbNear(rendered[2 * 32 + 2], 0xff0000, 0));
    EXPECT_TRUE(RgbNear(rendered[30 * 32 + 2], 0x0000ff, 0));

    ASSERT_TRUE(Dev().StretchRect(first->SurfaceLevel(0), nullptr, second->SurfaceLevel(0), nullptr, TEXF_LINEAR));
    std::vector<uint32_t> copied;
    ASSERT_TRUE(Dev().ReadSurface(second->SurfaceLevel(0), copied));
    EXPECT_TRUE(RgbNear(copied[1 * 16 + 1], 0xff0000, 0));
    EXPECT_TRUE(RgbNear(copied[14 * 16 + 1], 0x0000ff, 0));
    EXPECT_TRUE(RgbNear(copied[1 * 16 + 14], 0x0000ff, 0));

    ASSERT_TRUE(Dev().SetRenderTarget(0, backBuffer));
    Dev().SetDepthStencilSurface(depth);
    UseTextureOnly(Dev(), second.get(), TEXF_POINT);
    DrawScreenQuad(-0.5f, -0.5f, 31.5f, 31.5f, 0xffffffffu);
    EXPECT_TRUE(RgbNear(Pixel(4, 4), 0xff0000, 0));
    EXPECT_TRUE(RgbNear(Pixel(4, 28), 0x0000ff, 0));
    EXPECT_TRUE(RgbNear(Pixel(28, 4), 0x0000ff, 0));
}

// A grey target: what is drawn into it reads back and samples as grey, at the grey of the drawing
// (the shadow layers' greys), and copies keep it.
TEST_F(GlDeviceTest, GreyTargetHoldsAndShowsGrey) {
    std::unique_ptr<Texture> grey = Dev().CreateTexture(16, 16, 1, USAGE_RENDERTARGET, FMT_L8);
    std::unique_ptr<Texture> copy = Dev().CreateTexture(8, 8, 1, USAGE_RENDERTARGET, FMT_L8);
    ASSERT_NE(grey, nullptr);
    ASSERT_NE(copy, nullptr);
    Surface* backBuffer = Dev().GetRenderTarget(0);
    Surface* depth = Dev().GetDepthStencilSurface();
    ASSERT_TRUE(Dev().SetRenderTarget(0, grey->SurfaceLevel(0)));
    Dev().SetDepthStencilSurface(nullptr);
    Dev().Clear(CLEAR_TARGET, 0xffffffffu, 1.0f, 0);
    UseDiffuseOnly();
    DrawScreenQuad(-0.5f, -0.5f, 7.5f, 15.5f, 0xffa6a6a6u); // left half grey
    std::vector<uint32_t> read;
    ASSERT_TRUE(Dev().ReadSurface(grey->SurfaceLevel(0), read));
    EXPECT_EQ(read[4 * 16 + 2], 0xffa6a6a6u);
    EXPECT_EQ(read[4 * 16 + 12], 0xffffffffu);
    ASSERT_TRUE(Dev().StretchRect(grey->SurfaceLevel(0), nullptr, copy->SurfaceLevel(0), nullptr, TEXF_LINEAR));
    ASSERT_TRUE(Dev().ReadSurface(copy->SurfaceLevel(0), read));
    EXPECT_EQ(read[2 * 8 + 1], 0xffa6a6a6u);

    ASSERT_TRUE(Dev().SetRenderTarget(0, backBuffer));
    Dev().SetDepthStencilSurface(depth);
    UseTextureOnly(Dev(), grey.get(), TEXF_POINT);
    DrawScreenQuad(-0.5f, -0.5f, 15.5f, 15.5f, 0xffffffffu);
    EXPECT_TRUE(RgbNear(Pixel(3, 8), 0xa6a6a6, 0));
    EXPECT_TRUE(RgbNear(Pixel(12, 8), 0xffffff, 0));
}

// A reset to another size gives a back buffer of that size with the initial states, and the
// picture reaches the window (Present) and the read back alike.
TEST_F(GlDeviceTest, ResetResizesTheBackBuffer) {
    DeviceParams params = Dev().Params();
    params.backBufferWidth = 100;
    params.backBufferHeight = 30;
    Dev().SetRenderState(RS_ZENABLE, 0);
    ASSERT_EQ(Dev().Reset(params), Result::Ok);
    EXPECT_EQ(Dev().GetRenderState(RS_ZENABLE), 1u);
    EXPECT_EQ(Dev().GetBackBuffer()->Width(), 100u);
    EXPECT_EQ(Dev().GetViewport().height, 30u);
    Dev().Clear(CLEAR_TARGET, 0xff00ff00u, 1.0f, 0);
    EXPECT_EQ(Dev().Present(), Result::Ok);
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(Dev().ReadSurface(Dev().GetBackBuffer(), pixels));
    ASSERT_EQ(pixels.size(), 3000u);
    EXPECT_TRUE(RgbNear(pixels[2999], 0x00ff00, 0));
    params.backBufferWidth = kWidth;
    params.backBufferHeight = kHeight;
    ASSERT_EQ(Dev().Reset(params), Result::Ok);
}

// With the scissor test on, draws and clears change only the scissor rectangle (of the viewport),
// copies ignore it, and a new render target puts the rectangle back to the whole target.
TEST_F(GlDeviceTest, ScissorTestLimitsDrawsAndClearsButNotCopies) {
    UseDiffuseOnly();
    Dev().SetRenderState(RS_SCISSORTESTENABLE, 1);
    Dev().SetScissorRect({8, 4, 24, 12});
    DrawScreenQuad(-0.5f, -0.5f, kWidth - 0.5f, kHeight - 0.5f, 0xffff0000u);
    Dev().SetScissorRect({30, 20, 40, 30});
    Dev().SetViewport({34, 0, 30, kHeight, 0.0f, 1.0f});
    Dev().Clear(CLEAR_TARGET, 0xff00ff00u, 1.0f, 0);
    const std::vector<uint32_t> pixels = Pixels();
    const auto at = [&](uint32_t x, uint32_t y) { return pixels[y * kWidth + x]; };
    EXPECT_TRUE(RgbNear(at(8, 4), 0xff0000, 0));
    EXPECT_TRUE(RgbNear(at(23, 11), 0xff0000, 0));
    for (const auto& [x, y] : {std::pair{7u, 4u}, {8u, 3u}, {24u, 11u}, {23u, 12u}})
        EXPECT_TRUE(RgbNear(at(x, y), 0, 0)) << x << "," << y;
    // The clear: where viewport (x from 34) and scissor rectangle (x below 40, y 20..29) meet.
    EXPECT_TRUE(RgbNear(at(34, 20), 0x00ff00, 0));
    EXPECT_TRUE(RgbNear(at(39, 29), 0x00ff00, 0));
    for (const auto& [x, y] : {std::pair{33u, 20u}, {40u, 20u}, {34u, 19u}, {34u, 30u}})
        EXPECT_TRUE(RgbNear(at(x, y), 0, 0)) << x << "," << y;

    std::unique_ptr<Texture> target = Dev().CreateTexture(kWidth, kHeight, 1, USAGE_RENDERTARGET, FMT_X8R8G8B8);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(Dev().StretchRect(Dev().GetBackBuffer(), nullptr, target->SurfaceLevel(0), nullptr, TEXF_POINT));
    std::vector<uint32_t> copied;
    ASSERT_TRUE(Dev().ReadSurface(target->SurfaceLevel(0), copied));
    EXPECT_EQ(copied, pixels);

    Surface* backBuffer = Dev().GetRenderTarget(0);
    ASSERT_TRUE(Dev().SetRenderTarget(0, target->SurfaceLevel(0)));
    const Rect whole{0, 0, static_cast<int32_t>(kWidth), static_cast<int32_t>(kHeight)};
    EXPECT_EQ(Dev().GetScissorRect(), whole);
    ASSERT_TRUE(Dev().SetRenderTarget(0, backBuffer));
}

// Copies of rectangles give the texels a copy of the whole gives there: the same size with the
// point filter, and halved with the linear filter when the source rectangle starts and ends on
// even texels (each target texel the mean of its own 2 x 2 source texels).
TEST_F(GlDeviceTest, RectangleCopiesMatchWholeCopiesTexelForTexel) {
    constexpr uint32_t kSide = 32;
    std::unique_ptr<Texture> pattern = Dev().CreateTexture(kSide, kSide, 1, USAGE_NONE, FMT_A8R8G8B8);
    const LockedRect locked = pattern->LockRect(0, LOCK_NONE);
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x) {
            const uint32_t texel =
                0xff000000u | ((x * 37 + y * 11) % 256) << 16 | ((x * y * 7) % 256) << 8 | (x ^ y) * 8;
            std::memcpy(static_cast<uint8_t*>(locked.bits) + y * static_cast<uint32_t>(locked.pitch) + x * 4, &texel,
                        4);
        }
    pattern->UnlockRect(0);
    std::unique_ptr<Texture> source = Dev().CreateTexture(kSide, kSide, 1, USAGE_RENDERTARGET, FMT_R5G6B5);
    ASSERT_NE(source, nullptr);
    Surface* backBuffer = Dev().GetRenderTarget(0);
    Surface* depth = Dev().GetDepthStencilSurface();
    ASSERT_TRUE(Dev().SetRenderTarget(0, source->SurfaceLevel(0)));
    Dev().SetDepthStencilSurface(nullptr);
    UseTextureOnly(Dev(), pattern.get(), TEXF_POINT);
    DrawScreenQuad(-0.5f, -0.5f, kSide - 0.5f, kSide - 0.5f, 0xffffffffu);
    ASSERT_TRUE(Dev().SetRenderTarget(0, backBuffer));
    Dev().SetDepthStencilSurface(depth);

    struct Case {
        const char* name;
        uint32_t targetSide;
        TextureFilter filter;
        Rect sourceRect, targetRect;
    };
    const Case cases[] = {
        {"same size", kSide, TEXF_POINT, {5, 3, 19, 30}, {5, 3, 19, 30}},
        {"halved", kSide / 2, TEXF_LINEAR, {6, 2, 20, 30}, {3, 1, 10, 15}},
        {"halved at the far corner", kSide / 2, TEXF_LINEAR, {20, 24, 32, 32}, {10, 12, 16, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Texture> whole =
            Dev().CreateTexture(c.targetSide, c.targetSide, 1, USAGE_RENDERTARGET, FMT_R5G6B5);
        std::unique_ptr<Texture> part =
            Dev().CreateTexture(c.targetSide, c.targetSide, 1, USAGE_RENDERTARGET, FMT_R5G6B5);
        ASSERT_TRUE(Dev().StretchRect(source->SurfaceLevel(0), nullptr, whole->SurfaceLevel(0), nullptr, c.filter));
        ASSERT_TRUE(
            Dev().StretchRect(source->SurfaceLevel(0), &c.sourceRect, part->SurfaceLevel(0), &c.targetRect, c.filter));
        std::vector<uint32_t> wholeTexels, partTexels;
        ASSERT_TRUE(Dev().ReadSurface(whole->SurfaceLevel(0), wholeTexels));
        ASSERT_TRUE(Dev().ReadSurface(part->SurfaceLevel(0), partTexels));
        int differing = 0;
        for (int32_t y = c.targetRect.top; y < c.targetRect.bottom; ++y)
            for (int32_t x = c.targetRect.left; x < c.targetRect.right; ++x) {
                const size_t i = static_cast<size_t>(y) * c.targetSide + static_cast<size_t>(x);
                differing += wholeTexels[i] != partTexels[i];
            }
        EXPECT_EQ(differing, 0);
    }
}
