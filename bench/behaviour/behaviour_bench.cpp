// One frame of the creature manager with 128 creatures on the meadows of area 1: a third wander
// round their spawn points, a third chase a moving point (walking with the path searched again every
// 0.15 s), a third stand guard and notice the hero walking among them. Each benchmark iteration is
// one 20 ms game frame of the hero's and the others' updates and the spawn check, on one thread and
// without drawing; the counters give the mean and the worst frame in milliseconds.
// Run from the build folder (it reads the generated Data tree).
#include "app/game_timer.h"
#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "formats/text.h"
#include "math/game_random.h"
#include "platform/clock/clock.h"
#include "platform/gfx/device.h"
#include "render/d3d_render.h"
#include "resources/pack_manager.h"
#include "session/game_session.h"
#include "world/landscape.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr const char* kHero = "Data/AliveObjects/Hero/Main.obj";
constexpr const char* kMonsters[] = {
    "Data/AliveObjects/Monsters/Bums/01/Small.obj", "Data/AliveObjects/Monsters/Bums/01/Large.obj",
    "Data/AliveObjects/Monsters/Bums/02/Small.obj", "Data/AliveObjects/Monsters/Bums/02/Large.obj",
    "Data/AliveObjects/Monsters/Bums/04/Small.obj", "Data/AliveObjects/Monsters/Bums/06/Small.obj",
};
// The meadow wolves' zone of Ember Vale: open ground with the river to the east.
constexpr Vector3 kMeadow{-40, 0, -25};
constexpr int kCreatures = CAliveObjectManager::kMaxCreatures;

bool Start() {
    g_Render.FreeD3DRender();
    g_PackManager.Open(false);
    if (g_Render.CreateDeviceOn(gfx::CreateNullDevice({})) != 0) return false;
    g_GameSession.Init();
    platform::UseManualClock(10000);
    g_GameTimer.Init();
    GameSrand(7);
    return g_Landscape.LoadArea(1) == 1;
}

void Stop() {
    g_AliveObjectManager.ReleaseAll();
    g_Landscape.Release();
    g_Render.FreeD3DRender();
    platform::UseSystemClock();
}

Vector3 FreePointNear(const Vector3& centre, float distance) {
    Vector3 at = centre;
    g_Landscape.RandomFreePoint(centre, at, distance);
    return at;
}

void Populate(std::vector<CAliveObject*>& chasers) {
    g_AliveObjectManager.Create(kHero, kMeadow, kMeadow + Vector3{0, 0, 10}, 1, -1);
    // Spawn points for the wanderers and the guards, each on the creature's own place.
    std::vector<SavedSpawnPoint> points;
    std::vector<Vector3> places;
    for (int i = 1; i < kCreatures; ++i) {
        places.push_back(FreePointNear(kMeadow, 4.0f + static_cast<float>(GameRand() % 30)));
        SavedSpawnPoint point;
        point.code = 2;
        point.id = i;
        point.position = {places.back().x, 0.0f, places.back().z};
        BoundedCopy(point.model.data(), point.model.size(), kMonsters[i % std::size(kMonsters)]);
        points.push_back(point);
    }
    g_AliveObjectManager.LoadSpawnPoints(points);
    auto spawnPoints = g_AliveObjectManager.SpawnPoints().Points();
    for (int i = 1; i < kCreatures; ++i) {
        const Vector3& at = places[static_cast<size_t>(i - 1)];
        CAliveObject* c =
            g_AliveObjectManager.Create(kMonsters[i % std::size(kMonsters)], at, at + Vector3{0, 0, 1}, 0, 1);
        if (c == nullptr) break;
        if (i % 3 == 1) {
            chasers.push_back(c); // walks after its quarry; no home to go back to
            continue;
        }
        SpawnPoint& point = spawnPoints[static_cast<size_t>(i - 1)];
        point.creature = c;
        c->spawnPoint = &point;
    }
}

// As the session's frame: the frame's path searches share one budget.
void Step() {
    platform::AdvanceManualClock(20);
    g_GameTimer.Update();
    g_Landscape.StartSearchFrame(CLandscape::kFrameSearchCells);
    g_AliveObjectManager.UpdateHero();
    g_AliveObjectManager.Update();
}

void ManagerFrame(benchmark::State& state) {
    if (!Start()) {
        state.SkipWithError("no device or no area 1");
        return;
    }
    std::vector<CAliveObject*> chasers;
    Populate(chasers);
    if (g_AliveObjectManager.Count() < kCreatures || g_AliveObjectManager.At(1)->objectType == 0) {
        state.SkipWithError("the creature files are missing");
        Stop();
        return;
    }
    // A second of game time first, so everybody has chosen what to do.
    for (int f = 0; f < 50; ++f)
        Step();
    double total = 0.0, worst = 0.0;
    int64_t frames = 0;
    Vector3 quarry = kMeadow;
    for (auto _ : state) {
        // Every second the hero and the chasers get a new point to walk to.
        if (frames % 50 == 0) {
            quarry = FreePointNear(kMeadow, 5.0f + static_cast<float>(GameRand() % 25));
            if (g_Hero != nullptr && g_Hero->currentAction != ACTION_MOVE) g_Hero->SetAction(ACTION_MOVE, quarry);
            for (CAliveObject* c : chasers)
                if (c->currentAction != ACTION_ATTACK) c->SetAction(ACTION_MOVE, quarry);
        }
        const auto start = std::chrono::steady_clock::now();
        Step();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(ms / 1000.0);
        total += ms;
        worst = std::max(worst, ms);
        ++frames;
    }
    int walking = 0, attacking = 0;
    for (int i = 0; i < g_AliveObjectManager.Count(); ++i) {
        walking += g_AliveObjectManager.At(i)->currentAction == ACTION_MOVE;
        attacking += g_AliveObjectManager.At(i)->currentAction == ACTION_ATTACK;
    }
    state.counters["creatures"] = g_AliveObjectManager.Count();
    state.counters["mean_ms"] = total / static_cast<double>(std::max<int64_t>(frames, 1));
    state.counters["worst_ms"] = worst;
    state.counters["walking_at_end"] = walking;
    state.counters["attacking_at_end"] = attacking;
    Stop();
}
BENCHMARK(ManagerFrame)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMillisecond);

} // namespace
