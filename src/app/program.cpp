#include "app/program.h"

#include "app/app_state.h"
#include "app/command_line.h"
#include "app/configuration.h"
#include "app/debug_log.h"
#include "app/globals.h"
#include "app/input_script.h"
#include "app/input_state.h"
#include "app/random_seed.h"
#include "app/window_procedure.h"
#include "audio/audio_manager.h"
#include "math/game_random.h"
#include "platform/clock/clock.h"
#include "platform/fs/folders.h"
#include "platform/fs/profile.h"
#include "platform/window/window.h"
#include "render/d3d_render.h"
#include "resources/key_names.h"
#include "resources/language_table.h"
#include "resources/pack_manager.h"
#include "session/game_session.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kExitStartFailed = 1;
constexpr int kExitUsage = 2;
constexpr char kWindowTitle[] = "Emberkeep";
// Where the manual clock starts in fixed-step runs; any value works, every use is a difference.
constexpr uint32_t kFixedClockStart = 1000;

// The two optional files next to the program, opened at exit when present.
void OpenExitFiles() {
    if (platform::FileExists("homepage.url")) {
        char url[512];
        platform::ReadProfileString("InternetShortcut", "URL", "", url, sizeof url, "homepage.url");
        if (!platform::OpenWebAddress(url)) DebugLog("homepage.url: not opened");
    }
    if (platform::FileExists("fscommand/wgame.exe")) DebugLog("fscommand/wgame.exe: a Windows program, not started");
}

void RunMainLoop(const CommandLineOptions& options, CInputScript& script) {
    for (int32_t frame = 0; g_quitRequested == 0; ++frame) {
        if (options.fixedStepMs != 0) platform::AdvanceManualClock(options.fixedStepMs);
        script.RunFrame(frame);
        platform::PumpMessages(GameWindowProcedure);
        g_GameSession.Frame();
        if (options.frames != 0 && frame + 1 >= options.frames) g_quitRequested = 1;
    }
}

// Brings the process up in its fixed order; false when a step failed (it has shown its message).
bool StartUp(const CommandLineOptions& options) {
    g_quitRequested = 0;
    ReadConfiguration("Game.ini");
    g_PackManager.Open();
    if (g_LanguageTable.Load() != 1) return false;
    const char* title = g_LanguageTable.Translate(kWindowTitle);
    GameSrand(SeedFromClock());
    DebugLog(nullptr);

    const int windowed = g_Config.windowed != 0 ? 1 : 0;
    if (g_Render.InitD3D(windowed) < 0) return false;
    const VideoMode& mode = g_Render.VideoModeAt(g_Config.videoMode);
    if (!platform::CreateGameWindow(static_cast<int>(mode.width), static_cast<int>(mode.height), windowed != 0,
                                    title)) {
        ShowMessage("Create window failed!", title, MB_ICONERROR);
        return false;
    }
    DebugLog("Create window OK");
    platform::ShowSystemCursor(false);
    if (g_Render.CreateDevice(windowed) < 0) return false;
    // The mouse is read in the 800 x 600 virtual screen the device scales onto the back buffer.
    g_Input.horizontalScale = g_Render.ScaleX();
    g_Input.verticalScale = g_Render.ScaleY();

    // A machine without a sound device plays the game silent instead of refusing to start: the
    // manager has shown its warning and switched itself off.
    if (g_AudioManager.Init() < 0) DebugLog("Audio off: no sound device");
    if (g_GameSession.Init() != 1) return false;
    if (g_Config.gameMenu == 0) {
        g_GameSession.NewGame(1);
        g_gameRunning = 1;
    }
    // A slot that cannot be restored has shown its message; the game goes on as it started.
    if (options.restoreSlot >= 0) g_GameSession.RestoreGame(options.restoreSlot);
    g_Render.SetCursorPosition(400.0f, 300.0f);
    g_GameSession.ActiveCamera()->StartFadeIn(3.0f, 1);
    LoadKeyNames();
    return true;
}

void Shutdown() {
    g_GameSession.Release();
    g_Render.FreeD3DRender();
    g_appActive = 0;
    g_gameRunning = 0;
    platform::DisableWindowInput();
    OpenExitFiles();
    g_AudioManager.Release();
    g_PackManager.Shutdown();
    // The window and SDL go away with the process, as the graphics driver expects to.
}

int StartAndRun(const CommandLineOptions& options) {
    CInputScript script;
    if (!options.scriptPath.empty()) {
        std::string error;
        if (!script.Load(options.scriptPath.c_str(), error)) {
            std::fprintf(stderr, "emberkeep: %s\n", error.c_str());
            return kExitUsage;
        }
    }
    if (!StartUp(options)) return kExitStartFailed;
    RunMainLoop(options, script);
    if (!options.screenshotPath.empty() && g_Render.SaveScreenshot(options.screenshotPath.c_str()) == 0)
        std::fprintf(stderr, "emberkeep: screenshot %s not written\n", options.screenshotPath.c_str());
    Shutdown();
    return 0;
}

} // namespace

int RunProgram(int argc, char** argv) {
    CommandLineOptions options;
    std::string message;
    switch (ParseCommandLine(argc, argv, options, message)) {
    case CommandLineResult::Help:
        std::fputs(CommandLineUsage(), stdout);
        return 0;
    case CommandLineResult::Error:
        std::fprintf(stderr, "emberkeep: %s\n", message.c_str());
        return kExitUsage;
    case CommandLineResult::Run:
        break;
    }
    // Before anything touches SDL: the headless switch selects the offscreen driver.
    platform::SetHeadless(options.headless);
    if (options.fixedStepMs != 0) platform::UseManualClock(kFixedClockStart);
    if (options.seedFixed) SetFixedSeed(options.seed);
    return StartAndRun(options);
}
