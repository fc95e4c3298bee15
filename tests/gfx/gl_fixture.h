// A shared OpenGL device on a hidden window (Mesa's software renderer under the offscreen video
// driver in test runs), put back to its initial state before each test, and helpers that draw
// screen-space quads and read pixels.
#pragma once

#include "platform/gfx/device.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};

struct ColouredVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

struct LitVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};

class GlDeviceTest : public ::testing::Test {
protected:
    static constexpr uint32_t kWidth = 64;
    static constexpr uint32_t kHeight = 48;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    gfx::Device& Dev() { return *device_; }
    // A quad (strip: top-left, bottom-left, top-right, bottom-right) in target pixels.
    void DrawScreenQuad(float x0, float y0, float x1, float y1, uint32_t colour, float u0 = 0, float v0 = 0,
                        float u1 = 1, float v1 = 1);
    // The quad from (0, 0) to (16, 16) at depth z.
    void DrawDepthQuad(float z, uint32_t colour);
    // Stage 0 passes the vertex colour and alpha through (no texture).
    void UseDiffuseOnly();
    std::vector<uint32_t> Pixels();
    uint32_t Pixel(uint32_t x, uint32_t y);

    static std::unique_ptr<gfx::Device> device_;
};

// Channel difference at most `tolerance` in each of red, green and blue.
::testing::AssertionResult RgbNear(uint32_t actual, uint32_t expected, int tolerance);
