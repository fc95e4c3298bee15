// The cost of a saved game: saving a full game (a hero with a full bag and belt in area 1) into its
// slot, loading it back (reading, checking, rebuilding the area and applying every row), and, side
// by side as the yardstick, starting a new game in the same area. Null render device.
//   saves_bench [--benchmark_filter=...]   (runs in a folder of its own under /tmp, linked to Data)
#include "app/app_state.h"
#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "items/belt.h"
#include "platform/window/window.h"
#include "render/d3d_render.h"
#include "resources/pack_manager.h"
#include "session/game_session.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

bool StartGame() {
    static bool started = false;
    if (started) return true;
    char folder[] = "/tmp/ek_saves_bench_XXXXXX";
    if (mkdtemp(folder) == nullptr) return false;
    std::filesystem::current_path(folder);
    std::filesystem::create_directory_symlink(std::filesystem::path(EK_BUILD_DIR) / "Data", "Data");
    platform::SetHeadless(true);
    g_PackManager.Open(false);
    gfx::DeviceParams params;
    if (g_Render.CreateDeviceOn(gfx::CreateNullDevice(params)) != 0) return false;
    g_appActive = 1;
    if (g_GameSession.Init() != 1) return false;
    started = true;
    return true;
}

// A new game whose hero carries a full bag and a full belt.
bool FullGame() {
    g_GameSession.NewGame(1);
    if (g_Hero == nullptr) return false;
    for (int i = 0; g_Hero->inventory.Count() < CInventory::kCapacity && i < 1000; ++i)
        g_Hero->inventory.AddNew(ITEM_CLASS_WEAPON, 1 + i % 4, 0, 0);
    for (int slot = g_Belt.Count(); slot < CBelt::kSlots; ++slot)
        g_Belt.AddRestored(CreateItem(ITEM_CLASS_POTION, POTION_HEALING, 0, g_Hero));
    return g_Hero->inventory.Count() == CInventory::kCapacity && g_Belt.Count() == CBelt::kSlots;
}

void BM_SaveFullGame(benchmark::State& state) {
    if (!StartGame() || !FullGame()) {
        state.SkipWithError("no game");
        return;
    }
    for (auto _ : state)
        if (!g_GameSession.SaveGame(0)) state.SkipWithError("save failed");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size("Save/SaveGame00"));
}

void BM_LoadFullGame(benchmark::State& state) {
    if (!StartGame() || !FullGame() || !g_GameSession.SaveGame(0)) {
        state.SkipWithError("no game");
        return;
    }
    for (auto _ : state)
        if (!g_GameSession.LoadGame(0)) state.SkipWithError("load failed");
    state.counters["items"] = g_Hero != nullptr ? g_Hero->inventory.Count() : 0;
}

void BM_NewGame(benchmark::State& state) {
    if (!StartGame()) {
        state.SkipWithError("no game");
        return;
    }
    for (auto _ : state)
        g_GameSession.NewGame(1);
}

BENCHMARK(BM_SaveFullGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFullGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewGame)->Unit(benchmark::kMillisecond);

} // namespace
