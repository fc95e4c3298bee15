// The clear of the session's main pass. The terrain, the static objects and the trunks are the first
// things drawn and most of a still frame on the software renderer; while what they read stays the
// same, the frame puts back the colour and depth they left the frame before, and when only the
// creatures' shadows in layer 0 changed, it draws again only the screen rectangles that sample the
// texels they changed, one for each group of creatures (the objects and trunks sample no shadow
// layer, but stand in those rectangles).
#include "app/configuration.h"
#include "app/globals.h"
#include "platform/gfx/device.h"
#include "render/d3d_render.h"
#include "session/game_session.h"
#include "session/shadow_rect.h"
#include "world/landscape.h"

Matrix CGameSession::SetTerrainStates() const {
    const bool shadowed = ShadowsDrawn();
    const Matrix shadowTexture = shadowed ? ShadowTextureMatrix(MatrixIdentity()) : MatrixIdentity();
    g_Landscape.SetTerrainStates(shadowed ? g_Render.ShadowTarget(0) : nullptr, shadowTexture, g_Config.details);
    return shadowTexture;
}

void CGameSession::BeginTerrainPass(gfx::Device& device) {
    const bool shadowed = ShadowsDrawn();
    // The terrain's own states first, so that the key holds the states its draws read, not those an
    // earlier pass (the creatures' shadows) left and the terrain sets again.
    const Matrix shadowTexture = SetTerrainStates();
    const TerrainImageKey key{mainCamera.View(),
                              mainCamera.Projection(),
                              shadowTexture,
                              DeviceStateSignature(device),
                              g_Landscape.TerrainSignature(),
                              device.GetRenderTarget(0),
                              device.GetDepthStencilSurface(),
                              g_Render.ShadowGeneration(),
                              shadowed};
    // What of layer 0 changed since the image was kept: nothing, known rectangles, or all of it.
    std::vector<gfx::Rect> redraw;
    bool known = !shadowed || shadowUpdate == ShadowUpdate::Kept;
    if (shadowed && shadowUpdate == ShadowUpdate::Creatures) {
        const int side = g_Render.ShadowSide();
        const Matrix lightViewProjection = lightCamera.View() * lightCamera.Projection();
        const Matrix mainViewProjection = mainCamera.View() * mainCamera.Projection();
        known = true;
        for (size_t i = 0; known && i < shadowLayer0Changed.size(); ++i) {
            // Only the ground under the changed texels, seen along the light, can sample them: its
            // heights bound the screen rectangle far closer than the whole view's do on a slope.
            float lowest = 0.0f, highest = 0.0f;
            if (!g_Landscape.DrawnTerrainHeights(lightViewProjection, SamplingLightClip(shadowLayer0Changed[i], side),
                                                 lowest, highest))
                continue;
            gfx::Rect pixels;
            known = TerrainPixelsSampling(shadowLayer0Changed[i], side, lightViewProjection, mainViewProjection,
                                          device.GetViewport(), lowest, highest, pixels);
            redraw.push_back(pixels);
        }
    }
    terrainImage.Begin(device, key, known ? &redraw : nullptr);
}
