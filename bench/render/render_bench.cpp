// The cost of drawing through the render device on the software renderer (llvmpipe under the
// offscreen driver): a screen of 500 sprites, and one sprite or rectangle draw on the OpenGL and the
// null backends side by side (the null backend is the cost of our own layers alone).
//   render_bench [--benchmark_filter=...]   (runs in the build folder, where the Data tree lives)
#include "app/configuration.h"
#include "app/globals.h"
#include "platform/window/window.h"
#include "render/d3d_render.h"
#include "render/primitives.h"
#include "render/sprite.h"
#include "resources/pack_manager.h"
#include "support/gl_device.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr int kSpritesPerScreen = 500;

enum Backend { BACKEND_GL, BACKEND_NULL };

// Brings the render device up on a backend at 800 x 600 with the game's data.
bool StartRender(Backend backend) {
    std::filesystem::current_path(EK_BUILD_DIR);
    platform::SetHeadless(true);
    g_PackManager.Open(true);
    std::unique_ptr<gfx::Device> device = backend == BACKEND_GL ? HiddenGlDevice(800, 600) : gfx::CreateNullDevice({});
    return device != nullptr && g_Render.CreateDeviceOn(std::move(device)) == 0;
}

void StopRender() {
    g_Render.FreeD3DRender();
    g_PackManager.Shutdown();
}

// A screen of sprites like a full inventory window: 500 textured 32 x 32 quads, translucent.
void DrawSpriteScreen(CSprite& sprite) {
    for (int i = 0; i < kSpritesPerScreen; ++i) {
        const float x = static_cast<float>(i % 25) * 32.0f;
        const float y = static_cast<float>(i / 25) * 30.0f;
        sprite.Draw(x, y, x + 32.0f, y + 30.0f, 0xE0FFFFFF);
    }
}

void BM_SpriteScreenFrame(benchmark::State& state, Backend backend) {
    if (!StartRender(backend)) {
        state.SkipWithError("no render device");
        return;
    }
    gfx::Device* device = g_Render.GetDevice();
    CSprite sprite;
    sprite.Setup(g_Render.LightMapTexture(), 256, 128, 128, 128, 128);
    std::vector<uint32_t> pixels;
    for (auto _ : state) {
        device->Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0, 1.0f, 0);
        device->BeginScene();
        DrawSpriteScreen(sprite);
        device->EndScene();
        // Reading a pixel back waits until the software renderer has finished the frame.
        device->ReadSurface(device->GetBackBuffer(), pixels);
        g_Render.Present();
    }
    state.counters["sprites"] = kSpritesPerScreen;
    StopRender();
}
BENCHMARK_CAPTURE(BM_SpriteScreenFrame, gl, BACKEND_GL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpriteScreenFrame, null, BACKEND_NULL)->Unit(benchmark::kMillisecond);

// One draw per iteration; every 500 draws the frame is finished so the rasteriser's work counts.
template <typename Draw> void RunDraws(benchmark::State& state, Backend backend, Draw draw) {
    if (!StartRender(backend)) {
        state.SkipWithError("no render device");
        return;
    }
    gfx::Device* device = g_Render.GetDevice();
    std::vector<uint32_t> pixels;
    int drawn = 0;
    device->BeginScene();
    for (auto _ : state) {
        draw(drawn);
        if (++drawn % kSpritesPerScreen == 0) {
            device->EndScene();
            device->ReadSurface(device->GetBackBuffer(), pixels);
            g_Render.Present();
            device->BeginScene();
        }
    }
    device->EndScene();
    StopRender();
}

void BM_SpriteDraw(benchmark::State& state, Backend backend) {
    CSprite sprite;
    RunDraws(state, backend, [&sprite](int i) {
        if (i == 0) sprite.Setup(g_Render.LightMapTexture(), 256, 128, 128, 128, 128);
        const float x = static_cast<float>(i % 25) * 32.0f;
        sprite.Draw(x, 100.0f, x + 32.0f, 130.0f, 0xE0FFFFFF);
    });
}
BENCHMARK_CAPTURE(BM_SpriteDraw, gl, BACKEND_GL);
BENCHMARK_CAPTURE(BM_SpriteDraw, null, BACKEND_NULL);

// Untextured opaque rectangles: no texture, no blending.
void BM_RectDraw(benchmark::State& state, Backend backend) {
    RunDraws(state, backend, [](int i) {
        const float x = static_cast<float>(i % 25) * 32.0f;
        DrawRect(x, 100.0f, x + 32.0f, 130.0f, 0xFF406080, -1);
    });
}
BENCHMARK_CAPTURE(BM_RectDraw, gl, BACKEND_GL);
BENCHMARK_CAPTURE(BM_RectDraw, null, BACKEND_NULL);

// Alternating textures and blend modes between draws: every draw changes state.
void BM_SpriteDrawStateChanges(benchmark::State& state, Backend backend) {
    CSprite lit, plain;
    RunDraws(state, backend, [&](int i) {
        if (i == 0) {
            lit.Setup(g_Render.LightMapTexture(), 256, 128, 128, 128, 128);
            plain.Setup(g_Render.WhiteTexture(), 16, 0, 0, 16, 16);
        }
        const float x = static_cast<float>(i % 25) * 32.0f;
        (i % 2 == 0 ? lit : plain).Draw(x, 100.0f, x + 32.0f, 130.0f, 0xE0FFFFFF);
        if (i % 2 != 0) DrawGlow(x, 300.0f, 16.0f, 0xFF404040, 0xFF000000, 1.0f, 1.0f);
    });
}
BENCHMARK_CAPTURE(BM_SpriteDrawStateChanges, gl, BACKEND_GL);
BENCHMARK_CAPTURE(BM_SpriteDrawStateChanges, null, BACKEND_NULL);

} // namespace
