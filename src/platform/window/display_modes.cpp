#include "platform/window/video.h"
#include "platform/window/window.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <utility>

namespace platform {
namespace {

// What a desktop offers when the driver reports nothing (the offscreen driver).
constexpr DisplayMode kCommonModes[] = {{640, 480},   {800, 600},  {1024, 768}, {1280, 720},
                                        {1280, 1024}, {1366, 768}, {1600, 900}, {1920, 1080}};
constexpr DisplayMode kFallbackDesktop = {1024, 768};

bool FitsGameScreen(const DisplayMode& mode) {
    return mode.width <= 800 && mode.height <= 600;
}

} // namespace

std::vector<DisplayMode> OfferedDisplayModes(std::vector<DisplayMode> reported, DisplayMode desktop) {
    // The offscreen driver reports one tiny placeholder mode; treat a list without a usable size as none.
    const bool usable =
        std::any_of(reported.begin(), reported.end(), [](const DisplayMode& m) { return m.width >= 640; });
    if (!usable) {
        reported.assign(std::begin(kCommonModes), std::end(kCommonModes));
    } else if (std::none_of(reported.begin(), reported.end(), FitsGameScreen)) {
        for (const DisplayMode& mode : kCommonModes)
            if (mode.width <= desktop.width && mode.height <= desktop.height) reported.push_back(mode);
    }
    std::sort(reported.begin(), reported.end(), [](const DisplayMode& a, const DisplayMode& b) {
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    reported.erase(std::unique(reported.begin(), reported.end()), reported.end());
    return reported;
}

std::vector<DisplayMode> ListDisplayModes() {
    std::vector<DisplayMode> modes;
    if (EnsureVideo()) {
        const int count = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode{};
            if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w > 0 && mode.h > 0) modes.push_back({mode.w, mode.h});
        }
    }
    return OfferedDisplayModes(std::move(modes), DesktopDisplayMode());
}

DisplayMode DesktopDisplayMode() {
    SDL_DisplayMode mode{};
    if (EnsureVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w >= 640 && mode.h > 0)
        return {mode.w, mode.h};
    return kFallbackDesktop;
}

} // namespace platform
