// Path finding on the generated area 1 (run from the build folder, which holds the Data tree):
// searches per second for short routes (goals up to 20 m away) and long ones (20 to 90 m, most of
// which the search's bounds give up on), and one frame of 128 creatures re-planning, each with its
// footprint on the map as in the game: with goals near each creature, and the worst case of the
// costliest routes.
#include "resources/pack_manager.h"
#include "world/landscape.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

extern CPackManager g_PackManager;

namespace {

struct Route {
    Vector3 from, to;
};

CLandscape& Area1() {
    static std::unique_ptr<CLandscape> landscape = [] {
        auto l = std::make_unique<CLandscape>();
        g_PackManager.Open(false);
        l->LoadArea(1);
        return l;
    }();
    return *landscape;
}

Vector3 RandomFreePoint(const CLandscape& landscape, std::mt19937& random) {
    for (;;) {
        const PathCell c = {static_cast<int>(random() % 640), static_cast<int>(random() % 640)};
        if (landscape.WayPoint(c.row, c.column) == kWayPointFree) return landscape.CellCentre(c);
    }
}

// Routes from free points to free goals between `nearest` and `farthest` metres away.
std::vector<Route> Routes(const CLandscape& landscape, float nearest, float farthest, int count, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<Route> routes;
    while (static_cast<int>(routes.size()) < count) {
        const Vector3 from = RandomFreePoint(landscape, random);
        const float angle = static_cast<float>(random() % 6283) * 0.001f;
        const float distance = nearest + (farthest - nearest) * static_cast<float>(random() % 1000) * 0.001f;
        const Vector3 to = from + Vector3{std::cos(angle), 0.0f, std::sin(angle)} * distance;
        if (landscape.GetWayPointValue(to) == kWayPointFree) routes.push_back({from, to});
    }
    return routes;
}

void Searches(benchmark::State& state, float nearest, float farthest) {
    CLandscape& landscape = Area1();
    if (landscape.SizeMetres() == 0.0f) {
        state.SkipWithError("area 1 did not load: run from the build folder");
        return;
    }
    const std::vector<Route> routes = Routes(landscape, nearest, farthest, 512, 7);
    CreaturePath path;
    size_t next = 0;
    int64_t found = 0;
    for (auto _ : state) {
        const Route& r = routes[next++ % routes.size()];
        found += landscape.BuildPath(path, r.from, r.to, nullptr, 0.5f, 1);
        benchmark::DoNotOptimize(path.count);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["found"] = benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
}

void BM_SearchShortRoutes(benchmark::State& state) {
    Searches(state, 1.0f, 20.0f);
}
BENCHMARK(BM_SearchShortRoutes);

void BM_SearchLongRoutes(benchmark::State& state) {
    Searches(state, 20.0f, 90.0f);
}
BENCHMARK(BM_SearchLongRoutes);

// The goal of `other` moved to start from where `own` starts.
Vector3 Goal(const Route& own, const Route& other) {
    return own.from + (other.to - other.from);
}

// The 128 routes of `pool` whose search costs most, timed one by one.
std::vector<Route> Costliest(CLandscape& landscape, const std::vector<Route>& pool, size_t count) {
    std::vector<std::pair<double, Route>> timed;
    CreaturePath path;
    for (const Route& r : pool) {
        const auto begin = std::chrono::steady_clock::now();
        for (int repeat = 0; repeat < 3; ++repeat)
            landscape.BuildPath(path, r.from, r.to, nullptr, 0.8f, 1);
        timed.push_back({std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(), r});
    }
    std::sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Route> worst;
    for (size_t i = 0; i < count && i < timed.size(); ++i)
        worst.push_back(timed[i].second);
    return worst;
}

// One frame: 128 creatures, each standing on its footprint, build a path to a goal near them (1 to
// 45 m, a new one each frame), or, in the worst case, the 128 costliest routes of 4096 (1 to 70 m).
// Argument 0: goals near them, 1: the worst case with the frame's search budget as the game sets
// it, 2: the worst case with no budget (each search bounded only by its open list and its steps).
void BM_FrameOf128Replans(benchmark::State& state) {
    constexpr int kCreatures = 128, kGoalsEach = 8;
    CLandscape& landscape = Area1();
    if (landscape.SizeMetres() == 0.0f) {
        state.SkipWithError("area 1 did not load: run from the build folder");
        return;
    }
    const bool worst = state.range(0) != 0, budget = state.range(0) != 2;
    const std::vector<Route> routes = worst ? Costliest(landscape, Routes(landscape, 1.0f, 70.0f, 4096, 11), kCreatures)
                                            : Routes(landscape, 1.0f, 45.0f, kCreatures * kGoalsEach, 13);
    std::vector<OccupancyBuffer> footprints(kCreatures);
    std::vector<CreaturePath> paths(kCreatures);
    // Creature i stands at the start of route i (of each group of kGoalsEach) and heads for the goals of its group.
    auto route = [&](int creature, size_t frame) -> const Route& {
        return worst ? routes[creature] : routes[creature * kGoalsEach + frame % kGoalsEach];
    };
    for (int i = 0; i < kCreatures; ++i)
        landscape.OccupyCells(route(i, 0).from, footprints[i], 0.8f);
    size_t frame = 0;
    int64_t found = 0;
    for (auto _ : state) {
        landscape.StartSearchFrame(budget ? CLandscape::kFrameSearchCells : -1);
        for (int i = 0; i < kCreatures; ++i)
            found += landscape.BuildPath(paths[i], route(i, 0).from, Goal(route(i, 0), route(i, frame)), &footprints[i],
                                         0.8f, 1);
        ++frame;
    }
    landscape.StartSearchFrame(-1);
    for (OccupancyBuffer& f : footprints)
        landscape.VacateCells(f);
    state.counters["replans"] =
        benchmark::Counter(kCreatures * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["found"] =
        benchmark::Counter(static_cast<double>(found) / (kCreatures * static_cast<double>(state.iterations())));
}
BENCHMARK(BM_FrameOf128Replans)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
