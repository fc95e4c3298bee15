// The terrain and water draw passes of the landscape: fixed-function texture stages over the two
// shared vertex buffers, one indexed draw per run of neighbouring blocks in view.
#include "world/landscape.h"

#include "app/configuration.h"
#include "app/globals.h"
#include "math/fnv_hash.h"
#include "platform/gfx/device.h"
#include "render/camera.h"
#include "render/d3d_render.h"
#include "world/land_part.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

constexpr float kShadowFocusReach = 20.0f; // metres: parts farther from the focus cast no terrain shadow
constexpr float kLightViewMargin = 1.0f;   // metres
constexpr float kSkyTurnRate = 0.00004f;   // radians per millisecond of game time

static_assert(CLandscape::kDetailsForSecondRipples <= kDetailsMaximum, "the highest detail level draws every layer");

void SetCoordinates(gfx::Device& d, int stage, uint32_t index, uint32_t transformFlags, const Matrix& transform) {
    d.SetTextureStageState(stage, gfx::TSS_TEXCOORDINDEX, index);
    d.SetTextureStageState(stage, gfx::TSS_TEXTURETRANSFORMFLAGS, transformFlags);
    d.SetTransform(static_cast<gfx::TransformState>(gfx::TS_TEXTURE0 + stage), transform);
}

// One indexed draw of `indexCount` indices from `firstIndex` over the vertex buffer already set.
void DrawRun(gfx::Device& d, uint32_t firstIndex, uint32_t indexCount, int32_t vertexCount) {
    const uint32_t triangles = indexCount / 3;
    d.DrawIndexedPrimitive(gfx::PT_TRIANGLELIST, 0, 0, static_cast<uint32_t>(vertexCount), firstIndex, triangles);
    g_Render.AddPrimitives(static_cast<int>(triangles));
}

std::pair<uint32_t, uint32_t> TerrainRange(const TerrainBlock& block) {
    return {block.firstIndex, block.indexCount};
}
// The main pass: the cells the water does not hide wholly, then those it does.
std::pair<uint32_t, uint32_t> SeenTerrainRange(const TerrainBlock& block) {
    return {block.firstIndex, block.indexCount - block.hiddenIndexCount};
}
std::pair<uint32_t, uint32_t> HiddenTerrainRange(const TerrainBlock& block) {
    return {block.firstIndex + block.indexCount - block.hiddenIndexCount, block.hiddenIndexCount};
}
std::pair<uint32_t, uint32_t> WaterRange(const TerrainBlock& block) {
    return {block.firstWaterIndex, block.waterIndexCount};
}
bool InMainView(const TerrainBlock& block) {
    return block.visible;
}

// The runs of the part's blocks that `keep` keeps, from the part's list (`range` says which).
template <typename Keep, typename Range>
void DrawBlocks(gfx::Device& d, const CLandPart& part, gfx::IndexBuffer* indices, Keep keep, Range range,
                int32_t vertexCount) {
    d.SetIndices(indices);
    ForEachBlockRun(part.blocks, keep, range,
                    [&](uint32_t first, uint32_t count) { DrawRun(d, first, count, vertexCount); });
}

bool OnLandscapeBorder(const CLandPart& part, uint32_t partsOnLine) {
    return part.column == 0 || part.row == 0 || part.column + 1 >= partsOnLine || part.row + 1 >= partsOnLine;
}

// The sky seen in the water: camera-space reflection vectors back to world space, a slow turn, then
// into the texture square, with world y becoming the texture's second axis.
Matrix SkyReflectionMatrix(const CCamera& camera, uint32_t gameTime) {
    Matrix basis = MatrixIdentity();
    basis.m[1][1] = 0.0f;
    basis.m[1][2] = -1.0f;
    basis.m[2][1] = 1.0f;
    basis.m[2][2] = 0.0f;
    return camera.InverseView() * MatrixRotationY(static_cast<float>(gameTime) * kSkyTurnRate) *
           MatrixScaling(0.5f, 0.5f, 0.5f) * MatrixTranslation(0.5f, 0.5f, 0.5f) * basis;
}

} // namespace

gfx::Device* CLandscape::TerrainDevice() const {
    return partCount_ != 0 && terrainVertexBuffer_ ? g_Render.GetDevice() : nullptr;
}

void CLandscape::SetTerrainStates(gfx::Texture* shadowLayer, const Matrix& shadowTextureMatrix, int details) const {
    gfx::Device* device = TerrainDevice();
    if (device == nullptr) return;
    gfx::Device& d = *device;
    g_Render.SetZWrite(1);
    g_Render.SetZEnable(1);
    g_Render.SetLighting(1);
    g_Render.SetMaterial(terrainMaterial_, 0);
    d.SetTransform(gfx::TS_WORLD, MatrixIdentity());
    d.SetFVF(kTerrainVertexFormat);

    // Colour map modulated by the lit vertex colour (its alpha fades the landscape's edge), the
    // detail texture doubled over it, then the shadow layer; the stages close up where the detail
    // level leaves the detail texture out.
    g_Render.SetTextureById(textures_[0], 1, 0);
    int stage = 1;
    if (details >= kDetailsForTerrainGrain) {
        d.SetTexture(stage, g_Render.GetTexture(textures_[1]));
        g_Render.SetColorOp(stage, gfx::TOP_MODULATE2X, gfx::TA_TEXTURE, gfx::TA_CURRENT, gfx::TA_TEMP,
                            gfx::TA_CURRENT);
        d.SetTextureStageState(stage, gfx::TSS_TEXCOORDINDEX, 1);
        ++stage;
    }
    if (shadowLayer != nullptr) {
        d.SetTexture(stage, shadowLayer);
        g_Render.SetColorOp(stage, gfx::TOP_MODULATE, gfx::TA_TEXTURE, gfx::TA_CURRENT, gfx::TA_TEMP, gfx::TA_CURRENT);
        SetCoordinates(d, stage, gfx::TCI_CAMERASPACEPOSITION, gfx::TTF_COUNT3, shadowTextureMatrix);
        d.SetSamplerState(stage, gfx::SAMP_ADDRESSU, gfx::TADDRESS_BORDER);
        d.SetSamplerState(stage, gfx::SAMP_ADDRESSV, gfx::TADDRESS_BORDER);
        ++stage;
    }
    // The cascade ends here whatever an earlier pass left on this stage.
    g_Render.SetColorOp(stage, gfx::TOP_DISABLE, gfx::TA_TEXTURE, gfx::TA_CURRENT, gfx::TA_TEMP, gfx::TA_CURRENT);

    d.SetStreamSource(terrainVertexBuffer_.get(), 0, sizeof(TerrainVertex));
}

void CLandscape::DrawTerrain() const {
    gfx::Device* device = TerrainDevice();
    if (device == nullptr) return;
    gfx::Device& d = *device;
    for (uint32_t i = 0; i < innerPartCount_; ++i) {
        const CLandPart& part = *innerParts_[i];
        if (part.visible == 0 || !part.terrainIndexBuffer) continue;
        // Only the parts on the landscape's border hold the transparent outer ring; elsewhere the
        // colour is opaque, and blending would only make the renderer read the target back.
        g_Render.SetAlphaBlend(OnLandscapeBorder(part, parameters_.partsOnLine) ? 1 : 0);
        DrawBlocks(d, part, part.terrainIndexBuffer.get(), InMainView, SeenTerrainRange, terrainVertexCount_);
    }
    g_Render.SetAlphaBlend(1);

    // The shadow layer may have been on either stage, as the detail level had it.
    for (int stage = 1; stage <= 2; ++stage) {
        d.SetTexture(stage, nullptr);
        g_Render.SetColorOp(stage, gfx::TOP_DISABLE, gfx::TA_TEXTURE, gfx::TA_CURRENT, gfx::TA_TEMP, gfx::TA_CURRENT);
        SetCoordinates(d, stage, 0, gfx::TTF_DISABLE, MatrixIdentity());
        d.SetSamplerState(stage, gfx::SAMP_ADDRESSU, gfx::TADDRESS_WRAP);
        d.SetSamplerState(stage, gfx::SAMP_ADDRESSV, gfx::TADDRESS_WRAP);
    }
    DrawHiddenTerrain(d);
}

void CLandscape::DrawHiddenTerrain(gfx::Device& d) const {
    // The ground under opaque water: the water drawn over it replaces its colour, but what is drawn
    // after the water (which writes no depth) is still hidden behind it, so it keeps its depth. Only
    // the depth is written, which the software renderer does without a program per pixel; the
    // program (unlit vertex colour, no lookup) is the cheapest in case a renderer runs it anyway.
    const auto hidden = [](const TerrainBlock& block) { return block.visible && block.hiddenIndexCount != 0; };
    bool any = false;
    for (uint32_t i = 0; i < innerPartCount_ && !any; ++i)
        if (innerParts_[i]->visible != 0 && innerParts_[i]->terrainIndexBuffer)
            any = std::any_of(innerParts_[i]->blocks.begin(), innerParts_[i]->blocks.end(), hidden);
    if (!any) return;
    constexpr gfx::TextureStageState kStageStates[] = {gfx::TSS_COLOROP,   gfx::TSS_COLORARG1, gfx::TSS_COLORARG2,
                                                       gfx::TSS_COLORARG0, gfx::TSS_RESULTARG, gfx::TSS_ALPHAOP,
                                                       gfx::TSS_ALPHAARG1, gfx::TSS_ALPHAARG2, gfx::TSS_ALPHAARG0};
    uint32_t saved[std::size(kStageStates)];
    for (size_t k = 0; k < std::size(kStageStates); ++k)
        saved[k] = d.GetTextureStageState(0, kStageStates[k]);
    const uint32_t colourWrite = d.GetRenderState(gfx::RS_COLORWRITEENABLE);
    d.SetRenderState(gfx::RS_COLORWRITEENABLE, 0);
    g_Render.SetLighting(0);
    g_Render.SetAlphaBlend(0);
    g_Render.SetColorOp(0, gfx::TOP_SELECTARG1, gfx::TA_DIFFUSE, gfx::TA_CURRENT, gfx::TA_TEMP, gfx::TA_CURRENT);
    g_Render.SetAlphaOp(0, gfx::TOP_SELECTARG1, gfx::TA_DIFFUSE, gfx::TA_CURRENT, gfx::TA_TEMP);
    for (uint32_t i = 0; i < innerPartCount_; ++i) {
        const CLandPart& part = *innerParts_[i];
        if (part.visible == 0 || !part.terrainIndexBuffer) continue;
        DrawBlocks(d, part, part.terrainIndexBuffer.get(), hidden, HiddenTerrainRange, terrainVertexCount_);
    }
    for (size_t k = 0; k < std::size(kStageStates); ++k)
        d.SetTextureStageState(0, kStageStates[k], saved[k]);
    d.SetRenderState(gfx::RS_COLORWRITEENABLE, colourWrite);
    g_Render.SetAlphaBlend(1);
    g_Render.SetLighting(1);
}

void CLandscape::DrawWater(const CCamera& camera, uint32_t gameTime, const Colour& ambient, float sunIntensity,
                           int details) const {
    gfx::Device* device = g_Render.GetDevice();
    if (partCount_ == 0 || device == nullptr || !waterVertexBuffer_) return;
    gfx::Device& d = *device;
    g_Render.SetLighting(1);
    g_Render.SetZEnable(1);
    g_Render.SetZWrite(0);
    gfx::Material material = waterMaterial_;
    // The water glows by the ambient light at night; the pools of the Cinder Waste always glow red.
    material.emissive = areaNumber_ == 3 ? Colour{1.0f, 0.5f, 0.5f, 1.0f}
                                         : Colour{ambient.r * (1.0f - sunIntensity), ambient.g * (1.0f - sunIntensity),
                                                  ambient.b * (1.0f - sunIntensity), ambient.a * (1.0f - sunIntensity)};
    g_Render.SetMaterial(material, 0);
    d.SetTransform(gfx::TS_WORLD, MatrixIdentity());
    d.SetFVF(kWaterVertexFormat);

    const float t = static_cast<float>(gameTime);
    const Matrix sky = SkyReflectionMatrix(camera, gameTime);
    gfx::Texture* water = g_Render.GetTexture(textures_[3]);
    gfx::Texture* skyTexture = g_Render.GetTexture(textures_[2]);
    const uint32_t reflection = gfx::TCI_CAMERASPACEREFLECTIONVECTOR | 1;
    if (g_Render.BumpMapping() != 0) {
        // Two scrolled ripple layers offset the reflected sky; a lower detail level keeps the first,
        // which then offsets the sky itself: one dependent lookup less for every water pixel.
        const float s0 = std::cos(t * 0.000005f) * 0.5f + 1.0f, s1 = 1.0f - std::cos(t * 0.00001f) * 0.5f;
        const int ripples = details >= kDetailsForSecondRipples ? 2 : 1;
        g_Render.SetTextureById(textures_[3], 1, 0);
        for (int stage = 0; stage < ripples; ++stage) {
            d.SetTexture(stage, water);
            g_Render.SetColorOp(stage, gfx::TOP_BUMPENVMAP, gfx::TA_TEXTURE, gfx::TA_CURRENT, gfx::TA_TEMP,
                                gfx::TA_CURRENT);
            g_Render.SetAlphaOp(stage, gfx::TOP_SELECTARG1, gfx::TA_DIFFUSE, gfx::TA_CURRENT, gfx::TA_TEMP);
            const float s = stage == 0 ? s0 : s1;
            SetCoordinates(d, stage, 0, gfx::TTF_COUNT2, MatrixScaling(s, s, 1.0f));
        }
        d.SetTexture(ripples, skyTexture);
        g_Render.SetColorOp(ripples, gfx::TOP_MODULATE, gfx::TA_TEXTURE, gfx::TA_CURRENT, gfx::TA_TEMP,
                            gfx::TA_CURRENT);
        g_Render.SetAlphaOp(ripples, gfx::TOP_SELECTARG1, gfx::TA_DIFFUSE, gfx::TA_CURRENT, gfx::TA_TEMP);
        SetCoordinates(d, ripples, reflection, gfx::TTF_COUNT3, sky);
        g_Render.SetColorOp(ripples + 1, gfx::TOP_DISABLE, gfx::TA_TEXTURE, gfx::TA_CURRENT, gfx::TA_TEMP,
                            gfx::TA_CURRENT);
    } else {
        // The reflected sky times the sum of two scrolled water layers.
        const float s1 = 1.0f - std::cos(t * 0.00001f) * 0.5f, s2 = std::cos(t * 0.00001f) * 0.5f + 1.0f;
        g_Render.SetTextureById(textures_[2], 1, 0);
        SetCoordinates(d, 0, reflection, gfx::TTF_COUNT3, sky);
        d.SetTexture(1, water);
        g_Render.SetColorOp(1, gfx::TOP_SELECTARG1, gfx::TA_TEXTURE, gfx::TA_CURRENT, gfx::TA_TEMP, gfx::TA_TEMP);
        SetCoordinates(d, 1, 0, gfx::TTF_COUNT3, MatrixScaling(s1, s1, 1.0f));
        d.SetTexture(2, water);
        g_Render.SetColorOp(2, gfx::TOP_ADD, gfx::TA_TEXTURE, gfx::TA_TEMP, gfx::TA_TEMP, gfx::TA_TEMP);
        SetCoordinates(d, 2, 0, gfx::TTF_COUNT3, MatrixScaling(s2, s2, 1.0f));
        d.SetTexture(3, nullptr);
        g_Render.SetColorOp(3, gfx::TOP_MODULATE, gfx::TA_CURRENT, gfx::TA_TEMP, gfx::TA_TEMP, gfx::TA_CURRENT);
    }

    d.SetStreamSource(waterVertexBuffer_.get(), 0, sizeof(WaterVertex));
    for (uint32_t i = 0; i < innerPartCount_; ++i) {
        const CLandPart& part = *innerParts_[i];
        if (part.visible == 0 || !part.waterIndexBuffer) continue;
        DrawBlocks(d, part, part.waterIndexBuffer.get(), InMainView, WaterRange, waterVertexCount_);
    }

    g_Render.SetColorOp(0, gfx::TOP_MODULATE, gfx::TA_TEXTURE, gfx::TA_CURRENT, gfx::TA_TEMP, gfx::TA_CURRENT);
    g_Render.SetAlphaOp(0, gfx::TOP_MODULATE, gfx::TA_TEXTURE, gfx::TA_CURRENT, gfx::TA_TEMP);
    // Unbound, so no stage keeps a texture the area's release may free.
    for (int stage = 1; stage <= 3; ++stage) {
        d.SetTexture(stage, nullptr);
        g_Render.SetColorOp(stage, gfx::TOP_DISABLE, gfx::TA_TEXTURE, gfx::TA_CURRENT, gfx::TA_TEMP, gfx::TA_CURRENT);
        g_Render.SetAlphaOp(stage, gfx::TOP_DISABLE, gfx::TA_TEXTURE, gfx::TA_CURRENT, gfx::TA_TEMP);
    }
    for (int stage = 0; stage <= 2; ++stage)
        SetCoordinates(d, stage, 0, gfx::TTF_DISABLE, MatrixIdentity());
}

void CLandscape::DrawTerrainShadow(const CCamera& lightCamera) const {
    gfx::Device* device = g_Render.GetDevice();
    if (partCount_ == 0 || device == nullptr || !terrainVertexBuffer_) return;
    gfx::Device& d = *device;
    g_Render.SetFogEnable(0);
    g_Render.SetZEnable(1);
    g_Render.SetZWrite(1);
    g_Render.SetLighting(0);
    d.SetFVF(kTerrainVertexFormat);
    // Written straight to the device: the shadow pass colours from the texture factor, and the
    // cached lighting value stays as the main pass left it.
    d.SetRenderState(gfx::RS_LIGHTING, 0);
    d.SetTransform(gfx::TS_WORLD, MatrixIdentity());
    d.SetTexture(0, nullptr);
    d.SetStreamSource(terrainVertexBuffer_.get(), 0, sizeof(TerrainVertex));
    for (uint32_t i = 0; i < innerPartCount_; ++i) {
        const CLandPart& part = *innerParts_[i];
        // With a metre to spare: the target's pixel-centre shift lets the ground just outside the
        // light's square into the edge texels.
        if (!CastsTerrainShadow(part) || lightCamera.BoxVisible(part.boxCorners, kLightViewMargin) == 0) continue;
        // As in the main pass: only the border parts' transparent ring needs the target read back.
        g_Render.SetAlphaBlend(OnLandscapeBorder(part, parameters_.partsOnLine) ? 1 : 0);
        const auto inLightView = [&lightCamera](const TerrainBlock& block) {
            return lightCamera.BoxVisible(block.corners, kLightViewMargin) != 0;
        };
        DrawBlocks(d, part, part.terrainIndexBuffer.get(), inLightView, TerrainRange, terrainVertexCount_);
    }
    g_Render.SetAlphaBlend(1);
    d.SetRenderState(gfx::RS_LIGHTING, 1);
    g_Render.SetZWrite(0);
}

namespace {

// States of the static-object and trunk passes. The shadow pass colours from the texture factor:
// lighting goes off on the device only, as for the terrain's shadow, so the cached value stays;
// blending goes off for the pass and back on after it, as the main pass leaves it.
void BeginObjectPass(bool shadowPass, int zWrite) {
    gfx::Device& d = *g_Render.GetDevice();
    g_Render.SetZEnable(1);
    g_Render.SetZWrite(zWrite);
    if (shadowPass) {
        d.SetRenderState(gfx::RS_LIGHTING, 0);
        d.SetTexture(0, nullptr);
        // The casters are opaque in the shadow map: blending would only read the target back.
        g_Render.SetAlphaBlend(0);
    } else {
        g_Render.SetLighting(1);
    }
}

void EndObjectPass(bool shadowPass) {
    if (!shadowPass) return;
    g_Render.GetDevice()->SetRenderState(gfx::RS_LIGHTING, 1);
    g_Render.SetAlphaBlend(1);
}

} // namespace

void CLandscape::DrawStaticObjects(const CCamera* shadowView) const {
    if (partCount_ == 0 || g_Render.GetDevice() == nullptr) return;
    const bool shadowPass = shadowView != nullptr;
    BeginObjectPass(shadowPass, shadowPass ? 0 : 1);
    for (uint32_t i = 0; i < innerPartCount_; ++i)
        if (innerParts_[i]->visible != 0) innerParts_[i]->DrawStaticObjects(shadowView);
    EndObjectPass(shadowPass);
}

void CLandscape::DrawStaticObjectEffects() const {
    if (partCount_ == 0 || g_Render.GetDevice() == nullptr) return;
    for (uint32_t i = 0; i < innerPartCount_; ++i)
        if (innerParts_[i]->visible != 0) innerParts_[i]->DrawStaticObjectEffects();
}

void CLandscape::DrawTreeTrunks(const CCamera* shadowView) const {
    if (partCount_ == 0 || g_Render.GetDevice() == nullptr) return;
    const bool shadowPass = shadowView != nullptr;
    BeginObjectPass(shadowPass, 1);
    for (uint32_t i = 0; i < innerPartCount_; ++i)
        if (innerParts_[i]->visible != 0) innerParts_[i]->DrawTreeTrunks(shadowView);
    EndObjectPass(shadowPass);
}

ClipBounds CLandscape::ShadowCasterBounds(const CCamera& shadowView) const {
    ClipBounds bounds;
    const Matrix viewProjection = shadowView.View() * shadowView.Projection();
    for (uint32_t i = 0; i < innerPartCount_; ++i)
        if (innerParts_[i]->visible != 0) innerParts_[i]->AddShadowCasterBounds(shadowView, viewProjection, bounds);
    return bounds;
}

ClipBounds CLandscape::ChangedShadowCasterBounds(const CCamera& shadowView) const {
    ClipBounds bounds;
    const Matrix viewProjection = shadowView.View() * shadowView.Projection();
    for (uint32_t i = 0; i < innerPartCount_; ++i)
        if (innerParts_[i]->visible != 0)
            innerParts_[i]->AddChangedShadowCasterBounds(shadowView, viewProjection, bounds);
    return bounds;
}

void CLandscape::MarkShadowCasters() {
    for (uint32_t i = 0; i < innerPartCount_; ++i)
        if (innerParts_[i]->visible != 0) innerParts_[i]->MarkShadowCasters();
}

bool CLandscape::CastsTerrainShadow(const CLandPart& part) const {
    return part.visible != 0 && part.shadowFocusDistance < kShadowFocusReach && part.terrainIndexBuffer != nullptr;
}

uint64_t CLandscape::ShadowCastersSignature() const {
    // The area and every loaded part in drawing order.
    FnvHash hash;
    hash.Mix(static_cast<uint64_t>(areaNumber_));
    hash.Mix(partCount_);
    hash.MixFloat(viewDistance_);
    for (uint32_t i = 0; i < innerPartCount_; ++i) {
        const CLandPart& part = *innerParts_[i];
        hash.Mix(uint64_t{part.row} << 32 | part.column);
        hash.Mix(static_cast<uint64_t>(part.visible) << 1 | (CastsTerrainShadow(part) ? 1u : 0u));
    }
    return hash.Value();
}

uint64_t CLandscape::TerrainSignature() const {
    FnvHash hash;
    hash.Mix(static_cast<uint64_t>(areaNumber_));
    hash.Mix(partCount_);
    hash.Mix(reinterpret_cast<uintptr_t>(terrainVertexBuffer_.get()));
    for (const int texture : textures_)
        hash.Mix(static_cast<uint32_t>(texture));
    for (uint32_t i = 0; i < innerPartCount_; ++i) {
        const CLandPart& part = *innerParts_[i];
        hash.Mix(uint64_t{part.row} << 32 | part.column);
        hash.Mix(static_cast<uint64_t>(part.visible) << 1 | (part.terrainIndexBuffer ? 1u : 0u));
        for (const TerrainBlock& block : part.blocks)
            hash.Mix(uint64_t{block.hiddenIndexCount} << 1 | (block.visible ? 1u : 0u));
        if (part.visible != 0) part.MixDrawnObjects(hash);
    }
    return hash.Value();
}

bool CLandscape::DrawnTerrainHeights(const Matrix& toClip, const ClipBounds& region, float& lowest,
                                     float& highest) const {
    bool any = false;
    for (uint32_t i = 0; i < innerPartCount_; ++i) {
        const CLandPart& part = *innerParts_[i];
        if (part.visible == 0 || !part.terrainIndexBuffer) continue;
        for (const TerrainBlock& block : part.blocks) {
            if (!InMainView(block)) continue;
            ClipBounds seen;
            for (const Vector3& corner : block.corners) {
                const Vector3 clip = TransformCoord(corner, toClip);
                seen.Add(clip.x, clip.y);
            }
            if (!seen.Meets(region)) continue;
            for (const Vector3& corner : block.corners) {
                lowest = any ? std::min(lowest, corner.y) : corner.y;
                highest = any ? std::max(highest, corner.y) : corner.y;
                any = true;
            }
        }
    }
    return any;
}
