// Internal to the GL backend: the render device over an OpenGL 3.3 core context. It draws every
// target, the back buffer included, into framebuffers laid out as Direct3D lays them out (top row
// first) and flips only when Present copies the back buffer to the window. Fixed-function state
// becomes generated programs, built once per key and kept for the device's life.
#pragma once

#include "platform/gfx/device.h"
#include "platform/gfx/gl/device_uniforms.h"
#include "platform/gfx/gl/ff_shader.h"
#include "platform/gfx/gl/gl_resources.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <unordered_map>

namespace gfx::gl {

class GlDevice final : public Device {
public:
    // nullptr with the reason in `error` when no 3.3 core context can be made on the window
    // (an own hidden window when params.ownHiddenWindow, else the game's window).
    static std::unique_ptr<GlDevice> Create(const DeviceParams& params, std::string& error);
    struct Token {}; // only Create makes a device
    GlDevice(Token, const DeviceParams& params, SDL_Window* window, bool hiddenWindow, SDL_GLContext context);
    ~GlDevice() override;

    DeviceCaps GetCaps() const override;
    uint32_t GeneratedProgramCount() const override { return static_cast<uint32_t>(ffPrograms_.size()); }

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
    bool ReadSurface(Surface* surface, std::vector<uint32_t>& argb) override;
    void Clear(uint32_t clearFlags, uint32_t argb, float z, uint32_t stencil) override;
    Result Present() override;
    void Finish() override;
    Result Reset(const DeviceParams& params) override;

private:
    bool MakeDefaultTargets();

    void SubmitDraw(const DrawCall& call) override;
    void OnTargetsChanged() override { targetsDirty_ = true; }
    void OnResourceForgotten() override;
    bool CanRenderTo(Surface* surface) const override;

    void BindTargets();
    void ApplyRasterState();
    static void ApplyColourMask(uint32_t channels);
    // GL's scissor test as the next draw, clear or copy needs it (copies need it off).
    void ApplyScissor(bool enable, const Rect& rect);
    // The `buffers` of rectangle `from` of framebuffer `read` into `to` of `draw`, with the scissor
    // test off; the targets are bound again by the next draw.
    void Blit(GLuint read, const Rect& from, GLuint draw, const Rect& to, GLbitfield buffers, GLenum filter);
    static Rect WholeRect(const GlTargetSurface& surface);
    void ApplyTextures();
    void UpdateDeviceBlock();
    void UpdateConstantBlock();
    GLuint FixedFunctionProgram();
    void SetupVertexInput(GLuint buffer, uint32_t fvf, uint32_t stride, uint32_t offset);
    // Copies user-pointer data into a stream buffer bound to `target`; returns the byte offset
    // written (a multiple of `align`).
    uint32_t Stream(GLuint buffer, GLenum target, uint32_t& cursor, uint32_t& capacity, const void* data, uint32_t size,
                    uint32_t align);

    SDL_Window* window_ = nullptr;
    bool hiddenWindow_ = false;
    SDL_GLContext context_ = nullptr;
    bool s3tc_ = false;
    bool softwareRenderer_ = false;
    uint32_t maxTextureSide_ = kMaxTextureSide; // with the GL limit, when lower

    std::unique_ptr<GlTargetSurface> backBuffer_;
    std::unique_ptr<GlTargetSurface> depth_;
    GLuint white_ = 0;
    GLuint vertexArray_ = 0;
    GLuint blockBuffer_ = 0, constantBuffer_ = 0;
    GLuint streamVertices_ = 0, streamIndices_ = 0;
    uint32_t streamVertexCursor_ = 0, streamIndexCursor_ = 0;
    uint32_t streamVertexCapacity_ = 4u << 20, streamIndexCapacity_ = 1u << 20;
    GLuint samplers_[kMaxTextureStages] = {};

    std::unordered_map<FfKey, GLuint, FfKeyHash> ffPrograms_;
    FfKey lastKey_{};
    GLuint lastFfProgram_ = 0;
    GLuint currentProgram_ = 0;

    // What GL holds now, so unchanged state is not sent again.
    struct Applied {
        bool valid = false;
        uint32_t render[RS_COUNT] = {};
        uint32_t samplers[kMaxTextureStages][SAMP_COUNT] = {};
        bool samplerValid[kMaxTextureStages] = {};
        bool samplerMipmapped[kMaxTextureStages] = {}; // whether the filter was set for a mip chain
        GLuint textures[kMaxTextureStages] = {};
        Viewport viewport{};
        bool scissorTestKnown = false, scissorTest = false;
        bool scissorRectKnown = false;
        Rect scissor{};
        bool depthTest = false;
        GLuint vertexBuffer = 0;
        uint32_t fvf = 0, stride = 0, offset = 0;
        bool inputValid = false;
    } applied_;
    bool targetsDirty_ = true;
    DeviceBlock block_{};   // what the uniform buffer holds
    DeviceBlock scratch_{}; // the block for the next draw
    bool blockValid_ = false;
    ConstantBlock constants_{};
    bool constantsValid_ = false;
    Matrix lastWorld_, lastView_, lastProjection_;
    bool matricesValid_ = false;
};

} // namespace gfx::gl
