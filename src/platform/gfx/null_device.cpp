#include "platform/gfx/null_device.h"

#include "formats/technique_file.h"
#include "platform/gfx/cpu_resources.h"
#include "platform/gfx/effect_core.h"

namespace gfx {

NullDevice::NullDevice(const DeviceParams& params) : Device(params) {
    MakeDefaultTargets();
}

void NullDevice::MakeDefaultTargets() {
    backBuffer_ =
        std::make_unique<CpuSurface>(this, params_.backBufferWidth, params_.backBufferHeight, params_.backBufferFormat);
    depth_ = std::make_unique<CpuSurface>(this, params_.backBufferWidth, params_.backBufferHeight, params_.depthFormat);
    SetRenderTarget(0, backBuffer_.get());
    SetDepthStencilSurface(depth_.get());
}

std::unique_ptr<Texture> NullDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                                   Format format) {
    if (width == 0 || height == 0 || width > kMaxTextureSide || height > kMaxTextureSide ||
        FormatRowPitch(format, 1) == 0 || IsDepthFormat(format))
        return nullptr;
    return std::make_unique<CpuTexture>(*this, width, height, levels, usage, format);
}

std::unique_ptr<Surface> NullDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format) {
    if (width == 0 || height == 0 || !IsDepthFormat(format)) return nullptr;
    return std::make_unique<CpuSurface>(this, width, height, format);
}

std::unique_ptr<VertexBuffer> NullDevice::CreateVertexBuffer(uint32_t bytes, uint32_t usage, uint32_t fvf) {
    if (bytes == 0) return nullptr;
    return std::make_unique<CpuVertexBuffer>(*this, bytes, usage, fvf);
}

std::unique_ptr<IndexBuffer> NullDevice::CreateIndexBuffer(uint32_t bytes, uint32_t usage, IndexFormat format) {
    if (bytes == 0 || (format != INDEX16 && format != INDEX32)) return nullptr;
    return std::make_unique<CpuIndexBuffer>(*this, bytes, usage, format);
}

std::unique_ptr<Effect> NullDevice::CreateEffect(const char* text, size_t size, std::string* errors) {
    TechniqueFile file;
    if (!ParseTechniqueFile(text, size, file, errors)) return nullptr;
    return std::make_unique<EffectCore>(*this, std::move(file));
}

bool NullDevice::StretchRect(Surface* source, const Rect*, Surface* target, const Rect*, TextureFilter) {
    return source != nullptr && target != nullptr && !IsDepthFormat(source->GetFormat()) &&
           !IsDepthFormat(target->GetFormat());
}

bool NullDevice::CopyDepth(Surface* source, Surface* target, const Rect*) {
    return source != nullptr && target != nullptr && IsDepthFormat(source->GetFormat()) &&
           source->GetFormat() == target->GetFormat() && source->Width() == target->Width() &&
           source->Height() == target->Height();
}

bool NullDevice::ReadSurface(Surface* surface, std::vector<uint32_t>& argb) {
    if (surface == nullptr || IsDepthFormat(surface->GetFormat())) return false;
    argb.assign(size_t{surface->Width()} * surface->Height(), surface == backBuffer_.get() ? clearColour_ : 0u);
    return true;
}

void NullDevice::Clear(uint32_t clearFlags, uint32_t argb, float, uint32_t) {
    if ((clearFlags & CLEAR_TARGET) != 0 && GetRenderTarget(0) == backBuffer_.get()) clearColour_ = argb;
}

Result NullDevice::Present() {
    if (LossPending()) return Result::DeviceLost;
    CountPresent();
    return Result::Ok;
}

Result NullDevice::Reset(const DeviceParams& params) {
    if (params.backBufferWidth == 0 || params.backBufferHeight == 0) return Result::Failed;
    params_ = params;
    MakeDefaultTargets();
    ResetStates();
    ClearSimulatedLoss();
    return Result::Ok;
}

void NullDevice::SubmitDraw(const DrawCall& call) {
    if (draws_.size() >= kMaxRecordedDraws) return; // the counters go on; the record stops growing
    DrawRecord record;
    record.type = call.type;
    record.primitiveCount = call.primitiveCount;
    record.fvf = GetFVF();
    record.indexed = call.indexed;
    record.userPointer = call.userVertices != nullptr;
    if (const EffectCore* effect = ActiveEffect()) record.technique = effect->CurrentTechnique();
    record.stage0 = GetTexture(0);
    for (int stage = 0; stage < kMaxTextureStages && !EndsStageCascade(GetTextureStageState(stage, TSS_COLOROP));
         ++stage)
        record.stages.push_back(GetTexture(stage));
    if (GetRenderState(RS_SCISSORTESTENABLE) != 0) record.scissor = GetScissorRect();
    draws_.push_back(std::move(record));
}

std::unique_ptr<Device> CreateNullDevice(const DeviceParams& params) {
    return std::make_unique<NullDevice>(params);
}

} // namespace gfx
