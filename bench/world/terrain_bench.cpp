// The terrain pass on the software renderer: frame time and draw calls of terrain and water for a
// view of area 1 at 800 x 600 and 1024 x 768, and the cost of one streaming step. With
// --flyover DIR it instead draws areas 1, 2 and 3 from a few fixed game-camera points (and the
// villages and landmarks also from above) with their static objects into PNGs.
// Run from the build folder (it reads the generated Data tree), with SDL_VIDEODRIVER=offscreen.
#include "app/configuration.h"
#include "app/globals.h"
#include "platform/gfx/device.h"
#include "platform/image/image.h"
#include "render/camera.h"
#include "render/d3d_render.h"
#include "resources/pack_manager.h"
#include "support/gl_device.h"
#include "world/landscape.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

class GroundSurroundings final : public CCameraSurroundings {
public:
    bool Hero(CameraHero&) const override { return false; }
    CameraKeys Keys() const override { return {}; }
    float TerrainHeight(float x, float z) const override { return g_Landscape.GetHeight({x, 0, z}); }
    void PickGround(const CCamera& camera, float x, float y, Vector3& point) const override {
        g_Landscape.PickGroundPlane(camera, x, y, point);
    }
};
GroundSurroundings g_surroundings;

bool StartDevice(uint32_t width, uint32_t height) {
    g_Render.FreeD3DRender();
    g_PackManager.Open(false); // the technique file comes from the archives
    std::unique_ptr<gfx::Device> device = HiddenGlDevice(width, height);
    return device != nullptr && g_Render.CreateDeviceOn(std::move(device)) == 0;
}

// Day light until the day cycle exists: one sun from the south-west and a soft ambient.
void DayLight() {
    gfx::Device& d = *g_Render.GetDevice();
    gfx::Light sun;
    sun.type = gfx::LIGHT_DIRECTIONAL;
    sun.diffuse = {1.0f, 0.96f, 0.88f, 1.0f};
    sun.direction = Normalise({0.5f, -0.7f, 0.5f});
    d.SetLight(0, sun);
    d.LightEnable(0, true);
    d.SetRenderState(gfx::RS_AMBIENT, 0xFF5A5A64);
}

// The game camera: 40 m behind the target, eye 1.25 times as high, 30 degree field of view.
void PlaceCamera(CCamera& camera, const Vector3& target, float yaw) {
    const float back = 40.0f;
    const Vector3 ground = {target.x, g_Landscape.GetHeight(target), target.z};
    camera.SetView(ground + Vector3{-std::sin(yaw) * back, back * 1.25f, -std::cos(yaw) * back}, ground);
    camera.UpdateStep(1, 0.02f);
}

CCamera& GameCamera() {
    static CCamera camera;
    static bool initialised = false;
    if (!initialised) {
        camera.Init({0, 50, -40}, {0, 0, 0}, 0.5236f, 4.0f / 3.0f, 1.0f, 400.0f);
        camera.SetSurroundings(&g_surroundings);
        initialised = true;
    }
    return camera;
}

// The scene passes of the world in their frame order; `objects` adds the static objects and trunks.
void DrawFrame(CCamera& camera, uint32_t gameTime, bool objects = true) {
    gfx::Device& d = *g_Render.GetDevice();
    camera.SetViewport(0, 0, 800, 600);
    camera.UpdateView();
    d.Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    d.BeginScene();
    DayLight();
    g_Landscape.DrawTerrain(nullptr, MatrixIdentity(), kDetailsMaximum);
    if (objects) {
        g_Landscape.DrawStaticObjects(nullptr);
        g_Landscape.DrawTreeTrunks(nullptr);
    }
    g_Landscape.DrawWater(camera, gameTime, {0.35f, 0.35f, 0.4f, 1.0f}, 1.0f, kDetailsMaximum);
    if (objects) g_Landscape.DrawStaticObjectEffects();
    d.EndScene();
}

bool LoadArea(int area) {
    return g_Landscape.LoadArea(area) == 1;
}

// The village of Ember Vale from the game camera, drawn with (range 1) and without (0) its static
// objects: the two rows side by side give the objects' share of the draw.
void VillagePass(benchmark::State& state) {
    const bool objects = state.range(0) != 0;
    if (!StartDevice(800, 600) || !LoadArea(1)) {
        state.SkipWithError("no device or no area 1");
        return;
    }
    CCamera& camera = GameCamera();
    PlaceCamera(camera, {-95, 0, -95}, 0.6f);
    g_Landscape.Update(camera, camera.CentreGroundPoint());
    gfx::Device& d = *g_Render.GetDevice();
    std::vector<uint32_t> pixels;
    uint64_t draws = 0, frames = 0;
    for (auto _ : state) {
        d.ResetCounters();
        DrawFrame(camera, 20000, objects);
        d.ReadSurface(d.GetBackBuffer(), pixels);
        draws += d.Counters().drawCalls;
        ++frames;
    }
    state.counters["draw_calls"] = static_cast<double>(draws) / static_cast<double>(frames);
    g_Landscape.Release();
}
BENCHMARK(VillagePass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void TerrainPass(benchmark::State& state) {
    const auto width = static_cast<uint32_t>(state.range(0)), height = static_cast<uint32_t>(state.range(1));
    if (!StartDevice(width, height) || !LoadArea(1)) {
        state.SkipWithError("no device or no area 1");
        return;
    }
    CCamera& camera = GameCamera();
    PlaceCamera(camera, {-95, 0, -95}, 0.6f);
    g_Landscape.Update(camera, camera.CentreGroundPoint());
    gfx::Device& d = *g_Render.GetDevice();
    std::vector<uint32_t> pixels;
    uint64_t draws = 0, frames = 0;
    for (auto _ : state) {
        d.ResetCounters();
        DrawFrame(camera, 20000, false);
        // Reading the frame back waits for the software renderer to finish it.
        d.ReadSurface(d.GetBackBuffer(), pixels);
        draws += d.Counters().drawCalls;
        ++frames;
    }
    state.counters["draw_calls"] = static_cast<double>(draws) / static_cast<double>(frames);
    state.counters["visible_parts"] = g_Landscape.VisiblePartCount();
    g_Landscape.Release();
}
BENCHMARK(TerrainPass)->Args({800, 600})->Args({1024, 768})->Unit(benchmark::kMillisecond);

void StreamingStep(benchmark::State& state) {
    if (!StartDevice(800, 600) || !LoadArea(1)) {
        state.SkipWithError("no device or no area 1");
        return;
    }
    // Alternate between two ground points one part apart: every step drops and loads a row of parts.
    bool east = false;
    for (auto _ : state) {
        g_Landscape.StreamParts({east ? 32.0f : 0.0f, 0, 0});
        east = !east;
    }
    state.counters["inner_parts"] = g_Landscape.InnerPartCount();
    g_Landscape.Release();
}
BENCHMARK(StreamingStep)->Unit(benchmark::kMicrosecond);

int Flyover(const char* folder) {
    if (!StartDevice(800, 600)) return 1;
    struct Shot {
        int area;
        Vector3 target;
        float yaw;
        const char* name;
        bool overhead = false; // straight down from 110 m instead of the game camera
    };
    const Shot shots[] = {
        {1, {-128, 0, -128}, 0.8f, "area1_start"},
        {1, {-2, 0, -60}, 1.2f, "area1_bridge"},
        {1, {-72, 0, 70}, 2.4f, "area1_lake"},
        {1, {100, 0, 95}, 0.3f, "area1_highlands"},
        {1, {-150, 0, -150}, 0.8f, "area1_edge"},
        {2, {-110, 0, -100}, 0.7f, "area2_camp"},
        {2, {-40, 0, -40}, 0.9f, "area2_stream"},
        {2, {60, 0, 58}, 3.5f, "area2_pool"},
        {3, {-108, 0, -104}, 0.7f, "area3_camp"},
        {3, {-40, 0, -10}, 1.9f, "area3_red_pool"},
        {3, {110, 0, 110}, 0.8f, "area3_citadel"},
        {1, {-95, 0, -95}, 0.6f, "area1_village"},
        {1, {-95, 0, -95}, 0.0f, "area1_village_above", true},
        {1, {-72, 0, -112}, 0.0f, "area1_teleport"},
        {1, {-112, 0, -80}, 3.1f, "area1_restorer"},
        {2, {122, 0, 122}, 0.8f, "area2_ruined_hall"},
        {2, {-110, 0, -105}, 0.0f, "area2_camp_above", true},
        {3, {122, 0, 122}, 0.8f, "area3_citadel_walls"},
        {3, {122, 0, 122}, 0.0f, "area3_citadel_above", true},
    };
    int loaded = 0;
    for (const Shot& shot : shots) {
        if (shot.area != loaded) {
            if (!LoadArea(shot.area)) return 1;
            loaded = shot.area;
        }
        CCamera& camera = GameCamera();
        PlaceCamera(camera, shot.target, shot.yaw);
        if (shot.overhead) {
            const Vector3 ground = {shot.target.x, g_Landscape.GetHeight(shot.target), shot.target.z};
            camera.SetView(ground + Vector3{0, 110, -1}, ground);
            camera.UpdateStep(1, 0.02f);
        }
        g_Landscape.Update(camera, camera.CentreGroundPoint());
        DrawFrame(camera, 20000);
        std::vector<uint32_t> pixels;
        gfx::Device& d = *g_Render.GetDevice();
        d.ReadSurface(d.GetBackBuffer(), pixels);
        const std::string path = std::string(folder) + "/" + shot.name + ".png";
        platform::WritePng(path.c_str(), 800, 600, pixels);
        std::printf("%s: %u parts loaded, %u visible\n", path.c_str(), g_Landscape.InnerPartCount(),
                    g_Landscape.VisiblePartCount());
    }
    g_Landscape.Release();
    g_Render.FreeD3DRender();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--flyover") == 0) return Flyover(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_Landscape.Release();
    g_Render.FreeD3DRender();
    return 0;
}
