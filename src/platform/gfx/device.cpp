/*
 * Keeps the complete drawing state in one State struct and turns draw requests into checked
 * DrawCall records for a backend. Setters only write into that struct, and an out-of-range stage,
 * light or state id is ignored on writing and reads back as zero, null or a default. Nothing is
 * validated as a combination until a draw: each Draw method fills a DrawCall, Submit has CheckDraw
 * test it against the bound buffers and complete it, and only then are the counters raised and
 * SubmitDraw called. Bindings are plain pointers that the device does not own, so a dying resource
 * must pass through ForgetResource before its memory goes.
 */
#include "platform/gfx/device.h"

#include "platform/gfx/effect_core.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

namespace gfx {

namespace {

// Samplers and texture bindings use this same check, since their arrays have one entry per texture
// stage.
bool ValidStage(int stage) {
    return stage >= 0 && stage < kMaxTextureStages;
}
bool ValidLight(int index) {
    return index >= 0 && index < kMaxLights;
}

// An argument is a register number in the TA_SELECTMASK bits plus optional modifier bits. It is
// accepted when no other bit is set and the register is not above TA_TEMP, so TA_TEXTURE |
// TA_COMPLEMENT passes while a stray bit or a higher register fails.
bool IsDrawnArgument(uint32_t argument) {
    constexpr uint32_t kModifiers = TA_COMPLEMENT | TA_ALPHAREPLICATE;
    return (argument & ~(TA_SELECTMASK | kModifiers)) == 0 && (argument & TA_SELECTMASK) <= TA_TEMP;
}

// What a stage value names that the device cannot draw, or null when it can draw it.
const char* RefusedStageValue(TextureStageState state, uint32_t value) {
    switch (state) {
    case TSS_COLOROP:
    case TSS_ALPHAOP:
        return IsDrawnTextureOp(value) ? nullptr : "operation";
    case TSS_COLORARG0:
    case TSS_COLORARG1:
    case TSS_COLORARG2:
    case TSS_ALPHAARG0:
    case TSS_ALPHAARG1:
    case TSS_ALPHAARG2:
        return IsDrawnArgument(value) ? nullptr : "argument";
    case TSS_RESULTARG:
        // The result register is compared whole, so a modifier bit that would be fine on an
        // argument is refused here.
        return value == TA_CURRENT || value == TA_TEMP ? nullptr : "result register";
    // The remaining stage states, such as the coordinate index and the transform flags, are stored
    // without any check.
    default:
        return nullptr;
    }
}

// Distinct refusals remembered; beyond them a refusal is dropped silently rather than flooding the log.
constexpr size_t kRefusalsRemembered = 64;

// The matrix lives for the whole program, which lets GetTransform return a reference to it for an
// unknown state.
const Matrix& IdentityMatrix() {
    static const Matrix identity = MatrixIdentity();
    return identity;
}

} // namespace

// No render target is bound yet, so ResetStates takes the viewport from params_, which must
// therefore be initialised first. It also avoids GetBackBuffer, a pure virtual that cannot be
// called while the base class is being constructed.
Device::Device(const DeviceParams& params) : params_(params) {
    ResetStates();
}

DeviceCaps Device::GetCaps() const {
    DeviceCaps caps;
    // Major version 2 in the high byte and minor 0 in the low one: 2 << 8 | 0 = 0x200.
    caps.vertexShaderVersion = 0x200;
    caps.pixelShaderVersion = 0x200;
    caps.maxTextureBlendStages = kMaxTextureStages;
    caps.maxSimultaneousTextures = kMaxTextureStages;
    caps.bumpEnvMap = true;
    caps.maxTextureSide = kMaxTextureSide;
    return caps;
}

// Everything is cleared by assigning a fresh State, including textures, streams, lights and shader
// constants; the values that must not be zero are then written over it. The two target pointers
// are carried across, so the backend's framebuffer still matches and OnTargetsChanged is not
// needed. Counters and the list of reported refusals are outside State and survive.
void Device::ResetStates() {
    Surface* target = state_.renderTarget;
    Surface* depth = state_.depthSurface;
    state_ = State{};
    state_.renderTarget = target;
    state_.depthSurface = depth;

    // The initial values of a freshly created Direct3D 9 device, which the game's defaults build on.
    uint32_t* rs = state_.render;
    rs[RS_ZENABLE] = 1;
    rs[RS_ZWRITEENABLE] = 1;
    rs[RS_ZFUNC] = CMP_LESSEQUAL;
    rs[RS_ALPHABLENDENABLE] = 0;
    rs[RS_SRCBLEND] = BLEND_ONE;
    rs[RS_DESTBLEND] = BLEND_ZERO;
    rs[RS_CULLMODE] = CULL_CCW;
    rs[RS_ALPHATESTENABLE] = 0;
    rs[RS_ALPHAREF] = 0;
    rs[RS_ALPHAFUNC] = CMP_ALWAYS;
    rs[RS_FOGENABLE] = 0;
    rs[RS_FOGCOLOR] = 0;
    // Float states share the uint32_t array as raw bit patterns: 1.0f is stored as 0x3f800000, not
    // as 1. Read them back with GetRenderStateFloat.
    rs[RS_FOGSTART] = std::bit_cast<uint32_t>(0.0f);
    rs[RS_FOGEND] = std::bit_cast<uint32_t>(1.0f);
    rs[RS_FOGVERTEXMODE] = FOG_NONE;
    rs[RS_RANGEFOGENABLE] = 0;
    rs[RS_LIGHTING] = 1;
    rs[RS_AMBIENT] = 0;
    rs[RS_SPECULARENABLE] = 0;
    rs[RS_COLORVERTEX] = 1;
    rs[RS_DIFFUSEMATERIALSOURCE] = MCS_COLOR1;
    rs[RS_SPECULARMATERIALSOURCE] = MCS_COLOR2;
    rs[RS_AMBIENTMATERIALSOURCE] = MCS_MATERIAL;
    rs[RS_EMISSIVEMATERIALSOURCE] = MCS_MATERIAL;
    rs[RS_NORMALIZENORMALS] = 0;
    rs[RS_LOCALVIEWER] = 1;
    rs[RS_TEXTUREFACTOR] = 0xffffffffu;
    rs[RS_FILLMODE] = FILL_SOLID;
    rs[RS_SHADEMODE] = SHADE_GOURAUD;
    rs[RS_DITHERENABLE] = 0;
    rs[RS_LASTPIXEL] = 1;
    rs[RS_COLORWRITEENABLE] = COLORWRITE_ALL;
    rs[RS_SCISSORTESTENABLE] = 0;

    for (int stage = 0; stage < kMaxTextureStages; ++stage) {
        uint32_t* ts = state_.stages[stage].values;
        // Only stage 0 starts active, multiplying the texture with the incoming colour; a disabled
        // stage 1 ends the cascade there. To use a second texture, a caller has to set the
        // operation of stage 1 as well as bind the texture.
        ts[TSS_COLOROP] = stage == 0 ? TOP_MODULATE : TOP_DISABLE;
        ts[TSS_COLORARG1] = TA_TEXTURE;
        ts[TSS_COLORARG2] = TA_CURRENT;
        ts[TSS_COLORARG0] = TA_CURRENT;
        ts[TSS_ALPHAOP] = stage == 0 ? TOP_SELECTARG1 : TOP_DISABLE;
        ts[TSS_ALPHAARG1] = TA_TEXTURE;
        ts[TSS_ALPHAARG2] = TA_CURRENT;
        ts[TSS_ALPHAARG0] = TA_CURRENT;
        ts[TSS_RESULTARG] = TA_CURRENT;
        // Each stage starts on the texture coordinate set of its own number, so stage 3 reads set
        // 3.
        ts[TSS_TEXCOORDINDEX] = static_cast<uint32_t>(stage);
        ts[TSS_TEXTURETRANSFORMFLAGS] = TTF_DISABLE;
        uint32_t* ss = state_.samplers[stage].values;
        ss[SAMP_ADDRESSU] = ss[SAMP_ADDRESSV] = ss[SAMP_ADDRESSW] = TADDRESS_WRAP;
        ss[SAMP_BORDERCOLOR] = 0;
        ss[SAMP_MAGFILTER] = ss[SAMP_MINFILTER] = TEXF_POINT;
        ss[SAMP_MIPFILTER] = TEXF_NONE;
        ss[SAMP_MIPMAPLODBIAS] = std::bit_cast<uint32_t>(0.0f);
    }
    for (Matrix& m : state_.transforms)
        m = IdentityMatrix();
    if (state_.renderTarget != nullptr) {
        state_.viewport = {0, 0, state_.renderTarget->Width(), state_.renderTarget->Height(), 0.0f, 1.0f};
    } else {
        state_.viewport = {0, 0, params_.backBufferWidth, params_.backBufferHeight, 0.0f, 1.0f};
    }
    // Derived from the viewport just chosen, so it has to come after both branches above.
    state_.scissor = {0, 0, static_cast<int32_t>(state_.viewport.width), static_cast<int32_t>(state_.viewport.height)};
}

void Device::SetRenderState(RenderState state, uint32_t value) {
    // Counted before the range check, so ignored and redundant calls show up in the total too.
    ++counters_.renderStateSets;
    if (state < RS_COUNT) state_.render[state] = value;
}

void Device::SetRenderStateFloat(RenderState state, float value) {
    SetRenderState(state, std::bit_cast<uint32_t>(value));
}

uint32_t Device::GetRenderState(RenderState state) const {
    return state < RS_COUNT ? state_.render[state] : 0;
}

float Device::GetRenderStateFloat(RenderState state) const {
    return std::bit_cast<float>(GetRenderState(state));
}

void Device::SetTextureStageState(int stage, TextureStageState state, uint32_t value) {
    if (!ValidStage(stage) || state >= TSS_COUNT) return;
    // Drawing something else in place of an operation the cascade cannot do would hide the
    // mistake; keeping the old value and saying so makes it visible.
    if (const char* what = RefusedStageValue(state, value)) {
        // The state goes in the upper 32 bits and the value in the lower, so state 4 with value 7
        // becomes 0x400000007 and no two pairs collide. The stage number is left out: the same
        // refusal on several stages is reported once.
        const uint64_t key = uint64_t{state} << 32 | value;
        if (refusedStageValues_.size() < kRefusalsRemembered &&
            std::find(refusedStageValues_.begin(), refusedStageValues_.end(), key) == refusedStageValues_.end()) {
            refusedStageValues_.push_back(key);
            char text[160];
            std::snprintf(text, sizeof text, "Render device: texture stage %s %u (state %u) is not supported; refused",
                          what, value, static_cast<unsigned>(state));
            Report(text);
        }
        return;
    }
    state_.stages[stage].values[state] = value;
}

void Device::Report(const char* text) const {
    if (messageSink_ != nullptr)
        messageSink_(text);
    else
        std::fprintf(stderr, "%s\n", text);
}

// Passes through the same refusal check as the integer setter, on the bit pattern of the float.
void Device::SetTextureStageStateFloat(int stage, TextureStageState state, float value) {
    SetTextureStageState(stage, state, std::bit_cast<uint32_t>(value));
}

uint32_t Device::GetTextureStageState(int stage, TextureStageState state) const {
    return ValidStage(stage) && state < TSS_COUNT ? state_.stages[stage].values[state] : 0;
}

void Device::SetSamplerState(int sampler, SamplerState state, uint32_t value) {
    if (ValidStage(sampler) && state < SAMP_COUNT) state_.samplers[sampler].values[state] = value;
}

void Device::SetSamplerStateFloat(int sampler, SamplerState state, float value) {
    SetSamplerState(sampler, state, std::bit_cast<uint32_t>(value));
}

uint32_t Device::GetSamplerState(int sampler, SamplerState state) const {
    return ValidStage(sampler) && state < SAMP_COUNT ? state_.samplers[sampler].values[state] : 0;
}

void Device::SetTransform(TransformState state, const Matrix& matrix) {
    if (state < TS_COUNT) state_.transforms[state] = matrix;
}

const Matrix& Device::GetTransform(TransformState state) const {
    return state < TS_COUNT ? state_.transforms[state] : IdentityMatrix();
}

void Device::SetLight(int index, const Light& light) {
    if (ValidLight(index)) state_.lights[index] = light;
}

// An invalid index yields a shared default light rather than a dangling reference, so callers need
// not test the result.
const Light& Device::GetLight(int index) const {
    static const Light none{};
    return ValidLight(index) ? state_.lights[index] : none;
}

// The flag is kept apart from the light's description: SetLight does not switch a light on, and
// switching one off keeps its settings for later.
void Device::LightEnable(int index, bool enable) {
    if (ValidLight(index)) state_.lightEnabled[index] = enable;
}

bool Device::IsLightEnabled(int index) const {
    return ValidLight(index) && state_.lightEnabled[index];
}

void Device::SetMaterial(const Material& material) {
    state_.material = material;
}

const Material& Device::GetMaterial() const {
    return state_.material;
}

void Device::SetViewport(const Viewport& viewport) {
    state_.viewport = viewport;
}

const Viewport& Device::GetViewport() const {
    return state_.viewport;
}

void Device::SetScissorRect(const Rect& rect) {
    state_.scissor = rect;
}

const Rect& Device::GetScissorRect() const {
    return state_.scissor;
}

// Stores the pointer without taking ownership; ForgetResource clears it if the texture dies while
// bound.
void Device::SetTexture(int stage, Texture* texture) {
    ++counters_.textureSets;
    if (ValidStage(stage)) state_.textures[stage] = texture;
}

Texture* Device::GetTexture(int stage) const {
    return ValidStage(stage) ? state_.textures[stage] : nullptr;
}

void Device::SetFVF(uint32_t fvf) {
    state_.fvf = fvf;
}

uint32_t Device::GetFVF() const {
    return state_.fvf;
}

// Nothing is checked here. The stride is compared with the vertex format, and the offset with the
// buffer size, at the draw, so SetFVF and SetStreamSource may come in either order.
void Device::SetStreamSource(VertexBuffer* buffer, uint32_t offsetBytes, uint32_t stride) {
    state_.stream = buffer;
    state_.streamOffset = offsetBytes;
    state_.streamStride = stride;
}

void Device::SetIndices(IndexBuffer* buffer) {
    state_.indices = buffer;
}

namespace {

// Taking the register array by reference fixes its size in the type and lets the float and int
// banks share one routine. A range that runs past the end is cut, not refused: start 30 with count
// 4 leaves room for 2, so registers 30 and 31 are written and the rest is dropped.
template <typename T>
void CopyRegisters(T (&registers)[Device::kConstantRegisters][4], uint32_t start, const T* values, uint32_t count) {
    // The start test must come before the subtraction below, which would wrap to a huge unsigned
    // room for a start beyond the last register.
    if (values == nullptr || start >= Device::kConstantRegisters) return;
    const uint32_t room = Device::kConstantRegisters - start;
    const uint32_t copied = count < room ? count : room;
    std::memcpy(registers[start], values, sizeof(T) * 4 * copied);
}

} // namespace

void Device::SetVertexShaderConstantF(uint32_t start, const float* values, uint32_t count) {
    CopyRegisters(state_.vsConstF, start, values, count);
}

void Device::SetVertexShaderConstantI(uint32_t start, const int* values, uint32_t count) {
    CopyRegisters(state_.vsConstI, start, values, count);
}

void Device::SetPixelShaderConstantF(uint32_t start, const float* values, uint32_t count) {
    CopyRegisters(state_.psConstF, start, values, count);
}

bool Device::SetRenderTarget(uint32_t index, Surface* target) {
    // The null test stands before CanRenderTo because the default version of that reads the
    // surface's format.
    if (index >= kMaxRenderTargets || target == nullptr || !CanRenderTo(target)) return false;
    state_.renderTarget = target;
    // A custom viewport or scissor rectangle must be set after the target, since this overwrites
    // both.
    state_.viewport = {0, 0, target->Width(), target->Height(), 0.0f, 1.0f};
    state_.scissor = {0, 0, static_cast<int32_t>(target->Width()), static_cast<int32_t>(target->Height())};
    OnTargetsChanged();
    return true;
}

Surface* Device::GetRenderTarget(uint32_t index) const {
    return index == 0 ? state_.renderTarget : nullptr;
}

void Device::SetDepthStencilSurface(Surface* surface) {
    // Null skips the format test and goes on to unbind the depth surface.
    if (surface != nullptr && !IsDepthFormat(surface->GetFormat())) return;
    state_.depthSurface = surface;
    OnTargetsChanged();
}

Surface* Device::GetDepthStencilSurface() const {
    return state_.depthSurface;
}

// A frame needs no bracket in GL; the calls stay so drawing code reads as it was written.
void Device::BeginScene() {}

void Device::EndScene() {}

// The address is only compared, never read through, so this can be called from a destructor. One
// resource may be bound in several places, so every binding is checked instead of stopping at the
// first match.
void Device::ForgetResource(const void* resource) {
    if (resource == nullptr) return;
    for (Texture*& texture : state_.textures)
        if (texture == resource) texture = nullptr;
    if (state_.stream == resource) state_.stream = nullptr;
    if (state_.indices == resource) state_.indices = nullptr;
    // Remembers that a target changed so the backend is told once, after both bindings are settled
    // and the effects have let go.
    bool targets = false;
    if (state_.renderTarget == resource) {
        state_.renderTarget = GetBackBuffer();
        if (state_.renderTarget != nullptr)
            state_.viewport = {0, 0, state_.renderTarget->Width(), state_.renderTarget->Height(), 0.0f, 1.0f};
        targets = true;
    }
    if (state_.depthSurface == resource) {
        state_.depthSurface = nullptr;
        targets = true;
    }
    for (EffectCore* effect : effects_)
        effect->ForgetTexture(resource);
    if (targets) OnTargetsChanged();
    OnResourceForgotten();
}

// Although const, this advances the mutable loss state: the first call after a simulated loss
// moves Lost to NotReset, so a second caller sees a different answer. LossPending can be asked
// without that effect and is true in both states.
Result Device::TestCooperativeLevel() const {
    switch (lossState_) {
    case LossState::None:
        return Result::Ok;
    case LossState::Lost:
        lossState_ = LossState::NotReset;
        return Result::DeviceLost;
    case LossState::NotReset:
        return Result::DeviceNotReset;
    }
    return Result::Ok;
}

// Decides whether a draw may go ahead and fills in what the Draw methods leave open: the vertex
// count, and for buffer draws the stride and index format. The backend relies on those fields, so
// a draw must not reach SubmitDraw without passing here.
bool Device::CheckDraw(DrawCall& call) const {
    const uint32_t fvf = state_.fvf;
    const uint32_t vertexSize = FvfVertexSize(fvf);
    if (vertexSize == 0 || call.primitiveCount == 0) return false;
    call.vertexCount = PrimitiveVertexCount(call.type, call.primitiveCount);
    // Besides dropping empty draws, this keeps the vertexCount - 1 below from wrapping.
    if (call.vertexCount == 0) return false;
    const bool user = call.userVertices != nullptr;
    if (user) {
        if (call.stride < vertexSize) return false;
    } else {
        if (state_.stream == nullptr) return false;
        call.stride = state_.streamStride;
        if (call.stride < vertexSize) return false;
    }
    // A caller's pointer carries no size, so the limit is put out of reach; the caller must supply
    // an array long enough for the draw.
    const uint64_t vertexBytes = user ? UINT64_MAX : state_.stream->Size();
    if (!call.indexed) {
        // The last vertex needs only its own bytes, not a full stride. With offset 0, stride 24, a
        // 20-byte vertex, startVertex 10 and 6 vertices, the end is (10 + 6 - 1) * 24 + 20 = 380.
        // The sum is widened to 64 bits so that startVertex + vertexCount cannot wrap.
        const uint64_t end =
            state_.streamOffset + (uint64_t{call.startVertex} + call.vertexCount - 1) * call.stride + vertexSize;
        return user || end <= vertexBytes;
    }
    if (call.numVertices == 0) return false;
    const uint32_t indexSize = call.indexFormat == INDEX32 ? 4 : 2;
    if (!user) {
        if (state_.indices == nullptr) return false;
        // The bound buffer's own format replaces the default in the call, and the size test that
        // follows depends on it: 12 indices from startIndex 6 end at byte 36 with 16-bit indices
        // and at byte 72 with 32-bit ones.
        call.indexFormat = state_.indices->GetFormat();
        const uint64_t indexEnd =
            (uint64_t{call.startIndex} + call.vertexCount) * (call.indexFormat == INDEX32 ? 4 : 2);
        if (indexEnd > state_.indices->Size()) return false;
        // A negative base is allowed as long as the lowest vertex reached is not: base -4 with
        // minVertex 4 starts at vertex 0, while minVertex 3 gives -1 and is dropped. The reach
        // comes from the caller's minVertex and numVertices; the indices themselves are not read.
        const int64_t first = int64_t{call.baseVertex} + call.minVertex;
        if (first < 0) return false;
        const uint64_t end =
            state_.streamOffset + (static_cast<uint64_t>(first) + call.numVertices - 1) * call.stride + vertexSize;
        if (end > vertexBytes) return false;
    } else if (call.userIndices == nullptr || indexSize == 0) {
        return false;
    }
    return true;
}

// Counting follows the check, so a dropped draw leaves the counters untouched.
void Device::Submit(DrawCall& call) {
    if (!CheckDraw(call)) return;
    ++counters_.drawCalls;
    counters_.primitives += call.primitiveCount;
    SubmitDraw(call);
}

// Leaving userVertices null is what marks this as a draw from the bound stream.
void Device::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    DrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.startVertex = startVertex;
    Submit(call);
}

void Device::DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertexIndex, uint32_t minVertexIndex,
                                  uint32_t numVertices, uint32_t startIndex, uint32_t primitiveCount) {
    DrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.baseVertex = baseVertexIndex;
    call.minVertex = minVertexIndex;
    call.numVertices = numVertices;
    call.startIndex = startIndex;
    call.indexed = true;
    Submit(call);
}

void Device::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
    // CheckDraw recognises a user-pointer draw by a non-null pointer, so a null one let through
    // would be drawn from whatever stream is bound.
    if (vertices == nullptr) return;
    DrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.userVertices = vertices;
    call.stride = stride;
    Submit(call);
}

void Device::DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minVertexIndex, uint32_t numVertices,
                                    uint32_t primitiveCount, const void* indices, IndexFormat indexFormat,
                                    const void* vertices, uint32_t stride) {
    if (vertices == nullptr || indices == nullptr) return;
    DrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.userVertices = vertices;
    call.userIndices = indices;
    // Used as given, unlike in a buffer draw, because a raw index pointer cannot tell its own
    // format.
    call.indexFormat = indexFormat;
    call.stride = stride;
    call.minVertex = minVertexIndex;
    call.numVertices = numVertices;
    call.indexed = true;
    Submit(call);
}

} // namespace gfx
