// Creatures on the null device and on the software renderer: the per-frame update (animation and
// the staying handler) and the draw of 128 creatures of every kind standing in the village of
// area 1, at 800 x 600, beside the same frame without creatures; the per-creature cost is the
// difference divided by 128 (monsters think and search paths in it). CreatureUpdate times the
// update of 128 people alone: animation and the staying handler.
// With --lineup DIR it instead stands one of every kind side by side and draws them close up and
// from the game camera's distance (40 m) into PNGs.
// Run from the build folder (it reads the generated Data tree), with SDL_VIDEODRIVER=offscreen.
#include "app/configuration.h"
#include "app/game_timer.h"
#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "platform/clock/clock.h"
#include "platform/gfx/device.h"
#include "platform/image/image.h"
#include "render/camera.h"
#include "render/d3d_render.h"
#include "resources/pack_manager.h"
#include "session/game_session.h"
#include "support/gl_device.h"
#include "world/landscape.h"
#include "world/terrain_light.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Every creature file of the world, the people first, then the monsters, bosses and the chicken.
constexpr const char* kKinds[] = {
    "Data/AliveObjects/Hero/Main.obj",
    "Data/AliveObjects/NPC/VillageHead/Main.obj",
    "Data/AliveObjects/NPC/Blacksmith/Main.obj",
    "Data/AliveObjects/NPC/Villager/Main.obj",
    "Data/AliveObjects/NPC/Guard/Main.obj",
    "Data/AliveObjects/NPC/Hermit/Main.obj",
    "Data/AliveObjects/NPC/DeepTrader/Main.obj",
    "Data/AliveObjects/NPC/Miner/Main.obj",
    "Data/AliveObjects/NPC/LastWatcher/Main.obj",
    "Data/AliveObjects/NPC/WanderingTrader/Main.obj",
    "Data/AliveObjects/Monsters/Bums/01/Small.obj",
    "Data/AliveObjects/Monsters/Bums/01/Large.obj",
    "Data/AliveObjects/Monsters/Bums/02/Small.obj",
    "Data/AliveObjects/Monsters/Bums/02/Large.obj",
    "Data/AliveObjects/Monsters/Bums/04/Small.obj",
    "Data/AliveObjects/Monsters/Bums/04/Large.obj",
    "Data/AliveObjects/Monsters/Bums/06/Small.obj",
    "Data/AliveObjects/Monsters/Bums/06/Large.obj",
    "Data/AliveObjects/Monsters/Bums/07/Small.obj",
    "Data/AliveObjects/Monsters/Bums/07/Large.obj",
    "Data/AliveObjects/Monsters/Bums/03 1/Small.obj",
    "Data/AliveObjects/Monsters/Bums/03 2/Small.obj",
    "Data/AliveObjects/Monsters/Bums/03 3/Small.obj",
    "Data/AliveObjects/Monsters/Bums/05 1/Large01.obj",
    "Data/AliveObjects/Monsters/Bums/05 1/Large02.obj",
    "Data/AliveObjects/Monsters/Bums/05 2/Large01.obj",
    "Data/AliveObjects/Monsters/Bums/05 2/Large02.obj",
    "Data/AliveObjects/Animals/Chickens/01/Main.obj",
    "Data/AliveObjects/Monsters/Bosses/01/Main.obj",
    "Data/AliveObjects/Monsters/Bosses/02/Main.obj",
    "Data/AliveObjects/Monsters/Bosses/03/Main.obj",
};
constexpr int kKindCount = static_cast<int>(std::size(kKinds));
constexpr Vector3 kVillage{-95, 0, -95};

bool Start(bool gl) {
    g_Render.FreeD3DRender();
    g_PackManager.Open(false);
    std::unique_ptr<gfx::Device> device = gl ? HiddenGlDevice(800, 600) : gfx::CreateNullDevice({});
    if (device == nullptr || g_Render.CreateDeviceOn(std::move(device)) != 0) return false;
    g_GameSession.Init();
    platform::UseManualClock(10000);
    g_GameTimer.Init();
    return g_Landscape.LoadArea(1) == 1;
}

// The session releases what its Init made (creatures, landscape, blood and the rest) before the
// device and its meshes go.
void Stop() {
    g_GameSession.Release();
    g_Render.FreeD3DRender();
    platform::UseSystemClock();
}

void LookAt(const Vector3& eye, const Vector3& target) {
    CCamera& camera = g_GameSession.MainCamera();
    camera.SetMode(CAMERA_MODE_FREE);
    camera.SetView(eye, target);
    camera.SetViewport(0, 0, 800, 600);
    // The controller's step finds the ground points the landscape streams its parts around.
    camera.UpdateStep(1, 0.02f);
    g_Landscape.Update(camera, camera.CentreGroundPoint());
}

// One game frame of the creatures: 20 ms of game time, every creature's update, then the scene.
void Frame() {
    platform::AdvanceManualClock(20);
    g_GameTimer.Update();
    g_AliveObjectManager.UpdateHero();
    g_AliveObjectManager.Update();
    gfx::Device& d = *g_Render.GetDevice();
    d.Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF405060, 1.0f, 0);
    d.BeginScene();
    ApplyTerrainLight(d);
    g_Landscape.DrawTerrain(nullptr, MatrixIdentity(), kDetailsMaximum);
    g_AliveObjectManager.Draw(false);
    d.EndScene();
}

void CreatureFrame(benchmark::State& state) {
    const bool gl = state.range(0) != 0;
    const auto count = static_cast<int>(state.range(1));
    if (!Start(gl)) {
        state.SkipWithError("no device or no area 1");
        return;
    }
    // Creatures of every kind, 2.5 m apart in a 16 x 8 block in front of the camera.
    for (int i = 0; i < count; ++i) {
        const Vector3 at =
            kVillage + Vector3{2.5f * static_cast<float>(i % 16 - 8), 0, 2.5f * static_cast<float>(i / 16 - 4)};
        g_AliveObjectManager.Create(kKinds[i % kKindCount], at, at + Vector3{0, 0, -10}, 0, i);
    }
    LookAt(kVillage + Vector3{0, 40, 32}, kVillage);
    gfx::Device& d = *g_Render.GetDevice();
    std::vector<uint32_t> pixels;
    uint64_t draws = 0, frames = 0;
    for (auto _ : state) {
        d.ResetCounters();
        Frame();
        // Reading the frame back waits for the software renderer to finish it.
        if (gl) d.ReadSurface(d.GetBackBuffer(), pixels);
        draws += d.Counters().drawCalls;
        ++frames;
    }
    state.counters["creatures"] = g_AliveObjectManager.Count();
    state.counters["draw_calls"] = static_cast<double>(draws) / static_cast<double>(frames);
    Stop();
}
// Without creatures the frame is the terrain alone: the difference to 128 is what they cost.
BENCHMARK(CreatureFrame)
    ->ArgsProduct({{0, 1}, {0, CAliveObjectManager::kMaxCreatures}})
    ->ArgNames({"gl", "creatures"})
    ->Unit(benchmark::kMillisecond);

// The update alone of 128 people (kinds 1 to 9 of the list: they do not think), so it is their
// animation and the staying handler.
constexpr int kPeople = 9;
void CreatureUpdate(benchmark::State& state) {
    if (!Start(false)) {
        state.SkipWithError("no device or no area 1");
        return;
    }
    for (int i = 0; i < CAliveObjectManager::kMaxCreatures; ++i) {
        const Vector3 at =
            kVillage + Vector3{2.5f * static_cast<float>(i % 16 - 8), 0, 2.5f * static_cast<float>(i / 16 - 4)};
        // Half of them face away from their look point, so they turn with the walk cycle.
        g_AliveObjectManager.Create(kKinds[1 + i % kPeople], at, at + Vector3{0, 0, i % 2 == 0 ? -10.0f : 10.0f}, 0, i);
        CAliveObject* c = g_AliveObjectManager.At(i);
        if (i % 2 == 1) c->SetAction(ACTION_STAY, at + Vector3{0, 0, -10});
    }
    LookAt(kVillage + Vector3{0, 40, 32}, kVillage);
    for (auto _ : state) {
        platform::AdvanceManualClock(20);
        g_GameTimer.Update();
        g_AliveObjectManager.Update();
    }
    state.counters["per_creature"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * CAliveObjectManager::kMaxCreatures,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Stop();
}
BENCHMARK(CreatureUpdate)->Unit(benchmark::kMicrosecond);

void Shot(const std::string& path) {
    std::vector<uint32_t> pixels;
    gfx::Device& d = *g_Render.GetDevice();
    d.ReadSurface(d.GetBackBuffer(), pixels);
    platform::WritePng(path.c_str(), 800, 600, pixels);
    std::printf("%s\n", path.c_str());
}

// One of every kind in a row along x, facing the camera (south), each 1 m further apart than the
// widest of its neighbours; pictures close up in groups and of the whole row from 40 m.
int Lineup(const char* folder) {
    if (!Start(true)) return 1;
    float x = -130.0f;
    std::vector<float> places, heights;
    for (int i = 0; i < kKindCount; ++i) {
        const Vector3 at{x, 0, -100};
        CAliveObject* c = g_AliveObjectManager.Create(kKinds[i], at, at + Vector3{0, 0, -10}, 0, 1);
        places.push_back(x);
        heights.push_back(c != nullptr ? c->size.y : 2.0f);
        const float width = c != nullptr ? std::max(1.2f, c->radius * 1.1f) : 1.2f;
        x += width + 1.2f;
    }
    for (int i = 0; i < 5; ++i)
        Frame();
    // Close groups of three.
    constexpr int kGroup = 3;
    for (int group = 0; group * kGroup < kKindCount; ++group) {
        const int first = group * kGroup, last = std::min(kKindCount, first + kGroup) - 1;
        const float centre = 0.5f * (places[static_cast<size_t>(first)] + places[static_cast<size_t>(last)]);
        const float span = places[static_cast<size_t>(last)] - places[static_cast<size_t>(first)] + 3.0f;
        const float ground = g_Landscape.GetHeight({centre, 0, -100});
        float tallest = 0.0f;
        for (int i = first; i <= last; ++i)
            tallest = std::max(tallest, heights[static_cast<size_t>(i)]);
        // The lens sees about 0.6 of its distance across and 0.55 of it up and down.
        const float back = std::max(1.75f * span, 2.2f * tallest);
        LookAt({centre, ground + 0.3f * back + 0.6f * tallest, -100 - back}, {centre, ground + 0.5f * tallest, -100});
        Frame();
        Shot(std::string(folder) + "/lineup_close_" + std::to_string(group + 1) + ".png");
    }
    // The whole row from the game camera: 40 m back, the eye 1.25 times as high.
    const float centre = 0.5f * (places.front() + places.back());
    const float ground = g_Landscape.GetHeight({centre, 0, -100});
    for (const float side : {-1.0f, 1.0f}) {
        const float target = centre + side * 0.25f * (places.back() - places.front());
        LookAt({target, ground + 32.0f, -100 - 25.6f}, {target, ground, -100});
        Frame();
        Shot(std::string(folder) + "/lineup_game_" + (side < 0 ? "west" : "east") + ".png");
    }
    Stop();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--lineup") == 0) return Lineup(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
