// The render device the game draws through: a persistent state machine shaped like the Direct3D 9
// device the game's drawing code was written for. Every state set stays in force, across draws and
// frames, until set again; nothing is reset per draw. The fixed-function pipeline (lighting with
// material and vertex-colour sources, range-based linear fog, the texture-stage cascade, texture
// coordinate generation and transforms, alpha test) is reproduced by the backend; techniques come
// from an Effect. Coordinates follow Direct3D: depth 0..1, pixel centres at integer coordinates,
// render targets with their top row first, the cull mode judged by the winding on the screen.
//
// The game has one device; its owner (the render manager) creates it with CreateGlDevice, or
// CreateNullDevice in tests, and drops every object it created before dropping the device (a
// resource dropped while still bound is let go by the device first). Single thread.
// No graphics-library type appears here.
#pragma once

#include "math/matrix.h"
#include "platform/gfx/effect.h"
#include "platform/gfx/gfx_resources.h"
#include "platform/gfx/gfx_types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gfx {

class EffectCore;

struct DeviceParams {
    uint32_t backBufferWidth = 800;
    uint32_t backBufferHeight = 600;
    Format backBufferFormat = FMT_X8R8G8B8;
    Format depthFormat = FMT_D24X8;
    bool windowed = true;
    // true: the device makes its own hidden window (tests, tools); false: it draws to the game's
    // window, which the window layer must have created first.
    bool ownHiddenWindow = false;
};

struct DeviceCaps {
    uint32_t vertexShaderVersion = 0; // major << 8 | minor
    uint32_t pixelShaderVersion = 0;
    uint32_t maxTextureBlendStages = 0;
    uint32_t maxSimultaneousTextures = 0;
    bool bumpEnvMap = false;
    // The driver draws on the processor (Mesa's llvmpipe and the like): every pixel costs frame time.
    bool softwareRenderer = false;
    uint32_t maxTextureSide = 0; // the largest texture width and height the device creates
};

// What reached the device since the last ResetCounters (Present does not reset them).
struct DeviceCounters {
    uint64_t drawCalls = 0;
    uint64_t primitives = 0;
    uint64_t renderStateSets = 0; // SetRenderState calls, redundant or not
    uint64_t textureSets = 0;     // SetTexture calls
    uint64_t presents = 0;
};

// Where a device reports what it refuses or fails to build, one line of text each.
using MessageSink = void (*)(const char* text);

class Device {
public:
    virtual ~Device() = default;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    const DeviceParams& Params() const { return params_; }
    // Reports go to stderr until a sink is set (the render manager sends them to the game's log).
    void SetMessageSink(MessageSink sink) { messageSink_ = sink; }
    // What the device layer offers on every backend: shader model 2, all kMaxTextureStages stages,
    // bump mapping, textures up to kMaxTextureSide. A backend that offers less overrides it.
    virtual DeviceCaps GetCaps() const;
    // Programs built for fixed-function state combinations so far (each built once per key).
    virtual uint32_t GeneratedProgramCount() const { return 0; }

    // ---- States (stored at once; applied at the next draw) ----
    void SetRenderState(RenderState state, uint32_t value);
    void SetRenderStateFloat(RenderState state, float value);
    uint32_t GetRenderState(RenderState state) const;
    float GetRenderStateFloat(RenderState state) const;

    // A stage operation, argument or result register the device does not draw is refused: the
    // stage keeps its value and the refusal is reported once per state and value.
    void SetTextureStageState(int stage, TextureStageState state, uint32_t value);
    void SetTextureStageStateFloat(int stage, TextureStageState state, float value);
    uint32_t GetTextureStageState(int stage, TextureStageState state) const;

    void SetSamplerState(int sampler, SamplerState state, uint32_t value);
    void SetSamplerStateFloat(int sampler, SamplerState state, float value);
    uint32_t GetSamplerState(int sampler, SamplerState state) const;

    void SetTransform(TransformState state, const Matrix& matrix);
    const Matrix& GetTransform(TransformState state) const;

    // Index 0..kMaxLights-1; others are ignored.
    void SetLight(int index, const Light& light);
    const Light& GetLight(int index) const;
    void LightEnable(int index, bool enable);
    bool IsLightEnabled(int index) const;

    void SetMaterial(const Material& material);
    const Material& GetMaterial() const;

    // The viewport follows the render target: SetRenderTarget resets it to the whole target.
    void SetViewport(const Viewport& viewport);
    const Viewport& GetViewport() const;
    // Where draws and clears may write while RS_SCISSORTESTENABLE is 1 (copies ignore it). Like the
    // viewport it follows the render target: SetRenderTarget resets it to the whole target.
    void SetScissorRect(const Rect& rect);
    const Rect& GetScissorRect() const;

    // nullptr unbinds; an unbound stage samples opaque white.
    void SetTexture(int stage, Texture* texture);
    Texture* GetTexture(int stage) const;

    void SetFVF(uint32_t fvf);
    uint32_t GetFVF() const;
    void SetStreamSource(VertexBuffer* buffer, uint32_t offsetBytes, uint32_t stride);
    void SetIndices(IndexBuffer* buffer);

    // Raw constant registers read by techniques (ekVSConstF[], ekPSConstF[], ekVSConstI[]); count
    // is in 4-component registers. kConstantRegisters of each kind.
    static constexpr int kConstantRegisters = 32;
    void SetVertexShaderConstantF(uint32_t start, const float* values, uint32_t count);
    void SetVertexShaderConstantI(uint32_t start, const int* values, uint32_t count);
    void SetPixelShaderConstantF(uint32_t start, const float* values, uint32_t count);

    // ---- Draws (the current format, states, textures and, inside an effect pass, technique) ----
    // Draws with bad arguments (no format, a range outside the buffers) are dropped and counted
    // nowhere. Every draw adds primitiveCount to the counters.
    void DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount);
    void DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertexIndex, uint32_t minVertexIndex,
                              uint32_t numVertices, uint32_t startIndex, uint32_t primitiveCount);
    void DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride);
    void DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minVertexIndex, uint32_t numVertices,
                                uint32_t primitiveCount, const void* indices, IndexFormat indexFormat,
                                const void* vertices, uint32_t stride);

    // ---- Resources (nullptr on failure) ----
    // levels 0 = the full chain down to 1 x 1. USAGE_RENDERTARGET makes a target of one level.
    virtual std::unique_ptr<Texture> CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                                   Format format) = 0;
    virtual std::unique_ptr<Surface> CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format) = 0;
    virtual std::unique_ptr<VertexBuffer> CreateVertexBuffer(uint32_t bytes, uint32_t usage, uint32_t fvf) = 0;
    virtual std::unique_ptr<IndexBuffer> CreateIndexBuffer(uint32_t bytes, uint32_t usage, IndexFormat format) = 0;
    // Builds every technique of a technique file (its text); on failure returns nullptr and puts
    // the parser's or the shader compiler's message in *errors (when given).
    virtual std::unique_ptr<Effect> CreateEffect(const char* text, size_t size, std::string* errors) = 0;
    // Decodes a BMP, JPEG or DDS file image and makes a texture of it: the file's size and format
    // (BMP and JPEG as X8R8G8B8, or A8R8G8B8 when they carry alpha), `mipLevels` levels (0 = the
    // full chain; levels the file lacks are generated). nullptr when the bytes are not an image.
    std::unique_ptr<Texture> CreateTextureFromFileInMemory(const void* bytes, size_t size, uint32_t mipLevels);

    // ---- Render targets ----
    // The back buffer and the default depth surface belong to the device.
    virtual Surface* GetBackBuffer() = 0;
    virtual Surface* GetDefaultDepthSurface() = 0;
    // Index 0 only. Returns false, changing nothing, for nullptr, a depth surface or a surface that
    // is not a colour target of this device (a level of an ordinary texture). Sets the viewport and
    // the scissor rectangle to the whole target.
    bool SetRenderTarget(uint32_t index, Surface* target);
    Surface* GetRenderTarget(uint32_t index) const;
    // nullptr draws without a depth buffer; a colour surface is ignored.
    void SetDepthStencilSurface(Surface* surface);
    Surface* GetDepthStencilSurface() const;
    // Copies (and scales) between colour surfaces; a null rectangle is the whole surface. The
    // scissor test does not apply.
    virtual bool StretchRect(Surface* source, const Rect* sourceRect, Surface* target, const Rect* targetRect,
                             TextureFilter filter) = 0;
    // Copies depth between two depth surfaces of one size and format, unscaled: the same rectangle of
    // each (a null rectangle is the whole surface). false, copying nothing, for anything else. The
    // scissor test and the depth write mask do not apply.
    virtual bool CopyDepth(Surface* source, Surface* target, const Rect* rect) = 0;
    // The pixels of a colour surface as 0xAARRGGBB, top row first (the player's view of the back
    // buffer after the frame). false for a depth surface.
    virtual bool ReadSurface(Surface* surface, std::vector<uint32_t>& argb) = 0;

    // ---- Frame ----
    // Clears the viewport rectangle of the current target and depth surface (with the scissor test
    // on, only where it meets the scissor rectangle).
    virtual void Clear(uint32_t clearFlags, uint32_t argb, float z, uint32_t stencil) = 0;
    void BeginScene();
    void EndScene();
    // Shows the back buffer in the window. Returns DeviceLost while a simulated loss is pending.
    virtual Result Present() = 0;
    // Waits until every draw, clear and copy given so far has been carried out (frame timing).
    virtual void Finish() {}
    // Ok, or the simulated-loss answers (DeviceLost once, then DeviceNotReset until Reset).
    Result TestCooperativeLevel() const;
    // Resizes the back buffer and puts every state back to its initial value.
    virtual Result Reset(const DeviceParams& params) = 0;
    // Test hook: makes the device report loss as a lost Direct3D device would, so the release and
    // recreate paths can run; cleared by Reset.
    void SimulateDeviceLoss() { lossState_ = LossState::Lost; }

    const DeviceCounters& Counters() const { return counters_; }
    void ResetCounters() { counters_ = {}; }

    // Called by every resource of this device as it dies: stages, streams, targets and effect
    // parameters that still name it let go (a dying render target gives way to the back buffer,
    // a dying depth surface to none), so no state is left pointing at freed memory.
    void ForgetResource(const void* resource);

protected:
    explicit Device(const DeviceParams& params);
    // Called after argument checks with the draw described in full.
    struct DrawCall {
        PrimitiveType type = PT_TRIANGLELIST;
        uint32_t primitiveCount = 0;
        uint32_t vertexCount = 0;           // vertices (non-indexed) or indices (indexed) consumed
        const void* userVertices = nullptr; // set for user-pointer draws
        const void* userIndices = nullptr;
        uint32_t stride = 0;
        uint32_t startVertex = 0; // non-indexed buffer draws
        int32_t baseVertex = 0;   // indexed draws
        uint32_t minVertex = 0;
        uint32_t numVertices = 0; // vertices an indexed draw may reach from minVertex
        uint32_t startIndex = 0;
        IndexFormat indexFormat = INDEX16;
        bool indexed = false;
    };
    virtual void SubmitDraw(const DrawCall& call) = 0;
    // Render target or depth surface changed (a backend switches its framebuffer).
    virtual void OnTargetsChanged() {}
    // A resource died; a backend drops whatever it cached about bindings.
    virtual void OnResourceForgotten() {}
    // Whether a surface can be drawn into (a colour target of this backend).
    virtual bool CanRenderTo(Surface* surface) const { return !IsDepthFormat(surface->GetFormat()); }
    void Report(const char* text) const;
    // Puts every state, transform, light and binding back to the device's initial values.
    void ResetStates();
    void ClearSimulatedLoss() { lossState_ = LossState::None; }
    // The effect whose pass is open (its technique draws instead of the fixed-function pipeline).
    EffectCore* ActiveEffect() const { return activeEffect_; }
    bool LossPending() const { return lossState_ != LossState::None; }
    void CountPresent() { ++counters_.presents; }

    struct StageStates {
        uint32_t values[TSS_COUNT] = {};
    };
    struct SamplerStates {
        uint32_t values[SAMP_COUNT] = {};
    };
    struct State {
        uint32_t render[RS_COUNT] = {};
        StageStates stages[kMaxTextureStages];
        SamplerStates samplers[kMaxTextureStages];
        Matrix transforms[TS_COUNT];
        Light lights[kMaxLights];
        bool lightEnabled[kMaxLights] = {};
        Material material;
        Viewport viewport;
        Rect scissor;
        Texture* textures[kMaxTextureStages] = {};
        uint32_t fvf = 0;
        VertexBuffer* stream = nullptr;
        uint32_t streamOffset = 0;
        uint32_t streamStride = 0;
        IndexBuffer* indices = nullptr;
        Surface* renderTarget = nullptr;
        Surface* depthSurface = nullptr;
        float vsConstF[kConstantRegisters][4] = {};
        int vsConstI[kConstantRegisters][4] = {};
        float psConstF[kConstantRegisters][4] = {};
    };
    const State& CurrentState() const { return state_; }
    DeviceParams params_;

private:
    friend class EffectCore; // opens and closes passes, registers itself
    bool CheckDraw(DrawCall& call) const;
    void Submit(DrawCall& call);

    enum class LossState { None, Lost, NotReset };
    mutable LossState lossState_ = LossState::None;
    State state_;
    DeviceCounters counters_;
    EffectCore* activeEffect_ = nullptr;
    std::vector<EffectCore*> effects_; // every live effect of this device
    MessageSink messageSink_ = nullptr;
    std::vector<uint64_t> refusedStageValues_; // state << 32 | value, each reported once
};

// A device over OpenGL 3.3 core. Returns nullptr and fills *error when no context or no suitable
// GL version can be had.
std::unique_ptr<Device> CreateGlDevice(const DeviceParams& params, std::string* error);

// A device that draws nothing: it keeps every state, creates working CPU-side resources, parses
// technique files without compiling them and counts draws, for tests of the code above it.
std::unique_ptr<Device> CreateNullDevice(const DeviceParams& params);

} // namespace gfx
