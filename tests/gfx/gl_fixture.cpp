/*
 * Keeps one GL device for the whole suite and gives each test a known starting state on it.
 * SetUpTestSuite creates the device, SetUp resets and clears it before each test, and
 * TearDownTestSuite destroys it. The quad helpers go through DrawQuad, which uses whatever texture
 * stages and render states the test has set; Pixel and RgbNear then check the back buffer.
 */
#include "gl_fixture.h"

#include <cstdio>
#include <cstdlib>

std::unique_ptr<gfx::Device> GlDeviceTest::device_;

void GlDeviceTest::SetUpTestSuite() {
    gfx::DeviceParams params;
    params.backBufferWidth = kWidth;
    params.backBufferHeight = kHeight;
    params.ownHiddenWindow = true;
    std::string error;
    device_ = gfx::CreateGlDevice(params, &error);
    ASSERT_NE(device_, nullptr) << error;
}

void GlDeviceTest::TearDownTestSuite() {
    device_.reset();
}

void GlDeviceTest::SetUp() {
    // Ends the test before its body runs if the device could not be created, since Dev
    // dereferences the pointer.
    ASSERT_NE(device_, nullptr);
    ASSERT_EQ(device_->Reset(device_->Params()), gfx::Result::Ok);
    device_->Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xff000000u, 1.0f, 0);
    // The game's default: keep the counter-clockwise quads and fans it draws.
    device_->SetRenderState(gfx::RS_CULLMODE, gfx::CULL_CW);
}

namespace {

void DrawQuad(gfx::Device& device, float x0, float y0, float x1, float y1, float z, uint32_t colour, float u0, float v0,
              float u1, float v1) {
    const ScreenVertex quad[4] = {{x0, y0, z, 1, colour, u0, v0},
                                  {x0, y1, z, 1, colour, u0, v1},
                                  {x1, y0, z, 1, colour, u1, v0},
                                  {x1, y1, z, 1, colour, u1, v1}};
    device.SetFVF(gfx::FVF_SCREEN);
    device.DrawPrimitiveUP(gfx::PT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex));
}

} // namespace

void GlDeviceTest::DrawScreenQuad(float x0, float y0, float x1, float y1, uint32_t colour, float u0, float v0, float u1,
                                  float v1) {
    DrawQuad(Dev(), x0, y0, x1, y1, 0, colour, u0, v0, u1, v1);
}

void GlDeviceTest::DrawDepthQuad(float z, uint32_t colour) {
    DrawQuad(Dev(), 0, 0, 16, 16, z, colour, 0, 0, 0, 0);
}

void GlDeviceTest::UseDiffuseOnly() {
    Dev().SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_SELECTARG2);
    Dev().SetTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_DIFFUSE);
    Dev().SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_SELECTARG2);
    Dev().SetTextureStageState(0, gfx::TSS_ALPHAARG2, gfx::TA_DIFFUSE);
}

std::vector<uint32_t> GlDeviceTest::Pixels() {
    std::vector<uint32_t> argb;
    EXPECT_TRUE(Dev().ReadSurface(Dev().GetBackBuffer(), argb));
    return argb;
}

uint32_t GlDeviceTest::Pixel(uint32_t x, uint32_t y) {
    // Rows run from the top: Pixel(24, 8) is entry 8 * 64 + 24 = 536. Each call reads back the
    // whole surface, so a test that checks many pixels does better to call Pixels once.
    return Pixels().at(size_t{y} * kWidth + x);
}

::testing::AssertionResult RgbNear(uint32_t actual, uint32_t expected, int tolerance) {
    // Shifts 0, 8 and 16 visit blue, green and red; the alpha byte at 24 is left out.
    for (int shift = 0; shift < 24; shift += 8) {
        // Signed values let a darker actual channel give a negative difference for abs instead of
        // wrapping around.
        const int a = static_cast<int>((actual >> shift) & 0xff), e = static_cast<int>((expected >> shift) & 0xff);
        if (std::abs(a - e) > tolerance) {
            char text[96];
            std::snprintf(text, sizeof text, "pixel 0x%06x, expected 0x%06x within %d", actual & 0xffffffu,
                          expected & 0xffffffu, tolerance);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}
