// The cost of a whole game frame on whatever GL the machine has (Mesa's llvmpipe on a machine
// without a GPU), beside an empty frame (clear and present) measured at the same size and thread
// count in the same process, and split into the frame's passes.
//
// Without arguments it runs the standard table, one child process per row (the software renderer
// reads its thread count once, at start): 800 x 600 with Shadows 0, 1 and 2, two llvmpipe threads
// on two cores, the same with 16 threads, 1280 x 960, 1280 x 1024, rows at the lower detail levels
// (Game.ini's Video/Details, --details) and a 1920 x 1080 hero row. Cameras: "river", a fixed
// view of terrain and water (the river south of the start); "hero", the new-game view of the hero
// in the meadows; "moving", the river view travelling 5 m/s, so every frame has a new shadow focus;
// "edge", the landscape's fading south-west corner; "village", a still view over the village, whose
// people stand far apart in the light's square and move every frame.
// One row by hand:
//   frame_bench --size 800x600 --shadows 2 [--details N] --threads 2 --cores 2
//               [--camera river|hero|moving|edge|village]
//               [--frames N] [--repeats N]
// Each figure is the median of --repeats batches of --frames frames, as wall time and as processor
// time of the whole process (steadier on a busy machine); --screenshot FILE saves the row's last
// frame. Pass times come from separate
// batches that wait for the renderer after every step, so their sum is a little above the frame.
// It runs in a temporary folder holding a link to the build's Data tree; the game session runs its
// real frame (new game in area 1, fade-in finished) on a hidden window of the offscreen video
// driver.
#include "app/app_state.h"
#include "app/configuration.h"
#include "app/globals.h"
#include "platform/clock/clock.h"
#include "platform/gfx/device.h"
#include "platform/window/window.h"
#include "render/camera.h"
#include "render/d3d_render.h"
#include "resources/pack_manager.h"
#include "session/game_session.h"
#include "support/game_process.h"
#include "support/gl_device.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <sched.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t kStepMs = 50;     // the timer's largest step: the fade-in is over sooner
constexpr int kWarmUpFrames = 64;    // past the 3 s fade-in, every program built
constexpr float kMovingStep = 0.25f; // metres per frame the moving camera travels (5 m/s)

enum Pass { PASS_SHADOW, PASS_TERRAIN, PASS_WATER, PASS_OBJECTS, PASS_OVERLAY, PASS_PRESENT, PASS_OTHER, PASS_COUNT };
constexpr const char* kPassNames[PASS_COUNT] = {"shadow", "terrain", "water", "objects", "overlay", "present", "other"};

Pass PassOf(FrameStep step) {
    switch (step) {
    case STEP_SHADOW_PASS:
        return PASS_SHADOW;
    case STEP_CLEAR:
    case STEP_DRAW_TERRAIN:
        return PASS_TERRAIN;
    case STEP_DRAW_WATER:
        return PASS_WATER;
    case STEP_DRAW_STATIC_OBJECTS_FIRST:
    case STEP_DRAW_TRUNKS:
    case STEP_DRAW_CREATURES:
    case STEP_DRAW_STATIC_OBJECTS_SECOND:
        return PASS_OBJECTS;
    case STEP_DRAW_GAME_SCREEN:
    case STEP_DRAW_MENU:
    case STEP_DRAW_SCREEN_EFFECTS:
    case STEP_DRAW_FADE:
    case STEP_DRAW_CURSOR:
        return PASS_OVERLAY;
    case STEP_END_SCENE:
    case STEP_PRESENT:
        return PASS_PRESENT;
    default:
        return PASS_OTHER;
    }
}

enum BenchCamera { CAMERA_RIVER, CAMERA_HERO, CAMERA_MOVING, CAMERA_EDGE, CAMERA_VILLAGE, CAMERA_COUNT };
constexpr const char* kCameraNames[CAMERA_COUNT] = {"river", "hero", "moving", "edge", "village"};

// The free cameras: the river view (terrain and water only, as the game showed before it had a
// hero), a view over the landscape's south-west corner, where the terrain fades out, and one over
// the village centre.
const Vector3 kRiverEye{0, 50, 40}, kRiverTarget{0, 0, 0};
const Vector3 kEdgeEye{-130, 45, -125}, kEdgeTarget{-158, 0, -158};
const Vector3 kVillageEye{-95, 40, -63}, kVillageTarget{-95, 0, -95};

struct RowOptions {
    uint32_t width = 800, height = 600;
    int shadows = 2;
    int details = kDetailsMaximum; // Game.ini's Video/Details
    int threads = 2;
    int cores = 0; // 0: every core the process may use
    BenchCamera camera = CAMERA_RIVER;
    int frames = 20;
    int repeats = 5;
    std::string screenshot; // the last frame's picture, when given
};

struct RowResult {
    double frame = 0, empty = 0;       // wall time
    double frameCpu = 0, emptyCpu = 0; // processor time of all the process's threads
    std::array<double, PASS_COUNT> passes = {};
    int triangles = 0, shadowTriangles = 0; // drawn in the row's last frame
};

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Processor time of the whole process (the renderer's threads too): on a busy machine it moves
// far less than the wall time, so it is the better figure for comparing two builds.
double CpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

gfx::Device& Device() {
    return *g_Render.GetDevice();
}

// ---- One row, in this process ----

struct PassClock {
    Clock::time_point mark;
    Pass current = PASS_OTHER;
    std::array<double, PASS_COUNT> spent = {};

    void Start() {
        Device().Finish();
        mark = Clock::now();
        current = PASS_OTHER;
    }
    void Switch(Pass next) {
        Device().Finish();
        const Clock::time_point now = Clock::now();
        spent[current] += Milliseconds(now - mark);
        mark = now;
        current = next;
    }
};
PassClock g_passClock;

int g_lastTriangles = 0, g_lastShadowTriangles = 0;

void ObserveStep(FrameStep step) {
    g_passClock.Switch(PassOf(step));
    // Present resets the render's counts.
    if (step == STEP_PRESENT) {
        g_lastTriangles = g_Render.MainPrimitives();
        g_lastShadowTriangles = g_Render.ShadowPrimitives();
    }
}

float g_cameraShift = 0.0f;

void GameFrame(const RowOptions& options) {
    platform::AdvanceManualClock(kStepMs);
    if (options.camera != CAMERA_HERO) {
        // A free camera, as the script's camera command places it; the moving one goes along the
        // river valley.
        if (options.camera == CAMERA_MOVING) g_cameraShift += kMovingStep;
        CCamera& camera = g_GameSession.MainCamera();
        camera.SetMode(CAMERA_MODE_FREE);
        const Vector3 shift{0.0f, 0.0f, -g_cameraShift};
        if (options.camera == CAMERA_EDGE)
            camera.SetView(kEdgeEye, kEdgeTarget);
        else if (options.camera == CAMERA_VILLAGE)
            camera.SetView(kVillageEye, kVillageTarget);
        else
            camera.SetView(kRiverEye + shift, kRiverTarget + shift);
        camera.UpdateView();
    }
    g_GameSession.Frame();
}

// Clear and present, nothing drawn: the floor every frame of this size pays.
void EmptyFrame() {
    gfx::Device& d = Device();
    d.BeginScene();
    d.Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0, 1.0f, 0);
    d.EndScene();
    g_Render.Present();
}

struct BatchTime {
    double wall = 0, cpu = 0;
};

template <typename F> BatchTime TimeBatch(int frames, F&& frame) {
    Device().Finish();
    const Clock::time_point start = Clock::now();
    const double cpuStart = CpuMilliseconds();
    for (int i = 0; i < frames; ++i)
        frame();
    Device().Finish();
    return {Milliseconds(Clock::now() - start) / frames, (CpuMilliseconds() - cpuStart) / frames};
}

bool StartGame(const RowOptions& options) {
    platform::SetHeadless(true);
    platform::UseManualClock(1000);
    ReadConfiguration("Game.ini"); // none in the folder: the defaults
    g_Config.shadows = options.shadows;
    g_Config.details = options.details;
    g_Config.gameMenu = 0;
    g_Config.taskManager = 0;
    g_PackManager.Open();
    std::unique_ptr<gfx::Device> device = HiddenGlDevice(options.width, options.height);
    if (device == nullptr || g_Render.CreateDeviceOn(std::move(device)) != 0) return false;
    if (g_GameSession.Init() != 1) return false;
    g_appActive = 1;
    g_GameSession.NewGame(1);
    return g_GameSession.CurrentArea() == 1;
}

RowResult MeasureRow(const RowOptions& options) {
    RowResult result;
    for (int i = 0; i < kWarmUpFrames; ++i)
        GameFrame(options);
    std::vector<double> frames, empties, frameCpus, emptyCpus;
    std::array<std::vector<double>, PASS_COUNT> passes;
    for (int r = 0; r < options.repeats; ++r) {
        const BatchTime frame = TimeBatch(options.frames, [&] { GameFrame(options); });
        const BatchTime empty = TimeBatch(options.frames, EmptyFrame);
        frames.push_back(frame.wall);
        frameCpus.push_back(frame.cpu);
        empties.push_back(empty.wall);
        emptyCpus.push_back(empty.cpu);

        g_GameSession.SetStepObserver(ObserveStep);
        g_passClock.spent = {};
        for (int i = 0; i < options.frames; ++i) {
            g_passClock.Start();
            GameFrame(options);
            g_passClock.Switch(PASS_OTHER);
        }
        g_GameSession.SetStepObserver(nullptr);
        for (int p = 0; p < PASS_COUNT; ++p)
            passes[p].push_back(g_passClock.spent[p] / options.frames);
    }
    result.frame = Median(frames);
    result.empty = Median(empties);
    result.frameCpu = Median(frameCpus);
    result.emptyCpu = Median(emptyCpus);
    for (int p = 0; p < PASS_COUNT; ++p)
        result.passes[p] = Median(passes[p]);
    result.triangles = g_lastTriangles;
    result.shadowTriangles = g_lastShadowTriangles;
    return result;
}

void PrintRow(const RowResult& r) {
    std::printf("ROW frame=%.2f empty=%.2f frame_cpu=%.2f empty_cpu=%.2f", r.frame, r.empty, r.frameCpu, r.emptyCpu);
    for (int p = 0; p < PASS_COUNT; ++p)
        std::printf(" %s=%.2f", kPassNames[p], r.passes[p]);
    std::printf(" triangles=%d shadow_triangles=%d\n", r.triangles, r.shadowTriangles);
}

// Pins the process to the first `cores` processors, as a two-core machine would run it.
bool PinToCores(int cores) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int i = 0; i < cores; ++i)
        CPU_SET(i, &set);
    return sched_setaffinity(0, sizeof set, &set) == 0;
}

int RunRow(const RowOptions& options) {
    // Before the driver loads: llvmpipe reads its thread count once.
    setenv("LP_NUM_THREADS", std::to_string(options.threads).c_str(), 1);
    if (options.cores > 0 && !PinToCores(options.cores)) {
        std::fprintf(stderr, "frame_bench: cannot pin to %d cores\n", options.cores);
        return 1;
    }
    char pattern[] = "/tmp/ek_frame_bench_XXXXXX";
    const char* folder = mkdtemp(pattern);
    if (folder == nullptr) return 1;
    std::filesystem::current_path(folder);
    const bool linked = LinkBuildData();
    const bool started = linked && StartGame(options);
    int status = 1;
    if (started) {
        PrintRow(MeasureRow(options));
        status = 0;
        if (!options.screenshot.empty()) {
            GameFrame(options);
            if (g_Render.SaveScreenshot(options.screenshot.c_str()) == 0) status = 1;
        }
    } else {
        std::fprintf(stderr, "frame_bench: the game did not start (is the data built?)\n");
    }
    std::fflush(stdout);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    // The driver and the window go away with the process, as they do for the game.
    _exit(status);
}

// ---- The table: one child process per row ----

struct TableRow {
    const char* size;
    int shadows, threads, cores;
    BenchCamera camera;
    int details = kDetailsMaximum;
};

constexpr TableRow kTable[] = {
    {"800x600", 0, 2, 2, CAMERA_RIVER},
    {"800x600", 1, 2, 2, CAMERA_RIVER},
    {"800x600", 2, 2, 2, CAMERA_RIVER},
    {"800x600", 2, 16, 0, CAMERA_RIVER},
    {"1280x960", 2, 2, 2, CAMERA_RIVER},
    {"1280x1024", 0, 2, 2, CAMERA_RIVER},
    {"800x600", 1, 2, 2, CAMERA_HERO},
    {"800x600", 2, 2, 2, CAMERA_HERO},
    {"800x600", 1, 2, 2, CAMERA_MOVING},
    {"800x600", 2, 2, 2, CAMERA_MOVING},
    {"1280x960", 1, 2, 2, CAMERA_MOVING},
    // What the lower detail levels buy where the terrain and the water are drawn in full.
    {"800x600", 1, 2, 2, CAMERA_RIVER, 1},
    {"800x600", 1, 2, 2, CAMERA_MOVING, 0},
    {"1280x960", 1, 2, 2, CAMERA_MOVING, 0},
    {"800x600", 2, 2, 2, CAMERA_VILLAGE},
    // The most common desktop, whose float screen scale once cost the kept image.
    {"1920x1080", 1, 2, 2, CAMERA_HERO},
};

bool ParseRowLine(const char* line, RowResult& result) {
    if (std::strncmp(line, "ROW ", 4) != 0) return false;
    for (const char* at = line + 4; *at != '\0';) {
        char key[32];
        double value = 0;
        int used = 0;
        if (std::sscanf(at, " %31[^=]=%lf%n", key, &value, &used) != 2) break;
        at += used;
        if (std::strcmp(key, "frame") == 0) result.frame = value;
        if (std::strcmp(key, "empty") == 0) result.empty = value;
        if (std::strcmp(key, "frame_cpu") == 0) result.frameCpu = value;
        if (std::strcmp(key, "empty_cpu") == 0) result.emptyCpu = value;
        for (int p = 0; p < PASS_COUNT; ++p)
            if (std::strcmp(key, kPassNames[p]) == 0) result.passes[p] = value;
        if (std::strcmp(key, "triangles") == 0) result.triangles = static_cast<int>(value);
        if (std::strcmp(key, "shadow_triangles") == 0) result.shadowTriangles = static_cast<int>(value);
    }
    return true;
}

int RunTable(const std::string& self, const RowOptions& base) {
    std::printf(
        "| size | Shadows | Details | threads | cores | camera | frame ms | empty ms | ratio | fps | cpu ratio |");
    for (const char* name : kPassNames)
        std::printf(" %s |", name);
    std::printf(" triangles | shadow triangles |\n|---|---|---|---|---|---|---|---|---|---|---|");
    for (int p = 0; p < PASS_COUNT + 2; ++p)
        std::printf("---|");
    std::printf("\n");
    std::fflush(stdout);
    int failures = 0;
    for (const TableRow& row : kTable) {
        std::string command = self + " --size " + row.size + " --shadows " + std::to_string(row.shadows) +
                              " --details " + std::to_string(row.details) + " --threads " +
                              std::to_string(row.threads) + " --cores " + std::to_string(row.cores) + " --frames " +
                              std::to_string(base.frames) + " --repeats " + std::to_string(base.repeats) +
                              " --camera " + kCameraNames[row.camera];
        FILE* child = popen(command.c_str(), "r");
        RowResult result;
        bool parsed = false;
        char line[512];
        while (child != nullptr && std::fgets(line, sizeof line, child) != nullptr)
            parsed = ParseRowLine(line, result) || parsed;
        if (child != nullptr) pclose(child);
        if (!parsed) {
            ++failures;
            std::printf("| %s | %d | %d | %d | %d | %s | failed |\n", row.size, row.shadows, row.details, row.threads,
                        row.cores, kCameraNames[row.camera]);
            continue;
        }
        std::printf("| %s | %d | %d | %d | %s | %s | %.1f | %.1f | %.1fx | %.0f | %.1fx |", row.size, row.shadows,
                    row.details, row.threads, row.cores > 0 ? std::to_string(row.cores).c_str() : "all",
                    kCameraNames[row.camera], result.frame, result.empty, result.frame / result.empty,
                    1000.0 / result.frame, result.frameCpu / result.emptyCpu);
        for (double pass : result.passes)
            std::printf(" %.1f |", pass);
        std::printf(" %d | %d |\n", result.triangles, result.shadowTriangles);
        std::fflush(stdout);
    }
    return failures == 0 ? 0 : 1;
}

bool ParseSize(const char* text, RowOptions& options) {
    unsigned w = 0, h = 0;
    if (std::sscanf(text, "%ux%u", &w, &h) != 2 || w == 0 || h == 0 || w > 8192 || h > 8192) return false;
    options.width = w;
    options.height = h;
    return true;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: frame_bench [--frames N] [--repeats N]\n"
                 "       frame_bench --size WxH [--shadows N] [--details N] [--threads N] [--cores N] [--camera "
                 "river|hero|moving|edge|village]"
                 " [--frames N] [--repeats N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    RowOptions options;
    bool row = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--camera" && hasValue) {
            const std::string name = argv[++i];
            const auto* found = std::find(std::begin(kCameraNames), std::end(kCameraNames), name);
            if (found == std::end(kCameraNames)) return Usage();
            options.camera = static_cast<BenchCamera>(found - std::begin(kCameraNames));
        } else if (arg == "--size" && hasValue) {
            if (!ParseSize(argv[++i], options)) return Usage();
            row = true;
        } else if (arg == "--shadows" && hasValue) {
            options.shadows = std::clamp(std::atoi(argv[++i]), 0, 4);
        } else if (arg == "--details" && hasValue) {
            options.details = std::clamp(std::atoi(argv[++i]), 0, kDetailsMaximum);
        } else if (arg == "--threads" && hasValue) {
            options.threads = std::clamp(std::atoi(argv[++i]), 0, 64);
        } else if (arg == "--cores" && hasValue) {
            options.cores = std::clamp(std::atoi(argv[++i]), 0, CPU_SETSIZE);
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshot = std::filesystem::absolute(argv[++i]).string();
        } else if (arg == "--frames" && hasValue) {
            options.frames = std::clamp(std::atoi(argv[++i]), 1, 10000);
        } else if (arg == "--repeats" && hasValue) {
            options.repeats = std::clamp(std::atoi(argv[++i]), 1, 100);
        } else {
            return Usage();
        }
    }
    if (row) return RunRow(options);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    return RunTable(self, options);
}
