// The direct-vertex batch (the frame's camera-facing additive quads) and the shadow smoothing pass.
#include "render/d3d_render.h"

#include <cstring>

// Builds a basis around the centre: z points to the eye, x and y lie across the line of sight,
// with y running against the axis. With centre (0,0,0), eye (0,0,5) and axis (0,1,0), x is (1,0,0)
// and y is (0,-1,0), so the offset (1,1,0) lands at (1,-1,0). The eye must differ from the centre
// and the axis must not be parallel to the line of sight, or a cross product has no direction to
// normalise.
Vector3 BillboardCorner(const DirectVertex& v, const Vector3& eye) {
    const Vector3 centre{v.cx, v.cy, v.cz};
    const Vector3 axis{v.ax, v.ay, v.az};
    const Vector3 z = Normalise(eye - centre);
    const Vector3 x = -Normalise(Cross(z, axis));
    const Vector3 y = -Normalise(Cross(z, x));
    return centre + x * v.x + y * v.y + z * v.z;
}

// Both locks discard the previous frame's contents, so the batch has to be filled again from its
// start. Without buffers the write pointers stay null and AddToBatch ignores its appends.
void CD3DRender::BeginBatch() {
    EndBatch(); // a frame that never reached EndBatch leaves the buffers locked
    batchVertexCount_ = 0;
    batchIndexCount_ = 0;
    // The new vertices hold corner offsets again, so the CPU conversion must run anew.
    batchOnCpu_ = 0;
    if (batchVertexBuffer_ == nullptr || batchIndexBuffer_ == nullptr) return;
    batchVertices_ = static_cast<DirectVertex*>(batchVertexBuffer_->Lock(0, 0, gfx::LOCK_DISCARD));
    batchIndices_ = static_cast<uint16_t*>(batchIndexBuffer_->Lock(0, 0, gfx::LOCK_DISCARD));
}

void CD3DRender::AddToBatch(const DirectVertex* vertices, const uint16_t* indices, int vertexCount, int indexCount) {
    if (batchVertices_ == nullptr || batchIndices_ == nullptr) return;
    if (vertices == nullptr || indices == nullptr || vertexCount <= 0 || indexCount < 0) return;
    // The vertex total stays below 1024 while the index total may reach 1536: after 255 quads
    // (1020 vertices) another four would make 1024, and the append is dropped.
    if (batchVertexCount_ + vertexCount >= kBatchVertices || batchIndexCount_ + indexCount > kBatchIndices) return;
    // An index past the append's own vertices would reach another owner's quads or past the batch.
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount) return;
    std::memcpy(batchVertices_ + batchVertexCount_, vertices, sizeof(DirectVertex) * static_cast<size_t>(vertexCount));
    // Callers number their indices from their own first vertex, so each is moved up by the
    // vertices already present: with 8 in the batch, index 2 becomes 10. The counts may grow only
    // after this loop, which still needs the old vertex count.
    for (int i = 0; i < indexCount; ++i)
        batchIndices_[batchIndexCount_ + i] = static_cast<uint16_t>(indices[i] + batchVertexCount_);
    batchVertexCount_ += vertexCount;
    batchIndexCount_ += indexCount;
}

// Unlocks only what is locked, so repeated calls do nothing; BeginBatch and ReleaseBatchBuffers
// rely on that. The counts survive for DrawBatch.
void CD3DRender::EndBatch() {
    if (batchVertices_ != nullptr) batchVertexBuffer_->Unlock();
    if (batchIndices_ != nullptr) batchIndexBuffer_->Unlock();
    batchVertices_ = nullptr;
    batchIndices_ = nullptr;
}

// Unlocks before destroying the buffers. The zeroed counts keep DrawBatch from drawing old counts
// out of newly created buffers.
void CD3DRender::ReleaseBatchBuffers() {
    EndBatch();
    batchVertexBuffer_.reset();
    batchIndexBuffer_.reset();
    batchVertexCount_ = 0;
    batchIndexCount_ = 0;
}

// Overwrites each corner offset with its world position, for the path without the technique. The
// flag limits this to once per batch, since a second run would take world positions for offsets. A
// singular view matrix or a failed lock leaves the flag clear.
void CD3DRender::BillboardBatchOnCpu() {
    if (batchOnCpu_ != 0) return;
    Matrix viewInverse;
    if (!MatrixInverse(device_->GetTransform(gfx::TS_VIEW), viewInverse)) return;
    // With row vectors, the translation row of the inverted view matrix is the camera's world
    // position.
    const Vector3 eye{viewInverse.m[3][0], viewInverse.m[3][1], viewInverse.m[3][2]};
    // The vertices are read back here, so this lock must keep the contents rather than discard
    // them.
    auto* vertices = static_cast<DirectVertex*>(batchVertexBuffer_->Lock(0, 0, gfx::LOCK_NONE));
    if (vertices == nullptr) return;
    for (int i = 0; i < batchVertexCount_; ++i) {
        const Vector3 corner = BillboardCorner(vertices[i], eye);
        vertices[i].x = corner.x;
        vertices[i].y = corner.y;
        vertices[i].z = corner.z;
    }
    batchVertexBuffer_->Unlock();
    batchOnCpu_ = 1;
}

void CD3DRender::DrawBatch() {
    if (device_ == nullptr || batchVertexBuffer_ == nullptr || batchIndexBuffer_ == nullptr) return;
    if (batchVertexCount_ == 0 || batchIndexCount_ < 3) return;
    gfx::Device& d = *device_;
    // Without vertex shaders, or when the technique file lacks this technique, the fixed-function
    // path draws the same buffer.
    const bool shaders = vertexShader11_ != 0 && SetTechnique("techDirectVertex") != 0;
    if (shaders) {
        SetEffectTexture("texBaseMap1", GetTexture(lightMapId_));
        effect_->SetMatrix("matViewProj", d.GetTransform(gfx::TS_VIEW) * d.GetTransform(gfx::TS_PROJECTION));
    } else {
        SetTextureById(lightMapId_, 1);
        // BillboardBatchOnCpu leaves world-space corners, so a leftover world matrix would move
        // them a second time.
        d.SetTransform(gfx::TS_WORLD, MatrixIdentity());
        BillboardBatchOnCpu();
    }

    // Fog towards transparent black fades the additive glows out with distance.
    const uint32_t fogColour = d.GetRenderState(gfx::RS_FOGCOLOR);
    d.SetRenderState(gfx::RS_FOGCOLOR, 0x00000000u);
    if (effect_ != nullptr) effect_->SetVector("FogColor", {0, 0, 0, 0});
    SetCullMode(gfx::CULL_NONE);
    SetFogEnable(1);
    SetZEnable(1);
    // The quads are tested against the scene's depth but write none, so overlapping glows do not
    // cut each other out.
    SetZWrite(0);
    SetLighting(0);
    SetAlphaBlend(1);
    // Replaces the source-alpha factors that SetTextureById chose on the fixed-function path.
    SetBlend(gfx::BLEND_ONE, gfx::BLEND_ONE);
    d.SetFVF(kDirectVertexFormat);
    d.SetStreamSource(batchVertexBuffer_.get(), 0, sizeof(DirectVertex));
    d.SetIndices(batchIndexBuffer_.get());
    const uint32_t triangles = static_cast<uint32_t>(batchIndexCount_ / 3);
    if (shaders) {
        effect_->Begin(nullptr, 0);
        effect_->Pass(0);
    }
    d.DrawIndexedPrimitive(gfx::PT_TRIANGLELIST, 0, 0, static_cast<uint32_t>(batchVertexCount_), 0, triangles);
    if (shaders) effect_->End();

    // Returns to the mode last stored by SaveCullMode; this method does not save one itself.
    RestoreCullMode();
    d.SetRenderState(gfx::RS_FOGCOLOR, fogColour);
    if (effect_ != nullptr) {
        const Colour fog = gfx::ArgbToColour(fogColour);
        effect_->SetVector("FogColor", {fog.r, fog.g, fog.b, fog.a});
    }
    AddPrimitives(static_cast<int>(triangles));
}

void CD3DRender::SetSmoothingSamplers(gfx::TextureAddress address) {
    for (int sampler = 0; sampler < 4; ++sampler) {
        device_->SetSamplerState(sampler, gfx::SAMP_ADDRESSU, address);
        device_->SetSamplerState(sampler, gfx::SAMP_ADDRESSV, address);
        device_->SetSamplerState(sampler, gfx::SAMP_ADDRESSW, address);
    }
}

// Leaves the target bound as render target 0, so the caller has to save and restore its own around
// the call.
void CD3DRender::SmoothSurface(gfx::Texture* source, gfx::Texture* target, float offset, float weight,
                               const gfx::Rect* rect) {
    if (device_ == nullptr || source == nullptr || target == nullptr) return;
    gfx::Device& d = *device_;
    if (vertexShader11_ == 0 || screenQuad_ == nullptr || SetTechnique("techSmoothSurface") == 0) {
        // The fallback is a plain linear copy that ignores the offset and weight; a null rect
        // copies the whole surface.
        d.StretchRect(source->SurfaceLevel(0), rect, target->SurfaceLevel(0), rect, gfx::TEXF_LINEAR);
        return;
    }
    d.SetRenderTarget(0, target->SurfaceLevel(0));
    // The whole-target quad, cut to the rectangle.
    if (rect != nullptr) {
        d.SetScissorRect(*rect);
        d.SetRenderState(gfx::RS_SCISSORTESTENABLE, 1);
    }
    d.SetTransform(gfx::TS_WORLD, MatrixIdentity());
    SetZEnable(0);
    SetZWrite(0);
    SetAlphaBlend(0);
    SetBlend(gfx::BLEND_ONE, gfx::BLEND_ZERO);
    const float offsets[4] = {0.0f, -offset, offset, 1.0f};
    const float weights[4] = {weight, weight, weight, 0.0f};
    d.SetVertexShaderConstantF(0, offsets, 1);
    d.SetPixelShaderConstantF(1, weights, 1);
    // Clamping makes taps beyond the border repeat the edge texels instead of fetching from the
    // opposite side.
    SetSmoothingSamplers(gfx::TADDRESS_CLAMP);
    SetEffectTexture("texBaseMap1", source);
    d.SetFVF(gfx::FVF_TEXTURED);
    d.SetStreamSource(screenQuad_.get(), 0, gfx::FvfVertexSize(gfx::FVF_TEXTURED));
    effect_->Begin(nullptr, 0);
    effect_->Pass(0);
    d.DrawPrimitive(gfx::PT_TRIANGLESTRIP, 0, 2);
    effect_->End();
    AddPrimitives(2);
    d.SetRenderState(gfx::RS_SCISSORTESTENABLE, 0);
    // Wrap is set outright, not read back from before the call.
    SetSmoothingSamplers(gfx::TADDRESS_WRAP);
}
