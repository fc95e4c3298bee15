// The cost of the world's items: a full world of 256 items on the ground, updated (falling, the
// camera-distance sort) and drawn (shadows, then icons) per frame, on the software renderer and on
// the null device side by side; and the making of one item from the catalogue.
//   items_bench [--benchmark_filter=...]   (runs in the build folder, where the Data tree lives)
#include "app/globals.h"
#include "items/item_manager.h"
#include "math/game_random.h"
#include "platform/window/window.h"
#include "render/camera.h"
#include "render/d3d_render.h"
#include "resources/pack_manager.h"
#include "support/gl_device.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

enum Backend { BACKEND_GL, BACKEND_NULL };

bool StartRender(Backend backend) {
    std::filesystem::current_path(EK_BUILD_DIR);
    platform::SetHeadless(true);
    g_PackManager.Open(false);
    std::unique_ptr<gfx::Device> device = backend == BACKEND_GL ? HiddenGlDevice(800, 600) : gfx::CreateNullDevice({});
    return device != nullptr && g_Render.CreateDeviceOn(std::move(device)) == 0;
}

void StopRender() {
    g_ItemManager.Release();
    g_Render.FreeD3DRender();
    g_PackManager.Shutdown();
}

// A world full of items in a 20 x 20 m field in front of the camera, every one landed.
void FillWorld(int count) {
    GameSrand(99);
    g_ItemManager.Init();
    for (int i = 0; i < count; ++i) {
        const int32_t itemClass = GameRand() % 5 + 1;
        CItem* item = CreateItem(itemClass, itemClass == ITEM_CLASS_MONEY ? 0 : 1, 0, nullptr);
        if (item == nullptr) continue;
        const Vector3 at{static_cast<float>(i % 16) * 1.25f - 10.0f, 1.0f, static_cast<float>(i / 16) * 1.25f};
        g_ItemManager.Drop(item, at);
        item->centre = at;
        item->landed = 1;
    }
}

void BM_GroundItemsFrame(benchmark::State& state, Backend backend) {
    if (!StartRender(backend)) {
        state.SkipWithError("no render device");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    FillWorld(count);
    CCamera camera;
    camera.Init({0, 30, -25}, {0, 0, 10}, 0.5235988f, 1.1f, 1.0f, 200.0f);
    camera.UpdateView();
    gfx::Device* device = g_Render.GetDevice();
    std::vector<uint32_t> pixels;
    uint32_t now = 0;
    for (auto _ : state) {
        device->Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0, 1.0f, 0);
        device->BeginScene();
        now += 20; // every frame of 20 ms; the sort runs every 150 ms
        g_ItemManager.Update(0.02f, now, camera.Eye());
        g_ItemManager.DrawShadows(camera);
        g_ItemManager.DrawIcons(camera);
        device->EndScene();
        // Reading a pixel back waits until the software renderer has finished the frame.
        device->ReadSurface(device->GetBackBuffer(), pixels);
        g_Render.Present();
    }
    state.counters["items"] = g_ItemManager.Count();
    StopRender();
}
BENCHMARK_CAPTURE(BM_GroundItemsFrame, gl, BACKEND_GL)->Arg(32)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GroundItemsFrame, null, BACKEND_NULL)->Arg(32)->Arg(256)->Unit(benchmark::kMillisecond);

// Making one item: the variant count, its description, the rolls and the texture and icon loads.
void BM_CreateItem(benchmark::State& state) {
    if (!StartRender(BACKEND_NULL)) {
        state.SkipWithError("no render device");
        return;
    }
    GameSrand(5);
    for (auto _ : state) {
        CItem* item = CreateItem(ITEM_CLASS_WEAPON, GameRand() % 5 + 1, GameRand() % 2, nullptr);
        benchmark::DoNotOptimize(item);
        DeleteItem(item);
    }
    StopRender();
}
BENCHMARK(BM_CreateItem)->Unit(benchmark::kMicrosecond);

} // namespace
