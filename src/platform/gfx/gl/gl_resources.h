// Internal to the GL backend: textures, render-target and depth surfaces, and buffers over
// OpenGL objects. Each keeps the CPU copy of its CPU-side base and uploads what changed.
#pragma once

#include "platform/gfx/cpu_resources.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>

namespace gfx::gl {

// How a pixel format becomes a GL texture.
struct GlFormat {
    GLenum internalFormat = 0;
    GLenum format = 0;
    GLenum type = 0;
    GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    bool compressed = false;
};
// false for a format the backend cannot hold. `s3tc` says whether DXT data can go to GL as it is
// (otherwise it is decoded to 32-bit texels on upload).
bool LookupFormat(Format format, bool renderTarget, bool s3tc, GlFormat& out);

// A colour target (a render-target texture's level 0 or the back buffer) or a depth surface.
class GlTargetSurface final : public Surface {
public:
    // Colour surface on an existing texture (not owned), or, with texture 0, on an owned
    // renderbuffer. Depth surfaces are renderbuffers.
    GlTargetSurface(Device& device, uint32_t width, uint32_t height, Format format, GLuint texture);
    ~GlTargetSurface() override;
    GlTargetSurface(const GlTargetSurface&) = delete;
    GlTargetSurface& operator=(const GlTargetSurface&) = delete;

    uint32_t Width() const override { return width_; }
    uint32_t Height() const override { return height_; }
    Format GetFormat() const override { return format_; }

    bool IsDepth() const { return IsDepthFormat(format_); }
    bool Valid() const { return valid_; }
    GLuint Renderbuffer() const { return renderbuffer_; }
    // The framebuffer drawing into this colour surface, with `depth` (may be null) attached.
    GLuint Framebuffer(const GlTargetSurface* depth);
    // The framebuffer for reading this colour surface (whatever depth is attached).
    GLuint ReadFramebuffer();
    // The framebuffer of this depth surface alone (no colour), for depth copies.
    GLuint DepthFramebuffer();
    uint64_t Serial() const { return serial_; }

private:
    Device& device_;
    uint32_t width_, height_;
    Format format_;
    GLuint texture_ = 0;
    GLuint renderbuffer_ = 0;
    GLuint framebuffer_ = 0;
    uint64_t attachedDepth_ = 0; // serial of the depth surface attached, 0 = none
    uint64_t serial_;
    bool valid_ = true;
};

class GlTexture final : public CpuTexture {
public:
    GlTexture(Device& device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
              const GlFormat& glFormat);
    ~GlTexture() override;
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    Surface* SurfaceLevel(uint32_t level) override;
    GLuint Name() const { return name_; }
    GlTargetSurface* Target() { return target_.get(); }

private:
    void OnLevelChanged(uint32_t level) override;

    GLuint name_ = 0;
    GlFormat glFormat_;
    std::unique_ptr<GlTargetSurface> target_;
};

// A vertex or index buffer (`CpuBase` is CpuVertexBuffer or CpuIndexBuffer) with a GL buffer object
// made from the CPU copy and updated after every write lock.
template <typename CpuBase> class GlBuffer final : public CpuBase {
public:
    GlBuffer(Device& device, uint32_t bytes, uint32_t usage, typename CpuBase::Layout layout);
    ~GlBuffer() override;
    GlBuffer(const GlBuffer&) = delete;
    GlBuffer& operator=(const GlBuffer&) = delete;
    GLuint Name() const { return name_; }

private:
    void OnUnlocked(uint32_t offset, uint32_t size, uint32_t lockFlags) override;
    GLuint name_ = 0;
};

using GlVertexBuffer = GlBuffer<CpuVertexBuffer>;
using GlIndexBuffer = GlBuffer<CpuIndexBuffer>;

// Uploads `size` bytes at `offset` of a buffer (orphaning the whole store first when asked).
void UploadBuffer(GLuint name, const uint8_t* data, uint32_t totalSize, uint32_t offset, uint32_t size, bool orphan);

} // namespace gfx::gl
