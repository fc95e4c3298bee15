// A render device that draws nothing, for tests of the code above the device: it keeps every
// state like the real one, makes working CPU-side resources, parses technique files without
// compiling them and records each draw. CreateNullDevice (device.h) makes one.
#pragma once

#include "platform/gfx/device.h"

#include <optional>
#include <string>
#include <vector>

namespace gfx {

struct DrawRecord {
    PrimitiveType type = PT_TRIANGLELIST;
    uint32_t primitiveCount = 0;
    uint32_t fvf = 0;
    bool indexed = false;
    bool userPointer = false;
    std::string technique; // "" for the fixed-function pipeline
    Texture* stage0 = nullptr;
    // The textures of the stages the cascade runs through, up to the first one turned off.
    std::vector<Texture*> stages;
    // The scissor rectangle the draw was limited to; absent while the scissor test was off.
    std::optional<Rect> scissor;
};

class NullDevice final : public Device {
public:
    explicit NullDevice(const DeviceParams& params);

    std::unique_ptr<Texture> CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                           Format format) override;
    std::unique_ptr<Surface> CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format) override;
    std::unique_ptr<VertexBuffer> CreateVertexBuffer(uint32_t bytes, uint32_t usage, uint32_t fvf) override;
    std::unique_ptr<IndexBuffer> CreateIndexBuffer(uint32_t bytes, uint32_t usage, IndexFormat format) override;
    std::unique_ptr<Effect> CreateEffect(const char* text, size_t size, std::string* errors) override;
    Surface* GetBackBuffer() override { return backBuffer_.get(); }
    Surface* GetDefaultDepthSurface() override { return depth_.get(); }
    bool StretchRect(Surface* source, const Rect* sourceRect, Surface* target, const Rect* targetRect,
                     TextureFilter filter) override;
    bool CopyDepth(Surface* source, Surface* target, const Rect* rect) override;
    // The back buffer reads as the last colour it was cleared to.
    bool ReadSurface(Surface* surface, std::vector<uint32_t>& argb) override;
    void Clear(uint32_t clearFlags, uint32_t argb, float z, uint32_t stencil) override;
    Result Present() override;
    Result Reset(const DeviceParams& params) override;

    // The first kMaxRecordedDraws draws since the last ClearDraws.
    static constexpr size_t kMaxRecordedDraws = 1 << 16;
    const std::vector<DrawRecord>& Draws() const { return draws_; }
    void ClearDraws() { draws_.clear(); }

private:
    void SubmitDraw(const DrawCall& call) override;
    void MakeDefaultTargets();

    std::unique_ptr<Surface> backBuffer_;
    std::unique_ptr<Surface> depth_;
    std::vector<DrawRecord> draws_;
    uint32_t clearColour_ = 0;
};

} // namespace gfx
