// The shadow pass of the session: the scene seen from the light camera into three shadow layers
// (terrain, then tree trunks and leaves, then static objects and creatures, then grass, each layer
// holding what was drawn up to its copy), which the main pass samples. The layers are drawn again
// only when what they show has changed; on the software renderer drawing them costs many frames.
// When only the creatures changed, only the rectangle they covered or cover is drawn again, over
// a copy of what the static casters left there. When the light camera moved by whole texels, the
// layers move with it and only the texels that came in, and what changed, are drawn again.
#include "app/configuration.h"
#include "app/globals.h"
#include "creatures/alive_object_manager.h"
#include "platform/gfx/device.h"
#include "render/d3d_render.h"
#include "session/game_session.h"
#include "session/shadow_rect.h"
#include "session/shadow_shift.h"
#include "world/landscape.h"
#include "world/terrain_light.h"

namespace {

// The light camera stands this far back from the shadow focus, against the light.
constexpr float kLightCameraDistance = 100.0f;
// The blur of layer 0: one texel's offset, a quarter weight for each neighbour.
constexpr float kSmoothingWeight = 0.25f;

constexpr int kShadowLayer0 = 0, kShadowLayer1 = 1, kShadowLayer2 = 2;

void CopyShadowLayer(gfx::Device& device, gfx::Texture* source, gfx::Texture* target) {
    device.StretchRect(source->SurfaceLevel(0), nullptr, target->SurfaceLevel(0), nullptr, gfx::TEXF_LINEAR);
}

// What layer 1 holds, over the work target cleared to white as far as the scissor lets the clear:
// the terrain and the trunks `culling` can see. White is no shadow, the terrain's colour there, so
// the terrain need only give its depth, which the software renderer draws without a program per
// texel.
void DrawShadowGround(gfx::Device& device, const CCamera& culling, uint32_t grey) {
    device.Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFFFFFFFFu, 1.0f, 0);
    device.SetRenderState(gfx::RS_COLORWRITEENABLE, 0);
    g_Landscape.DrawTerrainShadow(culling);
    device.SetRenderState(gfx::RS_COLORWRITEENABLE, gfx::COLORWRITE_ALL);
    device.SetRenderState(gfx::RS_TEXTUREFACTOR, grey);
    g_Landscape.DrawTreeTrunks(&culling);
}

// The side of one texel of a side x side shadow target, in metres of the light's square.
float LightTexel(int side) {
    return 2.0f * CGameSession::kLightHalfWidth / static_cast<float>(side);
}

// Opaque grey of the objects' shadows: the stronger the shadow, the darker.
uint32_t ShadowGrey(float shadowStrength) {
    const auto grey = static_cast<uint32_t>(255.0f * (1.0f - 0.5f * shadowStrength));
    return 0xFF000000u | (grey << 16) | (grey << 8) | grey;
}

} // namespace

bool CGameSession::ShadowsDrawn() const {
    return g_Config.shadows != 0 && g_Render.ShadowSide() > 0 && g_Render.GetDevice() != nullptr;
}

bool CGameSession::ShadowLayersKey::SameStaticCasters(const ShadowLayersKey& other) const {
    ShadowLayersKey withTheirCreatures = *this;
    withTheirCreatures.creatures = other.creatures;
    return withTheirCreatures == other;
}

bool CGameSession::ShadowLayersKey::SameParts(const ShadowLayersKey& other) const {
    return grey == other.grey && casters == other.casters && generation == other.generation;
}

void CGameSession::DrawShadowLayers() {
    shadowUpdate = ShadowUpdate::Kept;
    shadowLayer0Changed.clear();
    // No shadow resources (they could not be created): the run goes on without shadows.
    if (!ShadowsDrawn()) return;
    gfx::Device& device = *g_Render.GetDevice();
    const int side = g_Render.ShadowSide();

    g_Landscape.PickGroundPlane(mainCamera, 400.0f, 300.0f, shadowFocus);
    // The light camera keeps to a grid of two texels fixed in the world: the shadows' texels stay
    // put while the focus moves (no crawling edges), and the layers can move with it by whole
    // texels, whole ones in the half-size layers too.
    const float step = 2.0f * LightTexel(side);
    const Vector3 lightFocus = SnappedLightFocus(shadowFocus, kTerrainLightDirection, step);
    lightCamera.SetView(lightFocus - Normalise(kTerrainLightDirection) * kLightCameraDistance, lightFocus);
    lightCamera.UpdateView();
    const Matrix lightViewProjection = lightCamera.View() * lightCamera.Projection();

    const ScreenMetrics screen = g_Render.Screen();
    // What is drawn (which parts and objects are visible) follows from the main camera.
    const ShadowLayersKey key{lightCamera.View(),
                              mainCamera.View(),
                              mainCamera.Projection(),
                              ShadowGrey(kTerrainLightShadowStrength),
                              g_Landscape.ShadowCastersSignature(),
                              g_AliveObjectManager.ShadowSignature(),
                              g_Render.ShadowGeneration()};
    const bool sameStatic = shadowLayersValid && key.SameStaticCasters(shadowLayersKey);
    if (sameStatic && key.creatures == shadowLayersKey.creatures) {
        FinishShadowPass(screen);
        return;
    }
    // A rectangle round each creature, those near each other together: creatures far apart (the
    // hero in the middle, villagers at the square's edge) would make one rectangle round all wide.
    const std::vector<ClipBounds> creatureBounds = g_AliveObjectManager.DrawnBoundsEach(lightViewProjection);
    std::vector<gfx::Rect> creatureRects;
    for (const ClipBounds& bounds : creatureBounds)
        creatureRects.push_back(CoveredTexels(bounds, side));
    creatureRects = Merged(std::move(creatureRects), kShadowRectGap);
    // Where the creatures were when the layers were drawn, and where they are now.
    const auto creaturesThenAndNow = [&](const TexelShift& by) {
        std::vector<gfx::Rect> rects = creatureRects;
        for (const gfx::Rect& rect : shadowCreatureRects)
            rects.push_back(Shifted(rect, by, side));
        return Merged(std::move(rects), kShadowRectGap);
    };
    // Other cameras over the same parts: the layers move with the light camera when it moved by
    // whole texels (or not at all), and the main camera's view may have changed which trunks and
    // static objects cast.
    TexelShift shift;
    const bool movable = shadowLayersValid && !sameStatic && shadowWorkLimited && key.SameParts(shadowLayersKey) &&
                         EvenTexelShift(shadowLayersKey.lightView * lightCamera.Projection(), lightViewProjection,
                                        lightFocus, side, shift);

    activeCamera = &lightCamera;
    g_Render.SaveRenderTarget();
    g_Render.SaveDepthSurface();
    g_Render.SetScreenMetrics({static_cast<float>(side), 1.0f, static_cast<float>(side), 1.0f});
    device.SetRenderTarget(0, g_Render.ShadowTarget(kShadowWorkTarget)->SurfaceLevel(0));
    device.SetDepthStencilSurface(g_Render.ShadowDepthSurface());
    // After the target: setting a target resets the viewport to the whole target.
    lightCamera.SetViewport(0.0f, 0.0f, static_cast<float>(side), static_cast<float>(side));
    // Everything drawn here takes its colour from the texture factor.
    g_Render.SetColorOp(0, gfx::TOP_SELECTARG1, gfx::TA_TFACTOR, gfx::TA_CURRENT, gfx::TA_TEMP, gfx::TA_CURRENT);
    g_Render.SetFogEnable(0);
    g_Render.SetShadowPassRunning(1);

    // The static casters are those the layers hold: only the creatures' rectangles, the one of the
    // layers and the one of now, change. A full pass keeps the copy of the static casters only
    // when it is drawn for the same static casters as the pass before (a still camera): a moving
    // camera would pay for a copy every frame that no frame uses.
    if (sameStatic && shadowStaticCopyValid) {
        RedrawShadowCreatures(creaturesThenAndNow({}), key.grey);
        shadowUpdate = ShadowUpdate::Creatures;
    } else if (movable) {
        std::vector<gfx::Rect> changed = creaturesThenAndNow(shift);
        changed.push_back(CoveredTexels(g_Landscape.ChangedShadowCasterBounds(lightCamera), side));
        MoveShadowLayers(shift, changed, key.grey);
        shadowUpdate = ShadowUpdate::Moved;
    } else {
        ClipBounds creatures;
        for (const ClipBounds& bounds : creatureBounds)
            creatures.Add(bounds);
        DrawAllShadowCasters(key.grey, sameStatic, creatures);
        shadowUpdate = ShadowUpdate::Full;
    }
    if (shadowUpdate != ShadowUpdate::Creatures) g_Landscape.MarkShadowCasters();

    g_Render.SetShadowPassRunning(0);
    g_Render.RestoreRenderTarget();
    g_Render.RestoreDepthSurface();
    shadowLayersKey = key;
    shadowLayersValid = true;
    shadowCreatureRects = std::move(creatureRects);
    FinishShadowPass(screen);
}

void CGameSession::DrawAllShadowCasters(uint32_t grey, bool keepStaticCopy, const ClipBounds& creatures) {
    gfx::Device& device = *g_Render.GetDevice();
    gfx::Texture* work = g_Render.ShadowTarget(kShadowWorkTarget);
    gfx::Texture* layer1 = g_Render.ShadowTarget(kShadowLayer1);
    gfx::Texture* layer2 = g_Render.ShadowTarget(kShadowLayer2);
    const int side = g_Render.ShadowSide();
    // What the grey casters may cover: the trunks and static objects near the focus, the creatures.
    ClipBounds bounds = g_Landscape.ShadowCasterBounds(lightCamera);
    bounds.Add(creatures);
    const gfx::Rect casters = CoveredTexels(bounds, side), half = Halved(casters);
    const bool limited = shadowWorkLimited && !(casters == gfx::Rect{0, 0, side, side});
    if (limited) {
        for (gfx::Texture* layer : {g_Render.ShadowTarget(kShadowLayer0), layer1, layer2}) {
            device.SetRenderTarget(0, layer->SurfaceLevel(0));
            device.Clear(gfx::CLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);
        }
        // Setting the target sets the viewport to the whole of it: the light camera's.
        device.SetRenderTarget(0, work->SurfaceLevel(0));
    }
    DrawShadowGround(device, lightCamera, grey);
    // Beyond the casters' rectangle the work target stays white, and so does every layer there: the
    // copies and the smoothing need only the rectangle, over layers cleared to white.
    const auto copy = [&](gfx::Texture* from, const gfx::Rect& fromRect, gfx::Texture* to) {
        if (!limited) {
            CopyShadowLayer(device, from, to);
        } else if (!IsEmpty(half)) {
            device.StretchRect(from->SurfaceLevel(0), &fromRect, to->SurfaceLevel(0), &half, gfx::TEXF_LINEAR);
        }
    };
    copy(work, casters, layer1);
    const int drawnBefore = g_Render.ShadowPrimitives();
    g_Landscape.DrawStaticObjects(&lightCamera);
    if (keepStaticCopy) CopyShadowLayer(device, work, g_Render.ShadowTarget(kShadowStaticTarget));
    shadowStaticCopyValid = keepStaticCopy;
    g_AliveObjectManager.Draw(true);
    // Nothing drawn since layer 1 (no static object near): layer 2 is the same picture, copied at
    // its own size, which costs a quarter of scaling the work target down again.
    const bool layer1Again = g_Render.ShadowPrimitives() == drawnBefore;
    copy(layer1Again ? layer1 : work, layer1Again ? half : casters, layer2);
    const gfx::Rect smoothed = Grown(casters, kShadowBlurReach, side);
    if (!limited || !IsEmpty(smoothed))
        g_Render.SmoothSurface(work, g_Render.ShadowTarget(kShadowLayer0), 1.0f / static_cast<float>(side),
                               kSmoothingWeight, limited ? &smoothed : nullptr);
}

void CGameSession::RedrawShadowCreatures(const std::vector<gfx::Rect>& rects, uint32_t grey) {
    gfx::Device& device = *g_Render.GetDevice();
    gfx::Texture* work = g_Render.ShadowTarget(kShadowWorkTarget);
    const int side = g_Render.ShadowSide();
    // The depth surface still holds the static casters' depth: the creatures test against it but
    // write none.
    device.SetRenderState(gfx::RS_TEXTUREFACTOR, grey);
    for (const gfx::Rect& rect : rects) {
        device.StretchRect(g_Render.ShadowTarget(kShadowStaticTarget)->SurfaceLevel(0), &rect, work->SurfaceLevel(0),
                           &rect, gfx::TEXF_POINT);
        device.SetScissorRect(rect);
        device.SetRenderState(gfx::RS_SCISSORTESTENABLE, 1);
        const Matrix within = LightCameraWithin(rect).ViewProj();
        g_AliveObjectManager.Draw(true, &within);
        device.SetRenderState(gfx::RS_SCISSORTESTENABLE, 0);
        const gfx::Rect half = Halved(rect);
        device.StretchRect(work->SurfaceLevel(0), &rect, g_Render.ShadowTarget(kShadowLayer2)->SurfaceLevel(0), &half,
                           gfx::TEXF_LINEAR);
    }
    // Once the work target is whole: a rectangle's smoothing reads round it.
    for (const gfx::Rect& rect : rects) {
        const gfx::Rect smoothed = Grown(rect, kShadowBlurReach, side);
        g_Render.SmoothSurface(work, g_Render.ShadowTarget(kShadowLayer0), 1.0f / static_cast<float>(side),
                               kSmoothingWeight, &smoothed);
        shadowLayer0Changed.push_back(smoothed);
    }
}

CCamera CGameSession::LightCameraWithin(const gfx::Rect& rect) const {
    const int side = g_Render.ShadowSide();
    const gfx::Rect reach = Grown(rect, kShadowCoverMargin, side);
    const float texel = LightTexel(side);
    const auto x = [&](int32_t column) { return -kLightHalfWidth + texel * static_cast<float>(column); };
    const auto y = [&](int32_t row) { return kLightHalfWidth - texel * static_cast<float>(row); };
    return lightCamera.CullingCamera(MatrixOrthoOffCenterLH(x(reach.left), x(reach.right), y(reach.bottom),
                                                            y(reach.top), kNearDistance, kFarDistance));
}

void CGameSession::FinishShadowPass(const ScreenMetrics& screen) {
    g_Render.SetEffectTexture("texShadowLayer0", g_Render.ShadowTarget(kShadowLayer0));
    g_Render.SetEffectTexture("texShadowLayer1", g_Render.ShadowTarget(kShadowLayer1));
    g_Render.SetEffectTexture("texShadowLayer2", g_Render.ShadowTarget(kShadowLayer2));
    g_Render.SetColorOp(0, gfx::TOP_MODULATE, gfx::TA_TEXTURE, gfx::TA_CURRENT, gfx::TA_TEMP, gfx::TA_CURRENT);
    g_Render.SetAlphaOp(0, gfx::TOP_MODULATE, gfx::TA_TEXTURE, gfx::TA_CURRENT, gfx::TA_TEMP);
    g_Render.SetScreenMetrics(screen);
    activeCamera = &mainCamera;
    mainCamera.UpdateView();
    mainCamera.SetViewport(0.0f, 0.0f, screen.width / screen.scaleX, screen.height / screen.scaleY);
}

Matrix CGameSession::ShadowTextureMatrix(const Matrix& world) const {
    Matrix cameraToWorldObject;
    if (!MatrixInverse(world * mainCamera.View(), cameraToWorldObject)) cameraToWorldObject = MatrixIdentity();
    return cameraToWorldObject * world * lightCamera.View() * lightCamera.Projection() *
           MatrixScaling(0.5f, -0.5f, 1.0f) * MatrixTranslation(0.5f, 0.5f, 0.0f);
}

Matrix CGameSession::ShadowTextureMatrixForEffects() const {
    return lightCamera.View() * lightCamera.Projection() * MatrixScaling(0.5f, -0.5f, 0.5f) *
           MatrixTranslation(0.5f, 0.5f, 0.0f);
}

void CGameSession::MoveShadowLayers(const TexelShift& shift, const std::vector<gfx::Rect>& changed, uint32_t grey) {
    gfx::Device& device = *g_Render.GetDevice();
    const int side = g_Render.ShadowSide();
    // A layer moves into a spare target of its size, which then takes its place: layer 0 through the
    // static casters' copy, which a move leaves out of date anyway, the half-size layers through
    // their spare. The work target is drawn again wherever it is read, so it stays as it is.
    const auto move = [&](int layer, int spare, const TexelShift& by, int layerSide) {
        const ShiftedCopy copy = ShiftedTexels(by, layerSide);
        if (IsEmpty(copy.to)) return;
        device.StretchRect(g_Render.ShadowTarget(layer)->SurfaceLevel(0), &copy.from,
                           g_Render.ShadowTarget(spare)->SurfaceLevel(0), &copy.to, gfx::TEXF_POINT);
        g_Render.SwapShadowTargets(layer, spare);
    };
    if (!(shift == TexelShift{})) {
        move(kShadowLayer0, kShadowStaticTarget, shift, side);
        const TexelShift half{shift.x / 2, shift.y / 2};
        move(kShadowLayer1, kShadowHalfSpare, half, side / 2);
        move(kShadowLayer2, kShadowHalfSpare, half, side / 2);
    }
    shadowStaticCopyValid = false;
    for (const gfx::Rect& rect : UncoveredBands(shift, side))
        RedrawShadowRect(rect, grey);
    for (const gfx::Rect& rect : changed)
        RedrawShadowRect(rect, grey);
}

void CGameSession::RedrawShadowRect(const gfx::Rect& rect, uint32_t grey) {
    if (IsEmpty(rect)) return;
    gfx::Device& device = *g_Render.GetDevice();
    gfx::Texture* work = g_Render.ShadowTarget(kShadowWorkTarget);
    const int side = g_Render.ShadowSide();
    // The smoothing of layer 0 reads the work target round each texel, and the work target holds
    // only what this pass drew: it is drawn as far as the smoothing of the rectangle reads.
    const gfx::Rect smoothed = Grown(rect, kShadowBlurReach, side);
    const gfx::Rect drawn = Grown(smoothed, kShadowBlurReach, side);
    const gfx::Rect half = Halved(drawn);
    // Only what can reach the drawn texels; the draws themselves go through the light camera, under
    // the scissor.
    const CCamera culling = LightCameraWithin(drawn);
    const Matrix within = culling.ViewProj();

    // Setting the target sets the viewport to the whole of it: the light camera's.
    device.SetRenderTarget(0, work->SurfaceLevel(0));
    device.SetScissorRect(drawn);
    device.SetRenderState(gfx::RS_SCISSORTESTENABLE, 1);
    DrawShadowGround(device, culling, grey);
    device.StretchRect(work->SurfaceLevel(0), &drawn, g_Render.ShadowTarget(kShadowLayer1)->SurfaceLevel(0), &half,
                       gfx::TEXF_LINEAR);
    g_Landscape.DrawStaticObjects(&culling);
    g_AliveObjectManager.Draw(true, &within);
    device.SetRenderState(gfx::RS_SCISSORTESTENABLE, 0);
    device.StretchRect(work->SurfaceLevel(0), &drawn, g_Render.ShadowTarget(kShadowLayer2)->SurfaceLevel(0), &half,
                       gfx::TEXF_LINEAR);
    g_Render.SmoothSurface(work, g_Render.ShadowTarget(kShadowLayer0), 1.0f / static_cast<float>(side),
                           kSmoothingWeight, &smoothed);
}
