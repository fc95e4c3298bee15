// The render-state cache, texture binding, material, fog, stage operations and render-target
// switches of the render device.
#include "render/d3d_render.h"

#include "app/input_state.h"
#include "platform/window/window.h"

namespace {

// Sets a cached state on the device only when it changes.
void SetCached(gfx::Device* device, int& cached, int value, gfx::RenderState state) {
    // The cache has to mirror the device: a cached state written straight to the device would make
    // a later call with the old value return here without effect.
    if (cached == value) return;
    // The value is remembered even when there is no device to receive it.
    cached = value;
    if (device != nullptr) device->SetRenderState(state, static_cast<uint32_t>(value));
}

Vector4 ColourVector(const Colour& c) {
    return {c.r, c.g, c.b, c.a};
}

} // namespace

void CD3DRender::SetZWrite(int on) {
    SetCached(device_.get(), zWrite_, on, gfx::RS_ZWRITEENABLE);
}
void CD3DRender::SetZEnable(int on) {
    SetCached(device_.get(), zEnable_, on, gfx::RS_ZENABLE);
}
void CD3DRender::SetLighting(int on) {
    SetCached(device_.get(), lighting_, on, gfx::RS_LIGHTING);
}
void CD3DRender::SetAlphaBlend(int on) {
    SetCached(device_.get(), alphaBlend_, on, gfx::RS_ALPHABLENDENABLE);
}
void CD3DRender::SetFogEnable(int on) {
    SetCached(device_.get(), fogEnable_, on, gfx::RS_FOGENABLE);
}
void CD3DRender::SetCullMode(int mode) {
    SetCached(device_.get(), cullMode_, mode, gfx::RS_CULLMODE);
}

// The factors are cached separately, so going from one / zero to one / one sends only the
// destination. They take effect only while alpha blending is on.
void CD3DRender::SetBlend(int source, int destination) {
    SetCached(device_.get(), sourceBlend_, source, gfx::RS_SRCBLEND);
    SetCached(device_.get(), destinationBlend_, destination, gfx::RS_DESTBLEND);
}

// There is a single slot, so saves do not nest: a second save overwrites the first.
void CD3DRender::SaveCullMode() {
    savedCullMode_ = cullMode_;
}
// The slot keeps its value, so restoring again is harmless. Going through SetCullMode keeps the
// cache in step.
void CD3DRender::RestoreCullMode() {
    SetCullMode(savedCullMode_);
}

// Writes the cached values without comparing them. Once the device has lost its states, the cache
// still holds the wanted values and SetCached would skip sending them.
void CD3DRender::ResendCachedStates() {
    if (device_ == nullptr) return;
    const struct {
        int value;
        gfx::RenderState state;
    } cached[] = {
        {zWrite_, gfx::RS_ZWRITEENABLE},  {zEnable_, gfx::RS_ZENABLE},
        {lighting_, gfx::RS_LIGHTING},    {alphaBlend_, gfx::RS_ALPHABLENDENABLE},
        {fogEnable_, gfx::RS_FOGENABLE},  {cullMode_, gfx::RS_CULLMODE},
        {sourceBlend_, gfx::RS_SRCBLEND}, {destinationBlend_, gfx::RS_DESTBLEND},
    };
    for (const auto& entry : cached) {
        // A blend factor of 0 means "never set": the device keeps its own.
        const bool isBlend = entry.state == gfx::RS_SRCBLEND || entry.state == gfx::RS_DESTBLEND;
        if (!isBlend || entry.value != 0) device_->SetRenderState(entry.state, static_cast<uint32_t>(entry.value));
    }
}

// Alpha blending belongs to the whole draw, not to a stage, so binding a second texture at stage 1
// with alpha 0 also turns off the blending chosen for stage 0.
void CD3DRender::SetTextureById(int id, int alpha, int stage, int force) {
    if (device_ == nullptr) return;
    if (fillMode_ == gfx::FILL_WIREFRAME) {
        device_->SetTexture(stage, nullptr);
        // Forgetting the id makes the next stage-0 bind reach the device once the fill mode is no
        // longer wireframe.
        currentTextureId_ = kNoTexture;
        SetAlphaBlend(0);
        return;
    }
    if (id == kNoTexture) {
        device_->SetTexture(stage, nullptr);
    } else if (id != currentTextureId_ || stage != 0 || force != 0) {
        // With id 5 cached, asking for 5 on stage 0 skips this call unless forced, while stage 1
        // is bound each time.
        device_->SetTexture(stage, textures_.GetTexture(id));
    }
    // Only stage 0 is cached: remembering a stage-1 bind as the stage-0 texture would make the next
    // stage-0 bind of that id be skipped while stage 0 still shows another texture.
    if (stage == 0) currentTextureId_ = id;
    SetAlphaBlend(alpha);
    if (alpha != 0)
        SetBlend(gfx::BLEND_SRCALPHA, gfx::BLEND_INVSRCALPHA);
    else
        SetBlend(gfx::BLEND_ONE, gfx::BLEND_ZERO);
}

// Looks the name up on each call and binds to stage 0; a lookup that yields kNoTexture unbinds the
// stage.
void CD3DRender::SetTextureByName(const char* name, int alpha) {
    SetTextureById(textures_.FindTexture(name), alpha);
}

// Binds a texture that has no slot id, such as a render target; a null texture unbinds the stage.
void CD3DRender::SetTextureObject(gfx::Texture* texture, int alpha, int stage) {
    if (device_ == nullptr) return;
    // The cached id no longer describes stage 0, and keeping it would let SetTextureById skip
    // rebinding that id over this texture. It is cleared for other stages too, which costs at most
    // one redundant bind.
    currentTextureId_ = kNoTexture;
    if (fillMode_ == gfx::FILL_WIREFRAME) {
        device_->SetTexture(stage, nullptr);
        SetAlphaBlend(0);
        return;
    }
    device_->SetTexture(stage, texture);
    SetAlphaBlend(alpha);
    if (alpha != 0)
        SetBlend(gfx::BLEND_SRCALPHA, gfx::BLEND_INVSRCALPHA);
    else
        SetBlend(gfx::BLEND_ONE, gfx::BLEND_ZERO);
}

gfx::Texture* CD3DRender::GetTexture(int id) const {
    return textures_.GetTexture(id);
}

int CD3DRender::LoadTexture(const char* name, int mipLevels, int pool, int directFile) {
    return textures_.LoadTexture(name, mipLevels, pool, directFile);
}
// A release may free the slot of the cached stage-0 texture, and the next load takes the lowest
// free slot: the cache must not skip binding the new texture that arrives under the same id.
void CD3DRender::ReleaseAllTextures() {
    textures_.ReleaseAllTextures();
    currentTextureId_ = kNoTexture;
}
void CD3DRender::ReleaseTexture(int id) {
    textures_.ReleaseTexture(id);
    currentTextureId_ = kNoTexture;
}
void CD3DRender::ReleaseTextureByName(const char* name) {
    textures_.ReleaseTextureByName(name);
    currentTextureId_ = kNoTexture;
}

int CD3DRender::SetTechnique(const char* name, int force) {
    if (effect_ == nullptr || name == nullptr) return 0;
    // Compares addresses, not text. The same name at another address is merely set again, but a
    // buffer refilled with a different name would pass for the current technique, so callers
    // should pass string literals or use force.
    if (name == currentTechnique_ && force == 0) return 1;
    // A technique file without this technique keeps the current one; the caller can fall back.
    if (!effect_->SetTechnique(name)) return 0;
    currentTechnique_ = name;
    return 1;
}

// In wireframe mode the parameter gets no texture and blending goes off, matching SetTextureById.
// Otherwise the blend state is left to the caller.
void CD3DRender::SetEffectTexture(const char* parameterName, gfx::Texture* texture) {
    if (effect_ == nullptr) return;
    if (fillMode_ == gfx::FILL_WIREFRAME) {
        effect_->SetTexture(parameterName, nullptr);
        SetAlphaBlend(0);
        return;
    }
    effect_->SetTexture(parameterName, texture);
}

void CD3DRender::SetMaterial(const gfx::Material& material, int alsoEffect) {
    if (device_ == nullptr) return;
    // Only red, green and blue decide: a specular colour of (0, 0, 0) turns highlights off
    // whatever its alpha or the material's power.
    const bool specular = material.specular.r != 0.0f || material.specular.g != 0.0f || material.specular.b != 0.0f;
    device_->SetRenderState(gfx::RS_SPECULARENABLE, specular ? 1 : 0);
    device_->SetMaterial(material);
    // The effect keeps its own copy of the material, so a draw through a technique needs
    // alsoEffect set or it uses the values sent earlier.
    if (alsoEffect != 0 && effect_ != nullptr) {
        effect_->SetVector("MatDiffuse", ColourVector(material.diffuse));
        effect_->SetVector("MatAmbient", ColourVector(material.ambient));
        effect_->SetVector("MatSpecular", ColourVector(material.specular));
        effect_->SetVector("MatEmissive", ColourVector(material.emissive));
        effect_->SetFloat("MatSpecularPow", material.power);
    }
}

// The range goes to three places: the fields behind FogStart and FogEnd, the fixed-function states
// and the effect's FogParam. The fields are updated even without a device.
void CD3DRender::SetFog(float start, float end) {
    fogStart_ = start;
    fogEnd_ = end;
    if (device_ != nullptr) {
        // The float setter is needed because the ordinary one takes an integer value.
        device_->SetRenderStateFloat(gfx::RS_FOGSTART, start);
        device_->SetRenderStateFloat(gfx::RS_FOGEND, end);
    }
    if (effect_ != nullptr) effect_->SetVector("FogParam", {start, end, 0.0f, 1.0f});
}

void CD3DRender::SetMipBias(float bias, int stage) {
    if (device_ == nullptr) return;
    if (stage == -1) {
        device_->SetSamplerStateFloat(0, gfx::SAMP_MIPMAPLODBIAS, bias);
        device_->SetSamplerStateFloat(1, gfx::SAMP_MIPMAPLODBIAS, bias);
    } else if (stage >= 0 && stage < gfx::kMaxTextureStages) {
        device_->SetSamplerStateFloat(stage, gfx::SAMP_MIPMAPLODBIAS, bias);
    }
}

// These stage states are not cached, so each call sends all five. argument0 is the third input,
// read only by operations that take three, and result selects the register the stage writes to.
void CD3DRender::SetColorOp(int stage, int operation, int argument1, int argument2, int argument0, int result) {
    if (device_ == nullptr) return;
    device_->SetTextureStageState(stage, gfx::TSS_COLOROP, static_cast<uint32_t>(operation));
    device_->SetTextureStageState(stage, gfx::TSS_COLORARG1, static_cast<uint32_t>(argument1));
    device_->SetTextureStageState(stage, gfx::TSS_COLORARG2, static_cast<uint32_t>(argument2));
    device_->SetTextureStageState(stage, gfx::TSS_COLORARG0, static_cast<uint32_t>(argument0));
    device_->SetTextureStageState(stage, gfx::TSS_RESULTARG, static_cast<uint32_t>(result));
}

// Takes no result register: that state is shared by the stage's colour and alpha, so it stays as
// SetColorOp last set it.
void CD3DRender::SetAlphaOp(int stage, int operation, int argument1, int argument2, int argument0) {
    if (device_ == nullptr) return;
    device_->SetTextureStageState(stage, gfx::TSS_ALPHAOP, static_cast<uint32_t>(operation));
    device_->SetTextureStageState(stage, gfx::TSS_ALPHAARG1, static_cast<uint32_t>(argument1));
    device_->SetTextureStageState(stage, gfx::TSS_ALPHAARG2, static_cast<uint32_t>(argument2));
    device_->SetTextureStageState(stage, gfx::TSS_ALPHAARG0, static_cast<uint32_t>(argument0));
}

// Keeps a bare pointer in a single slot, so the surface must outlive the switch and a second save
// before the restore loses the first.
void CD3DRender::SaveRenderTarget() {
    if (device_ != nullptr) savedRenderTarget_ = device_->GetRenderTarget(0);
}

void CD3DRender::SaveDepthSurface() {
    if (device_ != nullptr) savedDepthSurface_ = device_->GetDepthStencilSurface();
}

void CD3DRender::RestoreRenderTarget() {
    if (device_ != nullptr && savedRenderTarget_ != nullptr) device_->SetRenderTarget(0, savedRenderTarget_);
    // Cleared so that a second restore does nothing instead of binding a surface that may be gone
    // by then.
    savedRenderTarget_ = nullptr;
}

// Works like RestoreRenderTarget but has its own slot, so colour and depth can be saved and
// restored independently. With nothing saved, the current depth surface stays bound.
void CD3DRender::RestoreDepthSurface() {
    if (device_ != nullptr && savedDepthSurface_ != nullptr) device_->SetDepthStencilSurface(savedDepthSurface_);
    savedDepthSurface_ = nullptr;
}

// The flag from SetShadowPassRunning decides at the time of the call, so draws must be reported
// before the shadow pass clears it.
void CD3DRender::AddPrimitives(int count) {
    if (shadowPassRunning_ != 0)
        shadowPrimitives_ += count;
    else
        mainPrimitives_ += count;
}

// Only the system cursor gets back-buffer pixels; the recorded position stays in virtual units. On
// a 1600 x 1200 back buffer both scales are 2, so (400, 300) warps the cursor to (800, 600) and
// records 400 and 300. Fractions are cut off, not rounded.
void CD3DRender::SetCursorPosition(float x, float y) {
    platform::WarpMouse(static_cast<int>(x * screen_.scaleX), static_cast<int>(y * screen_.scaleY));
    g_Input.mouseX = static_cast<int32_t>(x);
    g_Input.mouseY = static_cast<int32_t>(y);
}
