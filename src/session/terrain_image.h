// The main pass's terrain, static objects and trunks kept from one frame to the next. They are the
// first things drawn after the clear, and on the software renderer they cost most of a still frame;
// while nothing they read changes, the next frame puts back the colour and depth they left instead
// of clearing and drawing them again. When only the shadow layer the terrain samples changed,
// within known rectangles, only the screen rectangles that may see those texels are cleared and
// drawn again.
#pragma once

#include "math/matrix.h"
#include "platform/gfx/gfx_resources.h"
#include "platform/gfx/gfx_types.h"
#include "render/clip_bounds.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace gfx {
class Device;
} // namespace gfx

// Everything the terrain pass draws from, but the shadow layer's texels.
struct TerrainImageKey {
    Matrix view, projection, shadowTexture;
    // The device's states as the terrain's draws find them (DeviceStateSignature).
    uint64_t states = 0;
    uint64_t terrain = 0; // CLandscape::TerrainSignature
    const gfx::Surface* target = nullptr;
    const gfx::Surface* depth = nullptr;
    uint32_t shadowGeneration = 0;
    bool shadowed = false;
    bool operator==(const TerrainImageKey&) const = default;
};

// A hash of the device's states that draws may read: every render, stage and sampler state, the
// stages' textures, the transforms, the lights, the viewport and the scissor rectangle. Taken after
// CLandscape::SetTerrainStates, what the terrain sets for itself is the same every frame, and only
// what it inherits can tell two frames apart.
uint64_t DeviceStateSignature(const gfx::Device& device);

// The back-buffer pixels whose terrain may sample the texels `changed` of a side x side shadow
// layer mapped by the light camera's `lightViewProjection` (clip x, y to u = (x + 1) / 2,
// v = (1 - y) / 2), for terrain between heights `lowest` and `highest` seen through
// `mainViewProjection` on `viewport`. False when that cannot be bounded (a corner behind the eye,
// light along the ground): redraw everything.
bool TerrainPixelsSampling(const gfx::Rect& changed, int side, const Matrix& lightViewProjection,
                           const Matrix& mainViewProjection, const gfx::Viewport& viewport, float lowest, float highest,
                           gfx::Rect& pixels);
// The light camera's clip rectangle whose ground samples the texels `changed` of a side x side
// layer: a texel wider for the filter, as TerrainPixelsSampling takes it.
ClipBounds SamplingLightClip(const gfx::Rect& changed, int side);

class CTerrainImage {
public:
    enum class Use { Full, Kept, Partial };
    // At the clear of the main pass: with the same key as the image kept and `redraw` given, puts
    // the image back and clears (colour and depth) the rectangles of `redraw`, overlapping or near
    // ones united (Partial; Kept when none is left). Otherwise (no `redraw`: unknown change) clears
    // target and depth whole (Full). For a kept image the scissor test is left on, under an empty
    // rectangle, for the draws that follow.
    void Begin(gfx::Device& device, const TerrainImageKey& key, const std::vector<gfx::Rect>* redraw);
    // One of the pass's draws (terrain, static objects, trunks), which must be made even where the
    // image was put back: it leaves the states the later draws find. Made once, under an empty
    // scissor rectangle for a kept image; once under each rectangle for a partial redraw.
    void Draw(gfx::Device* device, const std::function<void()>& draw) const;
    // After the trunks, the last draw the image holds: the scissor state back as it was, and the
    // image kept of what was drawn (a full draw only when its key is the previous frame's too, so a
    // moving camera pays no copy).
    void End(gfx::Device& device);
    // Off: every frame clears and draws in full and keeps nothing (for comparing pictures).
    void SetEnabled(bool enabled);
    void Release();
    // What the last pass did, and the rectangles it redrew (none for a full or a kept pass).
    Use LastUse() const { return use_; }
    const std::vector<gfx::Rect>& Redrawn() const { return redraw_; }

private:
    bool MakeTargets(gfx::Device& device, const gfx::Surface& target, const gfx::Surface& depth);

    std::unique_ptr<gfx::Texture> colour_;
    std::unique_ptr<gfx::Surface> depth_;
    TerrainImageKey key_, keptKey_, previousKey_;
    bool kept_ = false, previousValid_ = false, enabled_ = true;
    Use use_ = Use::Full;
    // The partial redraw's rectangles, apart from each other.
    std::vector<gfx::Rect> redraw_;
    // The scissor state before a partial redraw, put back after it.
    gfx::Rect savedScissor_;
    uint32_t savedScissorTest_ = 0;
};
