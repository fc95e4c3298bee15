#include "platform/gfx/gl/gl_resources.h"

#include "formats/dds.h"
#include "platform/gfx/device.h"

#include <vector>

namespace gfx::gl {

bool LookupFormat(Format format, bool renderTarget, bool s3tc, GlFormat& out) {
    out = GlFormat{};
    if (renderTarget) {
        // A grey target holds one channel, read back as grey: a quarter of the memory to fill,
        // copy and sample for pictures that have no colour.
        if (format == FMT_L8) {
            out = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_ONE}, false};
            return true;
        }
        // Every other colour target is RGBA8 (16-bit colour is not required to be renderable);
        // formats without alpha read alpha 1.
        if (format != FMT_A8R8G8B8 && format != FMT_X8R8G8B8 && format != FMT_R5G6B5) return false;
        out.internalFormat = GL_RGBA8;
        out.format = GL_BGRA;
        out.type = GL_UNSIGNED_BYTE;
        if (format != FMT_A8R8G8B8) out.swizzle[3] = GL_ONE;
        return true;
    }
    switch (format) {
    case FMT_A8R8G8B8:
        out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}, false};
        break;
    case FMT_X8R8G8B8:
        out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}, false};
        break;
    case FMT_R8G8B8:
        out = {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}, false};
        break;
    case FMT_R5G6B5:
        out = {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}, false};
        break;
    case FMT_X1R5G5B5:
        out = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}, false};
        break;
    case FMT_A1R5G5B5:
        out = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}, false};
        break;
    case FMT_A4R4G4B4:
        out = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}, false};
        break;
    case FMT_A8:
        out = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}, false};
        break;
    case FMT_L8:
        out = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_ONE}, false};
        break;
    case FMT_A8L8:
        out = {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_GREEN}, false};
        break;
    case FMT_V8U8:
        out = {GL_RG8_SNORM, GL_RG, GL_BYTE, {GL_RED, GL_GREEN, GL_ONE, GL_ONE}, false};
        break;
    case FMT_DXT1:
    case FMT_DXT3:
    case FMT_DXT5:
        if (s3tc) {
            out.internalFormat = format == FMT_DXT1   ? GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
                                 : format == FMT_DXT3 ? GL_COMPRESSED_RGBA_S3TC_DXT3_EXT
                                                      : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
            out.compressed = true;
        } else {
            out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}, false};
        }
        break;
    default:
        return false;
    }
    return true;
}

GlTargetSurface::GlTargetSurface(Device& device, uint32_t width, uint32_t height, Format format, GLuint texture)
    : device_(device), width_(width), height_(height), format_(format), texture_(texture) {
    static uint64_t nextSerial = 0;
    serial_ = ++nextSerial;
    if (texture_ != 0) return;
    glGenRenderbuffers(1, &renderbuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer_);
    const GLenum internal = format == FMT_D16     ? GL_DEPTH_COMPONENT16
                            : format == FMT_D24X8 ? GL_DEPTH_COMPONENT24
                                                  : GL_RGBA8;
    glRenderbufferStorage(GL_RENDERBUFFER, internal, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    valid_ = glGetError() == GL_NO_ERROR;
}

GlTargetSurface::~GlTargetSurface() {
    device_.ForgetResource(this);
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (renderbuffer_ != 0) glDeleteRenderbuffers(1, &renderbuffer_);
}

GLuint GlTargetSurface::Framebuffer(const GlTargetSurface* depth) {
    if (IsDepth()) return 0;
    if (framebuffer_ == 0) {
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        if (texture_ != 0) {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        } else {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer_);
        }
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    }
    const uint64_t wanted = depth != nullptr ? depth->Serial() : 0;
    if (wanted != attachedDepth_) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  depth != nullptr ? depth->Renderbuffer() : 0);
        attachedDepth_ = wanted;
    }
    return framebuffer_;
}

GLuint GlTargetSurface::ReadFramebuffer() {
    if (IsDepth()) return 0;
    if (framebuffer_ == 0) {
        GLint drawn = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
        Framebuffer(nullptr);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawn));
    }
    return framebuffer_;
}

GLuint GlTargetSurface::DepthFramebuffer() {
    if (!IsDepth()) return 0;
    if (framebuffer_ == 0) {
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffer_);
        // Without a colour attachment the framebuffer is complete only with no colour buffer named.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    return framebuffer_;
}

GlTexture::GlTexture(Device& device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                     const GlFormat& glFormat)
    : CpuTexture(device, width, height, levels, usage, format), glFormat_(glFormat) {
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(LevelCount() - 1));
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, glFormat_.swizzle);
    if (IsRenderTarget()) {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(glFormat_.internalFormat), static_cast<GLsizei>(width),
                     static_cast<GLsizei>(height), 0, glFormat_.format, glFormat_.type, nullptr);
        target_ = std::make_unique<GlTargetSurface>(device, width, height, format, name_);
        return;
    }
    for (uint32_t level = 0; level < LevelCount(); ++level)
        OnLevelChanged(level);
}

GlTexture::~GlTexture() {
    target_.reset();
    glDeleteTextures(1, &name_);
}

Surface* GlTexture::SurfaceLevel(uint32_t level) {
    if (target_ != nullptr) return level == 0 ? target_.get() : nullptr;
    return CpuTexture::SurfaceLevel(level);
}

void GlTexture::OnLevelChanged(uint32_t level) {
    const std::vector<uint8_t>* bytes = LevelBytes(level);
    if (bytes == nullptr) return;
    const auto w = static_cast<GLsizei>(LevelWidth(level)), h = static_cast<GLsizei>(LevelHeight(level));
    glBindTexture(GL_TEXTURE_2D, name_);
    if (glFormat_.compressed) {
        glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), glFormat_.internalFormat, w, h, 0,
                               static_cast<GLsizei>(bytes->size()), bytes->data());
        return;
    }
    if (IsCompressed(GetFormat())) {
        // No S3TC in this GL: decode the blocks on the CPU.
        const DdsFormat dds = GetFormat() == FMT_DXT1   ? DdsFormat::DXT1
                              : GetFormat() == FMT_DXT3 ? DdsFormat::DXT3
                                                        : DdsFormat::DXT5;
        std::vector<uint32_t> texels(static_cast<size_t>(w) * static_cast<size_t>(h));
        DecodeDxt(dds, bytes->data(), LevelWidth(level), LevelHeight(level), texels.data());
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     texels.data());
        return;
    }
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(glFormat_.internalFormat), w, h, 0,
                 glFormat_.format, glFormat_.type, bytes->data());
}

void UploadBuffer(GLuint name, const uint8_t* data, uint32_t totalSize, uint32_t offset, uint32_t size, bool orphan) {
    glBindBuffer(GL_COPY_WRITE_BUFFER, name);
    if (orphan) {
        glBufferData(GL_COPY_WRITE_BUFFER, totalSize, data, GL_DYNAMIC_DRAW);
    } else {
        glBufferSubData(GL_COPY_WRITE_BUFFER, offset, size, data + offset);
    }
}

namespace {

GLuint MakeBuffer(uint32_t bytes, const uint8_t* data, bool dynamic) {
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(GL_COPY_WRITE_BUFFER, name);
    glBufferData(GL_COPY_WRITE_BUFFER, bytes, data, dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    return name;
}

} // namespace

template <typename CpuBase>
GlBuffer<CpuBase>::GlBuffer(Device& device, uint32_t bytes, uint32_t usage, typename CpuBase::Layout layout)
    : CpuBase(device, bytes, usage, layout) {
    name_ = MakeBuffer(bytes, this->Data(), (usage & USAGE_DYNAMIC) != 0);
}

template <typename CpuBase> GlBuffer<CpuBase>::~GlBuffer() {
    glDeleteBuffers(1, &name_);
}

template <typename CpuBase> void GlBuffer<CpuBase>::OnUnlocked(uint32_t offset, uint32_t size, uint32_t lockFlags) {
    // A dynamic buffer locked with DISCARD gets fresh storage, so the draw still reading the old
    // contents is not waited for; the CPU copy keeps everything, so the full store goes up.
    const bool orphan = (this->Usage() & USAGE_DYNAMIC) != 0 && (lockFlags & LOCK_DISCARD) != 0;
    UploadBuffer(name_, this->Data(), this->Size(), offset, size, orphan);
}

template class GlBuffer<CpuVertexBuffer>;
template class GlBuffer<CpuIndexBuffer>;

} // namespace gfx::gl
