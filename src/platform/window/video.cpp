#include "platform/window/video.h"

#include "platform/window/window.h"

#include <SDL2/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {
bool g_headless = false;
bool g_videoReady = false;
} // namespace

void SetHeadless(bool headless) {
    g_headless = headless;
    if (headless) {
        // Before SDL_Init: the offscreen driver renders through EGL without a display.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Kept when already set, so a run can record what it plays with OpenAL Soft's wave writer.
        setenv("ALSOFT_DRIVERS", "null", 0);
    }
}

bool IsHeadless() {
    return g_headless;
}

bool NothingMayWait() {
    if (g_headless) return true;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool EnsureVideo() {
    if (g_videoReady) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
        return false;
    }
    g_videoReady = true;
    return true;
}

} // namespace platform
