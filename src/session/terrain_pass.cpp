// The clear of the session's main pass. The terrain, the static objects and the trunks are the first
// things drawn and most of a still frame on the software renderer; while what they read stays the
// same, the frame puts back the colour and depth they left the frame before, and when only the
// creatures' shadows in layer 0 changed, it draws again only the screen rectangle that samples the
// texels they changed (the objects and trunks sample no shadow layer, but stand in that rectangle).
#include "app/globals.h"
#include "platform/gfx/device.h"
#include "render/d3d_render.h"
#include "session/game_session.h"
#include "session/shadow_rect.h"
#include "world/landscape.h"

void CGameSession::BeginTerrainPass(gfx::Device& device) {
    const bool shadowed = ShadowsDrawn();
    const Matrix shadowTexture = shadowed ? ShadowTextureMatrix(MatrixIdentity()) : MatrixIdentity();
    // The terrain's own states first, so that the key holds the states its draws read, not those an
    // earlier pass (the creatures' shadows) left and the terrain sets again.
    g_Landscape.SetTerrainStates(shadowed ? g_Render.ShadowTarget(0) : nullptr, shadowTexture);
    const TerrainImageKey key{mainCamera.View(),
                              mainCamera.Projection(),
                              shadowTexture,
                              DeviceStateSignature(device),
                              g_Landscape.TerrainSignature(),
                              device.GetRenderTarget(0),
                              device.GetDepthStencilSurface(),
                              g_Render.ShadowGeneration(),
                              shadowed};
    // What of layer 0 changed since the image was kept: nothing, a known rectangle, or all of it.
    gfx::Rect redraw;
    bool known = !shadowed || shadowUpdate == ShadowUpdate::Kept;
    if (shadowed && shadowUpdate == ShadowUpdate::Creatures) {
        float lowest = 0.0f, highest = 0.0f;
        known = IsEmpty(shadowLayer0Changed) || (g_Landscape.DrawnTerrainHeights(lowest, highest) &&
                                                 TerrainPixelsSampling(shadowLayer0Changed, g_Render.ShadowSide(),
                                                                       lightCamera.View() * lightCamera.Projection(),
                                                                       mainCamera.View() * mainCamera.Projection(),
                                                                       device.GetViewport(), lowest, highest, redraw));
    }
    terrainUse = terrainImage.Begin(device, key, known ? &redraw : nullptr);
}
