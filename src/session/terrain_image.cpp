#include "session/terrain_image.h"

#include "math/fnv_hash.h"
#include "platform/gfx/device.h"
#include "session/shadow_rect.h"

#include <algorithm>
#include <cmath>

namespace {

void MixColour(FnvHash& hash, const Colour& colour) {
    const float values[4] = {colour.r, colour.g, colour.b, colour.a};
    hash.MixFloats(values, 4);
}

void MixVector(FnvHash& hash, const Vector3& v) {
    const float values[3] = {v.x, v.y, v.z};
    hash.MixFloats(values, 3);
}

// Pixels the rasteriser may differ by from the projected corners.
constexpr int kPixelMargin = 2;
// Texels the linear filter reads beyond the texel a coordinate falls in.
constexpr int kFilterReach = 1;
// Metres the heights are widened by, for the rounding of the projections.
constexpr float kHeightMargin = 0.01f;
// Redraw rectangles nearer each other than this are drawn as one: each costs the vertices of every
// draw of the pass again, a few pixels between them cost less.
constexpr int kRedrawGap = 16;

} // namespace

uint64_t DeviceStateSignature(const gfx::Device& device) {
    FnvHash hash;
    for (uint32_t s = 0; s < gfx::RS_COUNT; ++s)
        hash.Mix(device.GetRenderState(static_cast<gfx::RenderState>(s)));
    for (int stage = 0; stage < gfx::kMaxTextureStages; ++stage) {
        for (uint32_t s = 0; s < gfx::TSS_COUNT; ++s)
            hash.Mix(device.GetTextureStageState(stage, static_cast<gfx::TextureStageState>(s)));
        for (uint32_t s = 0; s < gfx::SAMP_COUNT; ++s)
            hash.Mix(device.GetSamplerState(stage, static_cast<gfx::SamplerState>(s)));
        hash.Mix(reinterpret_cast<uintptr_t>(device.GetTexture(stage)));
    }
    for (uint32_t t = 0; t < gfx::TS_COUNT; ++t)
        hash.MixFloats(&device.GetTransform(static_cast<gfx::TransformState>(t)).m[0][0], 16);
    for (int i = 0; i < gfx::kMaxLights; ++i) {
        const gfx::Light& light = device.GetLight(i);
        hash.Mix(device.IsLightEnabled(i) ? 1u : 0u);
        hash.Mix(light.type);
        MixColour(hash, light.diffuse);
        MixColour(hash, light.specular);
        MixColour(hash, light.ambient);
        MixVector(hash, light.position);
        MixVector(hash, light.direction);
        const float rest[7] = {light.range,        light.falloff, light.attenuation0, light.attenuation1,
                               light.attenuation2, light.theta,   light.phi};
        hash.MixFloats(rest, 7);
    }
    const gfx::Viewport& vp = device.GetViewport();
    hash.Mix(uint64_t{vp.x} << 32 | vp.y);
    hash.Mix(uint64_t{vp.width} << 32 | vp.height);
    const float depthRange[2] = {vp.minZ, vp.maxZ};
    hash.MixFloats(depthRange, 2);
    const gfx::Rect& scissor = device.GetScissorRect();
    hash.Mix(uint64_t{static_cast<uint32_t>(scissor.left)} << 32 | static_cast<uint32_t>(scissor.top));
    hash.Mix(uint64_t{static_cast<uint32_t>(scissor.right)} << 32 | static_cast<uint32_t>(scissor.bottom));
    return hash.Value();
}

ClipBounds SamplingLightClip(const gfx::Rect& changed, int side) {
    const float texel = 1.0f / static_cast<float>(side);
    const float u[2] = {static_cast<float>(changed.left - kFilterReach) * texel,
                        static_cast<float>(changed.right + kFilterReach) * texel};
    const float v[2] = {static_cast<float>(changed.top - kFilterReach) * texel,
                        static_cast<float>(changed.bottom + kFilterReach) * texel};
    // Rows count down, clip y up.
    return {2.0f * u[0] - 1.0f, 1.0f - 2.0f * v[1], 2.0f * u[1] - 1.0f, 1.0f - 2.0f * v[0]};
}

bool TerrainPixelsSampling(const gfx::Rect& changed, int side, const Matrix& lightViewProjection,
                           const Matrix& mainViewProjection, const gfx::Viewport& viewport, float lowest, float highest,
                           gfx::Rect& pixels) {
    Matrix clipToWorld;
    if (side <= 0 || !MatrixInverse(lightViewProjection, clipToWorld)) return false;
    const ClipBounds light = SamplingLightClip(changed, side);
    const float heights[2] = {lowest - kHeightMargin, highest + kHeightMargin};
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const float x : {light.minX, light.maxX})
        for (const float y : {light.minY, light.maxY}) {
            // The light's ray through the texel corner: from its near plane to its far plane.
            const Vector3 near = TransformCoord({x, y, 0.0f}, clipToWorld);
            const Vector3 far = TransformCoord({x, y, 1.0f}, clipToWorld);
            const Vector3 along = far - near;
            if (std::fabs(along.y) < 1e-4f * std::sqrt(Dot(along, along))) return false;
            for (const float height : heights) {
                const Vector3 point = near + along * ((height - near.y) / along.y);
                const Vector4 clip = Transform({point.x, point.y, point.z, 1.0f}, mainViewProjection);
                // Behind the eye, or so near that the division is unsure.
                if (!(clip.w > 1e-3f)) return false;
                const float sx = static_cast<float>(viewport.x) +
                                 (clip.x / clip.w + 1.0f) * 0.5f * static_cast<float>(viewport.width);
                const float sy = static_cast<float>(viewport.y) +
                                 (1.0f - clip.y / clip.w) * 0.5f * static_cast<float>(viewport.height);
                minX = std::min(minX, sx);
                maxX = std::max(maxX, sx);
                minY = std::min(minY, sy);
                maxY = std::max(maxY, sy);
            }
        }
    const auto limit = [](float value, uint32_t from, uint32_t size) {
        const float lo = static_cast<float>(from), hi = static_cast<float>(from + size);
        return static_cast<int32_t>(std::clamp(value, lo, hi));
    };
    pixels = {limit(std::floor(minX) - kPixelMargin, viewport.x, viewport.width),
              limit(std::floor(minY) - kPixelMargin, viewport.y, viewport.height),
              limit(std::ceil(maxX) + kPixelMargin, viewport.x, viewport.width),
              limit(std::ceil(maxY) + kPixelMargin, viewport.y, viewport.height)};
    if (gfx::IsEmpty(pixels)) pixels = {};
    return true;
}

void CTerrainImage::Begin(gfx::Device& device, const TerrainImageKey& key, const std::vector<gfx::Rect>* redraw) {
    key_ = key;
    redraw_.clear();
    const gfx::Viewport& vp = device.GetViewport();
    // The image holds the whole target: only a pass over the whole of it can be put back.
    const bool whole = key.target != nullptr && key.depth != nullptr && vp.x == 0 && vp.y == 0 &&
                       vp.width == key.target->Width() && vp.height == key.target->Height();
    use_ = Use::Full;
    if (enabled_ && whole && kept_ && redraw != nullptr && key == keptKey_) {
        // Target and depth are the key's; the copies cannot fail for the surfaces they were made for.
        device.StretchRect(colour_->SurfaceLevel(0), nullptr, device.GetRenderTarget(0), nullptr, gfx::TEXF_POINT);
        device.CopyDepth(depth_.get(), device.GetDepthStencilSurface(), nullptr);
        // Apart, so that no pixel is drawn twice (a second draw over the same depth would fail the
        // depth test, or blend twice).
        redraw_ = Merged(*redraw, kRedrawGap);
        savedScissor_ = device.GetScissorRect();
        savedScissorTest_ = device.GetRenderState(gfx::RS_SCISSORTESTENABLE);
        device.SetRenderState(gfx::RS_SCISSORTESTENABLE, 1);
        for (const gfx::Rect& rect : redraw_) {
            device.SetScissorRect(rect);
            device.Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0, 1.0f, 0);
        }
        device.SetScissorRect({});
        use_ = redraw_.empty() ? Use::Kept : Use::Partial;
    } else {
        device.Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0, 1.0f, 0);
        // A pass that cannot be put back keeps nothing.
        if (!whole) kept_ = false;
    }
}

void CTerrainImage::Draw(gfx::Device* device, const std::function<void()>& draw) const {
    if (device == nullptr || use_ != Use::Partial) {
        draw();
        return;
    }
    for (const gfx::Rect& rect : redraw_) {
        device->SetScissorRect(rect);
        draw();
    }
}

void CTerrainImage::End(gfx::Device& device) {
    gfx::Surface* target = device.GetRenderTarget(0);
    gfx::Surface* depth = device.GetDepthStencilSurface();
    if (use_ != Use::Full) {
        device.SetRenderState(gfx::RS_SCISSORTESTENABLE, savedScissorTest_);
        device.SetScissorRect(savedScissor_);
    }
    switch (use_) {
    case Use::Kept:
        break;
    case Use::Partial:
        for (const gfx::Rect& rect : redraw_) {
            device.StretchRect(target, &rect, colour_->SurfaceLevel(0), &rect, gfx::TEXF_POINT);
            device.CopyDepth(depth, depth_.get(), &rect);
        }
        break;
    case Use::Full: {
        // Only a camera that stood still since the last frame is likely to stand still for the next.
        const bool still = previousValid_ && key_ == previousKey_;
        kept_ = enabled_ && still && target == key_.target && depth == key_.depth &&
                MakeTargets(device, *target, *depth) &&
                device.StretchRect(target, nullptr, colour_->SurfaceLevel(0), nullptr, gfx::TEXF_POINT) &&
                device.CopyDepth(depth, depth_.get(), nullptr);
        if (kept_) keptKey_ = key_;
        break;
    }
    }
    previousKey_ = key_;
    previousValid_ = true;
}

bool CTerrainImage::MakeTargets(gfx::Device& device, const gfx::Surface& target, const gfx::Surface& depth) {
    const uint32_t w = target.Width(), h = target.Height();
    if (!colour_ || colour_->SurfaceLevel(0)->Width() != w || colour_->SurfaceLevel(0)->Height() != h)
        colour_ = device.CreateTexture(w, h, 1, gfx::USAGE_RENDERTARGET, gfx::FMT_A8R8G8B8);
    if (!depth_ || depth_->Width() != w || depth_->Height() != h || depth_->GetFormat() != depth.GetFormat())
        depth_ = device.CreateDepthStencilSurface(w, h, depth.GetFormat());
    return colour_ != nullptr && depth_ != nullptr;
}

void CTerrainImage::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) kept_ = false;
}

void CTerrainImage::Release() {
    colour_.reset();
    depth_.reset();
    kept_ = false;
    previousValid_ = false;
}
