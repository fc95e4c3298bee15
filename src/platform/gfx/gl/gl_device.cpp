#include "platform/gfx/gl/gl_device.h"

#include "platform/gfx/gl/gl_effect.h"
#include "platform/gfx/gl/gl_program.h"
#include "platform/window/fit_picture.h"
#include "platform/window/sdl_window.h"
#include "platform/window/video.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace gfx::gl {

namespace {

void ArgbToFloats(uint32_t argb, float* out) {
    const Colour c = ArgbToColour(argb);
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

void ColourToFloats(const Colour& c, float* out) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

void MatrixToFloats(const Matrix& m, float* out) {
    std::memcpy(out, &m.m[0][0], sizeof(float) * 16);
}

GLenum CompareToGl(uint32_t func) {
    switch (func) {
    case CMP_NEVER:
        return GL_NEVER;
    case CMP_LESS:
        return GL_LESS;
    case CMP_EQUAL:
        return GL_EQUAL;
    case CMP_LESSEQUAL:
        return GL_LEQUAL;
    case CMP_GREATER:
        return GL_GREATER;
    case CMP_NOTEQUAL:
        return GL_NOTEQUAL;
    case CMP_GREATEREQUAL:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

GLenum BlendToGl(uint32_t blend) {
    switch (blend) {
    case BLEND_ZERO:
        return GL_ZERO;
    case BLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case BLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case BLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case BLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case BLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case BLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case BLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    default:
        return GL_ONE;
    }
}

GLenum PrimitiveToGl(PrimitiveType type) {
    switch (type) {
    case PT_POINTLIST:
        return GL_POINTS;
    case PT_LINELIST:
        return GL_LINES;
    case PT_LINESTRIP:
        return GL_LINE_STRIP;
    case PT_TRIANGLESTRIP:
        return GL_TRIANGLE_STRIP;
    case PT_TRIANGLEFAN:
        return GL_TRIANGLE_FAN;
    default:
        return GL_TRIANGLES;
    }
}

GLint AddressToGl(uint32_t address) {
    switch (address) {
    case TADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case TADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case TADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    default:
        return GL_REPEAT;
    }
}

GLint MinFilterToGl(uint32_t minFilter, uint32_t mipFilter) {
    const bool linear = minFilter >= TEXF_LINEAR;
    if (mipFilter == TEXF_NONE) return linear ? GL_LINEAR : GL_NEAREST;
    if (mipFilter == TEXF_POINT) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

// The hidden window of devices that draw for tests and tools. It stays to the end of the process
// and is shared by every such device: destroying the last GL window makes SDL unload the GL driver,
// which would leave the driver's own allocations to be reported as leaks by sanitizer runs.
SDL_Window* SharedHiddenWindow(uint32_t width, uint32_t height) {
    static SDL_Window* window = nullptr;
    if (window == nullptr) {
        window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, static_cast<int>(width),
                                  static_cast<int>(height), SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    } else {
        SDL_SetWindowSize(window, static_cast<int>(width), static_cast<int>(height));
    }
    return window;
}

// The renderer strings of the drivers that rasterise on the processor.
bool IsSoftwareRenderer(const char* renderer) {
    if (renderer == nullptr) return false;
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"})
        if (std::strstr(renderer, name) != nullptr) return true;
    return false;
}

GlTargetSurface* AsTarget(Surface* surface) {
    return dynamic_cast<GlTargetSurface*>(surface);
}

} // namespace

std::unique_ptr<GlDevice> GlDevice::Create(const DeviceParams& params, std::string& error) {
    if (params.backBufferWidth == 0 || params.backBufferHeight == 0) {
        error = "CreateGlDevice: empty back buffer";
        return nullptr;
    }
    if (!platform::EnsureVideo()) {
        error = "CreateGlDevice: SDL video is not available";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = nullptr;
    if (params.ownHiddenWindow) {
        window = SharedHiddenWindow(params.backBufferWidth, params.backBufferHeight);
    } else {
        window = SdlGameWindow();
    }
    if (window == nullptr) {
        error = std::string("CreateGlDevice: no window (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        error = std::string("CreateGlDevice: no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(0);
    if (epoxy_gl_version() < 33) {
        error = "CreateGlDevice: OpenGL " + std::to_string(epoxy_gl_version()) + " found, 3.3 needed";
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    auto device = std::make_unique<GlDevice>(Token{}, params, window, params.ownHiddenWindow, context);
    if (!device->MakeDefaultTargets()) {
        error = "CreateGlDevice: the back buffer could not be made";
        return nullptr;
    }
    return device;
}

GlDevice::GlDevice(Token, const DeviceParams& params, SDL_Window* window, bool hiddenWindow, SDL_GLContext context)
    : Device(params), window_(window), hiddenWindow_(hiddenWindow), context_(context) {
    s3tc_ = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    softwareRenderer_ = IsSoftwareRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    GLint glMaxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &glMaxSide);
    if (glMaxSide > 0 && static_cast<uint32_t>(glMaxSide) < maxTextureSide_)
        maxTextureSide_ = static_cast<uint32_t>(glMaxSide);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION); // flat shading takes the first vertex
    glFrontFace(GL_CCW);

    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);

    glGenBuffers(1, &blockBuffer_);
    glBindBuffer(GL_UNIFORM_BUFFER, blockBuffer_);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(DeviceBlock), nullptr, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, blockBuffer_);
    glGenBuffers(1, &constantBuffer_);
    glBindBuffer(GL_UNIFORM_BUFFER, constantBuffer_);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(ConstantBlock), nullptr, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, 1, constantBuffer_);

    glGenBuffers(1, &streamVertices_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVertices_);
    glBufferData(GL_ARRAY_BUFFER, streamVertexCapacity_, nullptr, GL_STREAM_DRAW);
    glGenBuffers(1, &streamIndices_);
    glBindBuffer(GL_COPY_WRITE_BUFFER, streamIndices_);
    glBufferData(GL_COPY_WRITE_BUFFER, streamIndexCapacity_, nullptr, GL_STREAM_DRAW);

    // Unbound stages read opaque white, as the game's untextured draws expect.
    const uint32_t white = 0xffffffffu;
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);

    glGenSamplers(kMaxTextureStages, samplers_);
    for (GLuint unit = 0; unit < kMaxTextureStages; ++unit)
        glBindSampler(unit, samplers_[unit]);
}

GlDevice::~GlDevice() {
    SDL_GL_MakeCurrent(window_, context_);
    backBuffer_.reset();
    depth_.reset();
    for (const auto& entry : ffPrograms_)
        glDeleteProgram(entry.second);
    glDeleteSamplers(kMaxTextureStages, samplers_);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &streamVertices_);
    glDeleteBuffers(1, &streamIndices_);
    glDeleteBuffers(1, &blockBuffer_);
    glDeleteBuffers(1, &constantBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
    SDL_GL_DeleteContext(context_);
}

DeviceCaps GlDevice::GetCaps() const {
    DeviceCaps caps = Device::GetCaps();
    caps.softwareRenderer = softwareRenderer_;
    caps.maxTextureSide = maxTextureSide_;
    return caps;
}

bool GlDevice::MakeDefaultTargets() {
    const uint32_t w = params_.backBufferWidth, h = params_.backBufferHeight;
    backBuffer_ = std::make_unique<GlTargetSurface>(*this, w, h, params_.backBufferFormat, 0);
    depth_ = std::make_unique<GlTargetSurface>(*this, w, h, params_.depthFormat == FMT_D16 ? FMT_D16 : FMT_D24X8, 0);
    if (!backBuffer_->Valid() || !depth_->Valid()) return false;
    SetRenderTarget(0, backBuffer_.get());
    SetDepthStencilSurface(depth_.get());
    applied_ = Applied{};
    blockValid_ = false;
    constantsValid_ = false;
    return true;
}

std::unique_ptr<Texture> GlDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                                 Format format) {
    if (width == 0 || height == 0 || width > maxTextureSide_ || height > maxTextureSide_) return nullptr;
    GlFormat glFormat;
    if (!LookupFormat(format, (usage & USAGE_RENDERTARGET) != 0, s3tc_, glFormat)) return nullptr;
    // Creating a texture binds it; make the next draw bind every stage again.
    for (GLuint& t : applied_.textures)
        t = ~0u;
    return std::make_unique<GlTexture>(*this, width, height, levels, usage, format, glFormat);
}

std::unique_ptr<Surface> GlDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format) {
    if (width == 0 || height == 0 || !IsDepthFormat(format)) return nullptr;
    auto surface = std::make_unique<GlTargetSurface>(*this, width, height, format, 0);
    if (!surface->Valid()) return nullptr;
    return surface;
}

std::unique_ptr<VertexBuffer> GlDevice::CreateVertexBuffer(uint32_t bytes, uint32_t usage, uint32_t fvf) {
    if (bytes == 0) return nullptr;
    return std::make_unique<GlVertexBuffer>(*this, bytes, usage, fvf);
}

std::unique_ptr<IndexBuffer> GlDevice::CreateIndexBuffer(uint32_t bytes, uint32_t usage, IndexFormat format) {
    if (bytes == 0 || (format != INDEX16 && format != INDEX32)) return nullptr;
    return std::make_unique<GlIndexBuffer>(*this, bytes, usage, format);
}

std::unique_ptr<Effect> GlDevice::CreateEffect(const char* text, size_t size, std::string* errors) {
    std::string error;
    std::unique_ptr<GlEffect> effect = GlEffect::Create(*this, text, size, error);
    currentProgram_ = 0;
    if (effect == nullptr && errors != nullptr) *errors = error;
    return effect;
}

void GlDevice::OnResourceForgotten() {
    // GL unbinds deleted objects and may hand their names out again.
    for (GLuint& t : applied_.textures)
        t = ~0u;
    applied_.inputValid = false;
    targetsDirty_ = true;
}

bool GlDevice::CanRenderTo(Surface* surface) const {
    const GlTargetSurface* target = AsTarget(surface);
    return target != nullptr && !target->IsDepth();
}

void GlDevice::BindTargets() {
    if (!targetsDirty_) return;
    const State& st = CurrentState();
    GlTargetSurface* target = AsTarget(st.renderTarget);
    GlTargetSurface* depth = AsTarget(st.depthSurface);
    if (target == nullptr) return;
    glBindFramebuffer(GL_FRAMEBUFFER, target->Framebuffer(depth));
    targetsDirty_ = false;
}

void GlDevice::ApplyColourMask(uint32_t channels) {
    glColorMask((channels & COLORWRITE_RED) != 0 ? GL_TRUE : GL_FALSE,
                (channels & COLORWRITE_GREEN) != 0 ? GL_TRUE : GL_FALSE,
                (channels & COLORWRITE_BLUE) != 0 ? GL_TRUE : GL_FALSE,
                (channels & COLORWRITE_ALPHA) != 0 ? GL_TRUE : GL_FALSE);
}

void GlDevice::ApplyRasterState() {
    const State& st = CurrentState();
    const uint32_t* rs = st.render;
    uint32_t* done = applied_.render;
    const bool all = !applied_.valid;
    const bool depthTest = rs[RS_ZENABLE] != 0 && st.depthSurface != nullptr;
    if (all || depthTest != applied_.depthTest) {
        depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        applied_.depthTest = depthTest;
    }
    if (all || rs[RS_ZWRITEENABLE] != done[RS_ZWRITEENABLE]) glDepthMask(rs[RS_ZWRITEENABLE] != 0 ? GL_TRUE : GL_FALSE);
    if (all || rs[RS_ZFUNC] != done[RS_ZFUNC]) glDepthFunc(CompareToGl(rs[RS_ZFUNC]));
    if (all || rs[RS_ALPHABLENDENABLE] != done[RS_ALPHABLENDENABLE])
        rs[RS_ALPHABLENDENABLE] != 0 ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    if (all || rs[RS_SRCBLEND] != done[RS_SRCBLEND] || rs[RS_DESTBLEND] != done[RS_DESTBLEND])
        glBlendFunc(BlendToGl(rs[RS_SRCBLEND]), BlendToGl(rs[RS_DESTBLEND]));
    if (all || rs[RS_CULLMODE] != done[RS_CULLMODE]) {
        // Targets are drawn upside down (top row first), which turns every on-screen winding
        // round: a clockwise triangle on the screen is counter-clockwise to GL.
        if (rs[RS_CULLMODE] == CULL_NONE) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(rs[RS_CULLMODE] == CULL_CW ? GL_FRONT : GL_BACK);
        }
    }
    if (all || rs[RS_FILLMODE] != done[RS_FILLMODE]) {
        const GLenum mode = rs[RS_FILLMODE] == FILL_WIREFRAME ? GL_LINE
                            : rs[RS_FILLMODE] == FILL_POINT   ? GL_POINT
                                                              : GL_FILL;
        glPolygonMode(GL_FRONT_AND_BACK, mode);
    }
    if (all || rs[RS_COLORWRITEENABLE] != done[RS_COLORWRITEENABLE]) ApplyColourMask(rs[RS_COLORWRITEENABLE]);
    std::memcpy(done, rs, sizeof(applied_.render));
    const Viewport& vp = st.viewport;
    if (all || std::memcmp(&vp, &applied_.viewport, sizeof(Viewport)) != 0) {
        glViewport(static_cast<GLint>(vp.x), static_cast<GLint>(vp.y), static_cast<GLsizei>(vp.width),
                   static_cast<GLsizei>(vp.height));
        glDepthRange(vp.minZ, vp.maxZ);
        applied_.viewport = vp;
    }
    ApplyScissor(rs[RS_SCISSORTESTENABLE] != 0, st.scissor);
    applied_.valid = true;
}

void GlDevice::ApplyScissor(bool enable, const Rect& rect) {
    if (!applied_.scissorTestKnown || enable != applied_.scissorTest) {
        enable ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
        applied_.scissorTest = enable;
        applied_.scissorTestKnown = true;
    }
    if (!enable || (applied_.scissorRectKnown && rect == applied_.scissor)) return;
    // Targets hold their top row first, so the rectangle goes across as it is.
    glScissor(rect.left, rect.top, std::max(rect.right - rect.left, 0), std::max(rect.bottom - rect.top, 0));
    applied_.scissor = rect;
    applied_.scissorRectKnown = true;
}

void GlDevice::ApplyTextures() {
    const State& st = CurrentState();
    for (int stage = 0; stage < kMaxTextureStages; ++stage) {
        const auto* texture = dynamic_cast<const GlTexture*>(st.textures[stage]);
        const GLuint name = texture != nullptr ? texture->Name() : white_;
        if (applied_.textures[stage] != name) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
            glBindTexture(GL_TEXTURE_2D, name);
            applied_.textures[stage] = name;
        }
        // A texture of one level is sampled without a mip filter: the picture is the same, and the
        // software renderer then skips the level-of-detail computation of every pixel.
        const bool mipmapped = texture != nullptr && texture->LevelCount() > 1;
        const uint32_t* ss = st.samplers[stage].values;
        uint32_t* done = applied_.samplers[stage];
        if (std::memcmp(ss, done, sizeof(applied_.samplers[stage])) == 0 && applied_.samplerValid[stage] &&
            applied_.samplerMipmapped[stage] == mipmapped)
            continue;
        const GLuint sampler = samplers_[stage];
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                            MinFilterToGl(ss[SAMP_MINFILTER], mipmapped ? ss[SAMP_MIPFILTER] : TEXF_NONE));
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, ss[SAMP_MAGFILTER] >= TEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, AddressToGl(ss[SAMP_ADDRESSU]));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, AddressToGl(ss[SAMP_ADDRESSV]));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, AddressToGl(ss[SAMP_ADDRESSW]));
        float border[4];
        ArgbToFloats(ss[SAMP_BORDERCOLOR], border);
        glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
        glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, std::bit_cast<float>(ss[SAMP_MIPMAPLODBIAS]));
        std::memcpy(done, ss, sizeof(applied_.samplers[stage]));
        applied_.samplerValid[stage] = true;
        applied_.samplerMipmapped[stage] = mipmapped;
    }
}

void GlDevice::UpdateDeviceBlock() {
    const State& st = CurrentState();
    DeviceBlock& b = scratch_;
    const Matrix& world = st.transforms[TS_WORLD];
    const Matrix& view = st.transforms[TS_VIEW];
    const Matrix& projection = st.transforms[TS_PROJECTION];
    if (!matricesValid_ || std::memcmp(&world, &lastWorld_, sizeof(Matrix)) != 0 ||
        std::memcmp(&view, &lastView_, sizeof(Matrix)) != 0 ||
        std::memcmp(&projection, &lastProjection_, sizeof(Matrix)) != 0) {
        const Matrix worldView = world * view;
        MatrixToFloats(worldView * projection, b.worldViewProj);
        MatrixToFloats(worldView, b.worldView);
        Matrix inverse;
        if (!MatrixInverse(worldView, inverse)) inverse = MatrixIdentity();
        MatrixToFloats(MatrixTranspose(inverse), b.normalMatrix);
        MatrixToFloats(view, b.view);
        lastWorld_ = world;
        lastView_ = view;
        lastProjection_ = projection;
        matricesValid_ = true;
    }
    for (int i = 0; i < kTextureTransforms; ++i)
        MatrixToFloats(st.transforms[TS_TEXTURE0 + i], b.textureMatrix[i]);
    const Viewport& vp = st.viewport;
    b.viewport[0] = static_cast<float>(vp.x);
    b.viewport[1] = static_cast<float>(vp.y);
    b.viewport[2] = static_cast<float>(vp.width > 0 ? vp.width : 1);
    b.viewport[3] = static_cast<float>(vp.height > 0 ? vp.height : 1);
    const uint32_t* rs = st.render;
    b.fog[0] = rs[RS_FOGENABLE] != 0 ? 1.0f : 0.0f;
    b.fog[1] = std::bit_cast<float>(rs[RS_FOGSTART]);
    b.fog[2] = std::bit_cast<float>(rs[RS_FOGEND]);
    b.fog[3] = rs[RS_RANGEFOGENABLE] != 0 ? 1.0f : 0.0f;
    ArgbToFloats(rs[RS_FOGCOLOR], b.fogColour);
    b.alphaTest[0] = rs[RS_ALPHATESTENABLE] != 0 ? 1.0f : 0.0f;
    b.alphaTest[1] = static_cast<float>(rs[RS_ALPHAREF] & 0xffu);
    b.alphaTest[2] = static_cast<float>(rs[RS_ALPHAFUNC]);
    b.alphaTest[3] = 0.0f;
    ArgbToFloats(rs[RS_TEXTUREFACTOR], b.textureFactor);
    ArgbToFloats(rs[RS_AMBIENT], b.ambient);
    const Material& m = st.material;
    ColourToFloats(m.diffuse, b.materialDiffuse);
    ColourToFloats(m.ambient, b.materialAmbient);
    ColourToFloats(m.specular, b.materialSpecular);
    ColourToFloats(m.emissive, b.materialEmissive);
    b.materialPower[0] = m.power;
    // Lights go to camera space once per change of the view or of a light.
    int count = 0;
    for (int i = 0; i < kMaxLights; ++i) {
        if (!st.lightEnabled[i]) continue;
        const Light& l = st.lights[i];
        BlockLight& out = b.lights[count++];
        ColourToFloats(l.diffuse, out.diffuse);
        ColourToFloats(l.specular, out.specular);
        ColourToFloats(l.ambient, out.ambient);
        const Vector3 position = TransformCoord(l.position, view);
        const Vector3 direction = Normalise(TransformNormal(l.direction, view));
        out.position[0] = position.x;
        out.position[1] = position.y;
        out.position[2] = position.z;
        out.position[3] = static_cast<float>(l.type);
        out.direction[0] = direction.x;
        out.direction[1] = direction.y;
        out.direction[2] = direction.z;
        out.direction[3] = l.range;
        out.attenuation[0] = l.attenuation0;
        out.attenuation[1] = l.attenuation1;
        out.attenuation[2] = l.attenuation2;
        out.attenuation[3] = l.falloff;
        out.spot[0] = std::cos(l.theta * 0.5f);
        out.spot[1] = std::cos(l.phi * 0.5f);
        out.spot[2] = out.spot[3] = 0.0f;
    }
    b.lightCount[0] = count;
    for (int stage = 0; stage < kMaxTextureStages; ++stage) {
        const uint32_t* ts = st.stages[stage].values;
        b.bumpMatrix[stage][0] = std::bit_cast<float>(ts[TSS_BUMPENVMAT00]);
        b.bumpMatrix[stage][1] = std::bit_cast<float>(ts[TSS_BUMPENVMAT01]);
        b.bumpMatrix[stage][2] = std::bit_cast<float>(ts[TSS_BUMPENVMAT10]);
        b.bumpMatrix[stage][3] = std::bit_cast<float>(ts[TSS_BUMPENVMAT11]);
    }
    UpdateConstantBlock();
    if (blockValid_ && std::memcmp(&b, &block_, sizeof(DeviceBlock)) == 0) return;
    block_ = b;
    blockValid_ = true;
    // Measured on llvmpipe: rewriting one buffer costs less than streaming blocks through a ring.
    glBindBuffer(GL_UNIFORM_BUFFER, blockBuffer_);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(DeviceBlock), &block_);
}

void GlDevice::UpdateConstantBlock() {
    const State& st = CurrentState();
    if (constantsValid_ && std::memcmp(constants_.vsConstF, st.vsConstF, sizeof(st.vsConstF)) == 0 &&
        std::memcmp(constants_.vsConstI, st.vsConstI, sizeof(st.vsConstI)) == 0 &&
        std::memcmp(constants_.psConstF, st.psConstF, sizeof(st.psConstF)) == 0)
        return;
    std::memcpy(constants_.vsConstF, st.vsConstF, sizeof(st.vsConstF));
    std::memcpy(constants_.vsConstI, st.vsConstI, sizeof(st.vsConstI));
    std::memcpy(constants_.psConstF, st.psConstF, sizeof(st.psConstF));
    constantsValid_ = true;
    glBindBuffer(GL_UNIFORM_BUFFER, constantBuffer_);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(ConstantBlock), &constants_);
}

GLuint GlDevice::FixedFunctionProgram() {
    const State& st = CurrentState();
    const uint32_t* stages[kMaxTextureStages];
    for (int i = 0; i < kMaxTextureStages; ++i)
        stages[i] = st.stages[i].values;
    // The kinds of the enabled lights, in the order UpdateDeviceBlock packs them.
    uint16_t lightTypes = 0;
    for (int i = 0, packed = 0; i < kMaxLights; ++i) {
        if (!st.lightEnabled[i]) continue;
        const uint32_t type = st.lights[i].type;
        // Anything else lights as a point light, as the uniform block's light code always did.
        const uint32_t kind = type == LIGHT_SPOT || type == LIGHT_DIRECTIONAL ? type : LIGHT_POINT;
        lightTypes |= static_cast<uint16_t>(kind << (2 * packed++));
    }
    uint8_t boundStages = 0;
    for (int i = 0; i < kMaxTextureStages; ++i)
        if (dynamic_cast<const GlTexture*>(st.textures[i]) != nullptr) boundStages |= static_cast<uint8_t>(1u << i);
    const FfKey key = BuildFfKey(st.render, stages, st.fvf, lightTypes, boundStages);
    if (lastFfProgram_ != 0 && key == lastKey_) return lastFfProgram_;
    auto found = ffPrograms_.find(key);
    if (found == ffPrograms_.end()) {
        std::string error;
        const GLuint program = BuildProgram(FfVertexSource(key), FfFragmentSource(key), "fixed function", error);
        if (program == 0) Report(error.c_str());
        found = ffPrograms_.emplace(key, program).first;
        currentProgram_ = program; // BuildProgram leaves it in use
    }
    lastKey_ = key;
    lastFfProgram_ = found->second;
    return lastFfProgram_;
}

void GlDevice::SetupVertexInput(GLuint buffer, uint32_t fvf, uint32_t stride, uint32_t offset) {
    if (applied_.inputValid && applied_.vertexBuffer == buffer && applied_.fvf == fvf && applied_.stride == stride &&
        applied_.offset == offset)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto s = static_cast<GLsizei>(stride);
    uintptr_t at = offset;
    // Points `location` at the next `bytes` of each vertex when the format holds it, else turns it off.
    auto attribute = [&](GLuint location, bool held, GLint components, GLenum type, GLboolean normalised,
                         uint32_t bytes) {
        if (!held) {
            glDisableVertexAttribArray(location);
            return;
        }
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, components, type, normalised, s, reinterpret_cast<const void*>(at));
        at += bytes;
    };
    const bool screen = (fvf & FVF_POSITION_MASK) == FVF_XYZRHW;
    attribute(ATTR_POSITION, true, screen ? 4 : 3, GL_FLOAT, GL_FALSE, screen ? 16 : 12);
    attribute(ATTR_NORMAL, (fvf & FVF_NORMAL) != 0, 3, GL_FLOAT, GL_FALSE, 12);
    // ARGB colours are the bytes B G R A in memory.
    attribute(ATTR_DIFFUSE, (fvf & FVF_DIFFUSE) != 0, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4);
    attribute(ATTR_SPECULAR, (fvf & FVF_SPECULAR) != 0, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4);
    const int sets = static_cast<int>((fvf & FVF_TEXCOUNT_MASK) >> FVF_TEXCOUNT_SHIFT);
    for (int i = 0; i < 4; ++i) {
        const int floats = i < sets ? FvfTexCoordFloats(fvf, i) : 0;
        attribute(ATTR_TEX0 + static_cast<GLuint>(i), i < sets, floats, GL_FLOAT, GL_FALSE,
                  4u * static_cast<uint32_t>(floats));
    }
    applied_.vertexBuffer = buffer;
    applied_.fvf = fvf;
    applied_.stride = stride;
    applied_.offset = offset;
    applied_.inputValid = true;
}

uint32_t GlDevice::Stream(GLuint buffer, GLenum target, uint32_t& cursor, uint32_t& capacity, const void* data,
                          uint32_t size, uint32_t align) {
    uint32_t at = (cursor + align - 1) / align * align;
    glBindBuffer(target, buffer);
    if (size > capacity) {
        capacity = size * 2;
        glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
        at = 0;
    } else if (at + size > capacity) {
        // Fresh storage: draws still reading the old contents keep them, and nothing waits.
        glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
        at = 0;
    }
    void* mapped =
        glMapBufferRange(target, at, size, GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (mapped != nullptr) {
        std::memcpy(mapped, data, size);
        glUnmapBuffer(target);
    }
    cursor = at + size;
    return at;
}

void GlDevice::SubmitDraw(const DrawCall& call) {
    const State& st = CurrentState();
    // The scissor test on round no pixel: nothing the draw makes can pass. Such draws, made only for
    // the states they leave (those of a kept image), would still have their vertices shaded and set
    // up by a software renderer; the states stay the device's, for the next draw to apply.
    if (st.render[RS_SCISSORTESTENABLE] != 0 && IsEmpty(st.scissor)) return;
    BindTargets();
    ApplyRasterState();
    GLuint program = 0;
    if (EffectCore* effect = ActiveEffect()) {
        program = static_cast<GlEffect*>(effect)->PrepareCurrent(samplers_, white_);
        currentProgram_ = program;
    } else {
        program = FixedFunctionProgram();
        if (program != currentProgram_) {
            glUseProgram(program);
            currentProgram_ = program;
        }
    }
    if (program == 0) return;
    ApplyTextures();
    UpdateDeviceBlock();

    const GLenum mode = PrimitiveToGl(call.type);
    const auto count = static_cast<GLsizei>(call.vertexCount);
    const uint32_t stride = call.stride;
    if (!call.indexed) {
        if (call.userVertices != nullptr) {
            const uint32_t at = Stream(streamVertices_, GL_ARRAY_BUFFER, streamVertexCursor_, streamVertexCapacity_,
                                       call.userVertices, call.vertexCount * stride, stride);
            SetupVertexInput(streamVertices_, st.fvf, stride, 0);
            glDrawArrays(mode, static_cast<GLint>(at / stride), count);
        } else {
            SetupVertexInput(static_cast<const GlVertexBuffer*>(st.stream)->Name(), st.fvf, stride, st.streamOffset);
            glDrawArrays(mode, static_cast<GLint>(call.startVertex), count);
        }
        return;
    }
    const uint32_t indexSize = call.indexFormat == INDEX32 ? 4 : 2;
    const GLenum indexType = call.indexFormat == INDEX32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    if (call.userVertices != nullptr) {
        // Indices outside the vertex range given would read past the copied vertices: refuse.
        const uint64_t last = uint64_t{call.minVertex} + call.numVertices;
        for (uint32_t i = 0; i < call.vertexCount; ++i) {
            const uint32_t index = indexSize == 4 ? static_cast<const uint32_t*>(call.userIndices)[i]
                                                  : static_cast<const uint16_t*>(call.userIndices)[i];
            if (index < call.minVertex || index >= last) return;
        }
        const auto* vertices = static_cast<const uint8_t*>(call.userVertices) + size_t{call.minVertex} * stride;
        const uint32_t at = Stream(streamVertices_, GL_ARRAY_BUFFER, streamVertexCursor_, streamVertexCapacity_,
                                   vertices, call.numVertices * stride, stride);
        SetupVertexInput(streamVertices_, st.fvf, stride, 0);
        const uint32_t indexAt = Stream(streamIndices_, GL_ELEMENT_ARRAY_BUFFER, streamIndexCursor_,
                                        streamIndexCapacity_, call.userIndices, call.vertexCount * indexSize, 4);
        glDrawElementsBaseVertex(mode, count, indexType, reinterpret_cast<const void*>(uintptr_t{indexAt}),
                                 static_cast<GLint>(at / stride) - static_cast<GLint>(call.minVertex));
        return;
    }
    SetupVertexInput(static_cast<const GlVertexBuffer*>(st.stream)->Name(), st.fvf, stride, st.streamOffset);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<const GlIndexBuffer*>(st.indices)->Name());
    glDrawElementsBaseVertex(mode, count, indexType,
                             reinterpret_cast<const void*>(uintptr_t{call.startIndex} * indexSize), call.baseVertex);
}

bool GlDevice::StretchRect(Surface* source, const Rect* sourceRect, Surface* target, const Rect* targetRect,
                           TextureFilter filter) {
    GlTargetSurface* from = AsTarget(source);
    GlTargetSurface* to = AsTarget(target);
    if (from == nullptr || to == nullptr || from->IsDepth() || to->IsDepth()) return false;
    // Both made first: making one binds it.
    const GLuint read = from->ReadFramebuffer();
    const GLuint draw = to->ReadFramebuffer();
    Blit(read, sourceRect != nullptr ? *sourceRect : WholeRect(*from), draw,
         targetRect != nullptr ? *targetRect : WholeRect(*to), GL_COLOR_BUFFER_BIT,
         filter == TEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
    return true;
}

bool GlDevice::CopyDepth(Surface* source, Surface* target, const Rect* rect) {
    GlTargetSurface* from = AsTarget(source);
    GlTargetSurface* to = AsTarget(target);
    if (from == nullptr || to == nullptr || from == to || !from->IsDepth() || from->GetFormat() != to->GetFormat() ||
        from->Width() != to->Width() || from->Height() != to->Height())
        return false;
    const Rect& r = rect != nullptr ? *rect : WholeRect(*from);
    const GLuint read = from->DepthFramebuffer();
    const GLuint draw = to->DepthFramebuffer();
    glDepthMask(GL_TRUE);
    // Depth copies are exact only unscaled and unfiltered.
    Blit(read, r, draw, r, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    if (applied_.valid) glDepthMask(applied_.render[RS_ZWRITEENABLE] != 0 ? GL_TRUE : GL_FALSE);
    return true;
}

Rect GlDevice::WholeRect(const GlTargetSurface& surface) {
    return {0, 0, static_cast<int32_t>(surface.Width()), static_cast<int32_t>(surface.Height())};
}

void GlDevice::Blit(GLuint read, const Rect& from, GLuint draw, const Rect& to, GLbitfield buffers, GLenum filter) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw);
    ApplyScissor(false, {});
    // Both sides hold their top row first, so the rectangles go across as they are.
    glBlitFramebuffer(from.left, from.top, from.right, from.bottom, to.left, to.top, to.right, to.bottom, buffers,
                      filter);
    targetsDirty_ = true;
}

bool GlDevice::ReadSurface(Surface* surface, std::vector<uint32_t>& argb) {
    GlTargetSurface* from = AsTarget(surface);
    if (from == nullptr || from->IsDepth()) return false;
    argb.assign(size_t{from->Width()} * from->Height(), 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from->ReadFramebuffer());
    glReadPixels(0, 0, static_cast<GLsizei>(from->Width()), static_cast<GLsizei>(from->Height()), GL_BGRA,
                 GL_UNSIGNED_BYTE, argb.data());
    if (from->GetFormat() == FMT_L8) {
        // The one channel arrives as red: grey, as sampling reads it.
        for (uint32_t& pixel : argb) {
            const uint32_t grey = (pixel >> 16) & 0xffu;
            pixel = 0xff000000u | grey << 16 | grey << 8 | grey;
        }
    } else if (from->GetFormat() != FMT_A8R8G8B8) {
        for (uint32_t& pixel : argb)
            pixel |= 0xff000000u;
    }
    targetsDirty_ = true;
    return true;
}

void GlDevice::Clear(uint32_t clearFlags, uint32_t argb, float z, uint32_t stencil) {
    (void)stencil; // no stencil is used
    BindTargets();
    const State& st = CurrentState();
    const Viewport& vp = st.viewport;
    GLbitfield bits = 0;
    if (clearFlags & CLEAR_TARGET) {
        ApplyColourMask(COLORWRITE_ALL);
        float c[4];
        ArgbToFloats(argb, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if ((clearFlags & CLEAR_ZBUFFER) && st.depthSurface != nullptr) {
        glDepthMask(GL_TRUE);
        glClearDepth(z);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (bits == 0) return;
    // Only the viewport's rectangle is cleared, and of it only what the scissor test lets through.
    Rect rect{static_cast<int32_t>(vp.x), static_cast<int32_t>(vp.y), static_cast<int32_t>(vp.x + vp.width),
              static_cast<int32_t>(vp.y + vp.height)};
    if (st.render[RS_SCISSORTESTENABLE] != 0) {
        rect.left = std::max(rect.left, st.scissor.left);
        rect.top = std::max(rect.top, st.scissor.top);
        rect.right = std::min(rect.right, st.scissor.right);
        rect.bottom = std::min(rect.bottom, st.scissor.bottom);
    }
    ApplyScissor(true, rect);
    glClear(bits);
    // Put the masks back as the last draw left them (before the first draw the next one sets all).
    if ((bits & GL_DEPTH_BUFFER_BIT) && applied_.valid)
        glDepthMask(applied_.render[RS_ZWRITEENABLE] != 0 ? GL_TRUE : GL_FALSE);
    if ((bits & GL_COLOR_BUFFER_BIT) && applied_.valid) ApplyColourMask(applied_.render[RS_COLORWRITEENABLE]);
}

Result GlDevice::Present() {
    if (LossPending()) return Result::DeviceLost;
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backBuffer_->ReadFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const auto w = static_cast<GLint>(backBuffer_->Width()), h = static_cast<GLint>(backBuffer_->Height());
    ApplyScissor(false, {});
    const platform::WindowRect picture = platform::FitPicture(width, height, w, h);
    if (picture.width != width || picture.height != height) {
        ApplyColourMask(COLORWRITE_ALL);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT); // the bars
        if (applied_.valid) ApplyColourMask(applied_.render[RS_COLORWRITEENABLE]);
    }
    // The back buffer holds its top row first; the window wants it last.
    const GLint left = picture.x, bottom = height - picture.y - picture.height;
    glBlitFramebuffer(0, 0, w, h, left, bottom + picture.height, left + picture.width, bottom, GL_COLOR_BUFFER_BIT,
                      picture.width == w && picture.height == h ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(window_);
    targetsDirty_ = true;
    CountPresent();
    return Result::Ok;
}

void GlDevice::Finish() {
    glFinish();
}

Result GlDevice::Reset(const DeviceParams& params) {
    if (params.backBufferWidth == 0 || params.backBufferHeight == 0) return Result::Failed;
    params_.backBufferWidth = params.backBufferWidth;
    params_.backBufferHeight = params.backBufferHeight;
    params_.backBufferFormat = params.backBufferFormat;
    params_.depthFormat = params.depthFormat;
    params_.windowed = params.windowed;
    if (hiddenWindow_)
        SDL_SetWindowSize(window_, static_cast<int>(params.backBufferWidth), static_cast<int>(params.backBufferHeight));
    if (!MakeDefaultTargets()) return Result::Failed;
    ResetStates();
    targetsDirty_ = true;
    ClearSimulatedLoss();
    return Result::Ok;
}

} // namespace gfx::gl

namespace gfx {

std::unique_ptr<Device> CreateGlDevice(const DeviceParams& params, std::string* error) {
    std::string reason;
    std::unique_ptr<gl::GlDevice> device = gl::GlDevice::Create(params, reason);
    if (device == nullptr && error != nullptr) *error = reason;
    return device;
}

} // namespace gfx
