#include "support/gl_session.h"

#include "app/app_state.h"
#include "app/configuration.h"
#include "app/globals.h"
#include "creatures/alive_object_manager.h"
#include "platform/clock/clock.h"
#include "platform/window/window.h"
#include "render/d3d_render.h"
#include "resources/pack_manager.h"
#include "support/gl_device.h"

#include <cstdio>

bool StartGlGameSession(CGameSession& session, int shadows, uint32_t width, uint32_t height) {
    platform::SetHeadless(true);
    platform::UseManualClock(1000);
    g_Config = GameConfig{};
    g_Config.shadows = shadows;
    g_appActive = 1;
    g_PackManager.Open(false);
    std::unique_ptr<gfx::Device> device = HiddenGlDevice(width, height);
    if (device == nullptr || g_Render.CreateDeviceOn(std::move(device)) != 0) {
        std::fprintf(stderr, "gl session: no render device\n");
        return false;
    }
    if (session.Init() != 1) {
        std::fprintf(stderr, "gl session: the session did not start (is the data built?)\n");
        return false;
    }
    session.NewGame(1);
    if (g_Hero == nullptr) {
        std::fprintf(stderr, "gl session: the new game has no hero\n");
        return false;
    }
    return true;
}

void StopGlGameSession(CGameSession& session) {
    session.Release();
    g_Render.FreeD3DRender();
    g_PackManager.Shutdown();
    platform::UseSystemClock();
}

int DifferingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return -1;
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i)
        count += a[i] != b[i];
    return count;
}
