// The value types and enumerations of the render device: render states, texture-stage and sampler
// states, vertex formats, primitive types, pixel formats, lights, materials and viewports. The
// numeric values of the enumerations follow the Direct3D 9 ones the game's data and code were
// written against (a stored cull mode or vertex format keeps its meaning), but the names are ours
// and nothing here depends on a graphics library.
#pragma once

#include "math/vector.h"

#include <cstddef>
#include <cstdint>

namespace gfx {

constexpr int kMaxTextureStages = 8; // stages with state; the fixed-function cascade evaluates them in order
constexpr int kMaxLights = 8;
constexpr int kMaxRenderTargets = 1;

// ---- Render states ---------------------------------------------------------------------------
// Every state holds a 32-bit value; FOGSTART, FOGEND hold float bits (use SetRenderStateFloat).
enum RenderState : uint32_t {
    RS_ZENABLE,                // 0/1
    RS_ZWRITEENABLE,           // 0/1
    RS_ZFUNC,                  // CompareFunc
    RS_ALPHABLENDENABLE,       // 0/1
    RS_SRCBLEND,               // Blend
    RS_DESTBLEND,              // Blend
    RS_CULLMODE,               // Cull (winding as seen on the screen, clockwise = front by default)
    RS_ALPHATESTENABLE,        // 0/1
    RS_ALPHAREF,               // 0..255
    RS_ALPHAFUNC,              // CompareFunc
    RS_FOGENABLE,              // 0/1
    RS_FOGCOLOR,               // ARGB
    RS_FOGSTART,               // float, eye distance where fog begins (range-based linear vertex fog)
    RS_FOGEND,                 // float, eye distance of full fog
    RS_FOGVERTEXMODE,          // FOG_NONE or FOG_LINEAR
    RS_RANGEFOGENABLE,         // 0/1: 1 = Euclidean eye distance, 0 = view-space z
    RS_LIGHTING,               // 0/1
    RS_AMBIENT,                // ARGB global ambient
    RS_SPECULARENABLE,         // 0/1
    RS_COLORVERTEX,            // 0/1: material sources may read vertex colours
    RS_DIFFUSEMATERIALSOURCE,  // MaterialSource
    RS_SPECULARMATERIALSOURCE, // MaterialSource
    RS_AMBIENTMATERIALSOURCE,  // MaterialSource
    RS_EMISSIVEMATERIALSOURCE, // MaterialSource
    RS_NORMALIZENORMALS,       // 0/1
    RS_LOCALVIEWER,            // 0/1
    RS_TEXTUREFACTOR,          // ARGB read by TA_TFACTOR
    RS_FILLMODE,               // Fill
    RS_SHADEMODE,              // Shade
    RS_DITHERENABLE,           // accepted, no effect
    RS_LASTPIXEL,              // accepted, no effect
    RS_COLORWRITEENABLE,       // ColourWrite bits: the channels a draw writes (Clear writes all)
    RS_SCISSORTESTENABLE,      // 0/1: draws and clears touch only the scissor rectangle
    RS_COUNT
};

enum CompareFunc : uint32_t {
    CMP_NEVER = 1,
    CMP_LESS = 2,
    CMP_EQUAL = 3,
    CMP_LESSEQUAL = 4,
    CMP_GREATER = 5,
    CMP_NOTEQUAL = 6,
    CMP_GREATEREQUAL = 7,
    CMP_ALWAYS = 8
};

enum Blend : uint32_t {
    BLEND_ZERO = 1,
    BLEND_ONE = 2,
    BLEND_SRCCOLOR = 3,
    BLEND_INVSRCCOLOR = 4,
    BLEND_SRCALPHA = 5,
    BLEND_INVSRCALPHA = 6,
    BLEND_DESTALPHA = 7,
    BLEND_INVDESTALPHA = 8,
    BLEND_DESTCOLOR = 9,
    BLEND_INVDESTCOLOR = 10
};

// CULL_CW drops triangles whose vertices run clockwise on the screen (the default state keeps
// counter-clockwise ones, the winding of the game's quads and fans).
enum Cull : uint32_t { CULL_NONE = 1, CULL_CW = 2, CULL_CCW = 3 };
enum Fill : uint32_t { FILL_POINT = 1, FILL_WIREFRAME = 2, FILL_SOLID = 3 };
enum ColourWrite : uint32_t {
    COLORWRITE_RED = 1,
    COLORWRITE_GREEN = 2,
    COLORWRITE_BLUE = 4,
    COLORWRITE_ALPHA = 8,
    COLORWRITE_ALL = 15
};
enum Shade : uint32_t { SHADE_FLAT = 1, SHADE_GOURAUD = 2 };
enum FogMode : uint32_t { FOG_NONE = 0, FOG_LINEAR = 3 };
enum MaterialSource : uint32_t { MCS_MATERIAL = 0, MCS_COLOR1 = 1, MCS_COLOR2 = 2 };

// ---- Texture-stage states --------------------------------------------------------------------
enum TextureStageState : uint32_t {
    TSS_COLOROP,
    TSS_COLORARG1,
    TSS_COLORARG2,
    TSS_COLORARG0,
    TSS_ALPHAOP,
    TSS_ALPHAARG1,
    TSS_ALPHAARG2,
    TSS_ALPHAARG0,
    TSS_RESULTARG,             // TA_CURRENT or TA_TEMP
    TSS_TEXCOORDINDEX,         // set index | TCI_ generation mode
    TSS_TEXTURETRANSFORMFLAGS, // TTF_
    TSS_BUMPENVMAT00,          // float bits (use SetTextureStageStateFloat)
    TSS_BUMPENVMAT01,
    TSS_BUMPENVMAT10,
    TSS_BUMPENVMAT11,
    TSS_COUNT
};

// Texture sides above this are refused by every device (8192 x 8192 ARGB is 256 MB).
constexpr uint32_t kMaxTextureSide = 8192;

// The stage operations the device draws; the device refuses any other value.
enum TextureOp : uint32_t {
    TOP_DISABLE = 1,
    TOP_SELECTARG1 = 2,
    TOP_SELECTARG2 = 3,
    TOP_MODULATE = 4,
    TOP_MODULATE2X = 5,
    TOP_MODULATE4X = 6,
    TOP_ADD = 7,
    TOP_ADDSIGNED = 8,
    TOP_SUBTRACT = 10,
    TOP_BLENDDIFFUSEALPHA = 12,
    TOP_BLENDTEXTUREALPHA = 13,
    TOP_BLENDFACTORALPHA = 14,
    TOP_BLENDCURRENTALPHA = 16,
    TOP_BUMPENVMAP = 22,  // offsets the next stage's coordinates by the bump matrix x (du, dv)
    TOP_DOTPRODUCT3 = 24, // 4 x dot(arg1 - 0.5, arg2 - 0.5), replicated to all channels
};
bool IsDrawnTextureOp(uint32_t op);
// The fixed-function cascade runs through the stages up to the first whose colour operation is off
// (disabled, or never set).
constexpr bool EndsStageCascade(uint32_t colourOp) {
    return colourOp == TOP_DISABLE || colourOp == 0;
}

// Arguments: a source, optionally with modifiers or-ed in; the device refuses other sources.
enum TextureArg : uint32_t {
    TA_DIFFUSE = 0,
    TA_CURRENT = 1,
    TA_TEXTURE = 2,
    TA_TFACTOR = 3,
    TA_SPECULAR = 4,
    TA_TEMP = 5,
    TA_SELECTMASK = 0x0f,
    TA_COMPLEMENT = 0x10,     // 1 - x
    TA_ALPHAREPLICATE = 0x20, // x.aaaa
};

// Texture-coordinate index: the low bits pick the vertex's set, the high bits a generation mode.
enum TexCoordIndex : uint32_t {
    TCI_PASSTHRU = 0x00000,
    TCI_CAMERASPACENORMAL = 0x10000,
    TCI_CAMERASPACEPOSITION = 0x20000,
    TCI_CAMERASPACEREFLECTIONVECTOR = 0x30000,
    TCI_MODEMASK = 0xffff0000,
};

enum TextureTransformFlags : uint32_t {
    TTF_DISABLE = 0,
    TTF_COUNT1 = 1,
    TTF_COUNT2 = 2,
    TTF_COUNT3 = 3,
    TTF_COUNT4 = 4,
    TTF_PROJECTED = 0x100, // divide by the last counted component
};

// ---- Sampler states --------------------------------------------------------------------------
enum SamplerState : uint32_t {
    SAMP_ADDRESSU,
    SAMP_ADDRESSV,
    SAMP_ADDRESSW,
    SAMP_BORDERCOLOR,   // ARGB
    SAMP_MAGFILTER,     // TextureFilter
    SAMP_MINFILTER,     // TextureFilter
    SAMP_MIPFILTER,     // TextureFilter (TEXF_NONE = no mip levels used)
    SAMP_MIPMAPLODBIAS, // float bits (use SetSamplerStateFloat)
    SAMP_COUNT
};

enum TextureAddress : uint32_t { TADDRESS_WRAP = 1, TADDRESS_MIRROR = 2, TADDRESS_CLAMP = 3, TADDRESS_BORDER = 4 };
enum TextureFilter : uint32_t { TEXF_NONE = 0, TEXF_POINT = 1, TEXF_LINEAR = 2 };

// ---- Transforms ------------------------------------------------------------------------------
// Row-major matrices used with row vectors: position x WORLD x VIEW x PROJECTION.
enum TransformState : uint32_t {
    TS_WORLD,
    TS_VIEW,
    TS_PROJECTION,
    TS_TEXTURE0,
    TS_TEXTURE1,
    TS_TEXTURE2,
    TS_TEXTURE3,
    TS_COUNT
};
constexpr int kTextureTransforms = 4;

// ---- Vertex formats (flexible vertex format bits) --------------------------------------------
// Layout in memory, in this order: position (3 floats, or 4 with XYZRHW), normal (3 floats),
// diffuse (ARGB, bytes B G R A), specular (ARGB), then the texture-coordinate sets (2 floats
// each unless FVF_TEXCOORDSIZE3/1/4 says otherwise).
enum VertexFormatBits : uint32_t {
    FVF_XYZ = 0x002,
    FVF_XYZRHW = 0x004, // already transformed: x, y in render-target pixels, z depth 0..1, 1/w
    FVF_POSITION_MASK = 0x00e,
    FVF_NORMAL = 0x010,
    FVF_DIFFUSE = 0x040,
    FVF_SPECULAR = 0x080,
    FVF_TEXCOUNT_MASK = 0xf00,
    FVF_TEXCOUNT_SHIFT = 8,
    FVF_TEX0 = 0x000,
    FVF_TEX1 = 0x100,
    FVF_TEX2 = 0x200,
    FVF_TEX3 = 0x300,
    FVF_TEX4 = 0x400,
};
// Size code of texture set `index`: 0 = 2 floats, 1 = 3, 2 = 4, 3 = 1.
constexpr uint32_t FvfTexCoordSize3(int index) {
    return 1u << (index * 2 + 16);
}
constexpr uint32_t FvfTexCoordSize4(int index) {
    return 2u << (index * 2 + 16);
}
constexpr uint32_t FvfTexCoordSize1(int index) {
    return 3u << (index * 2 + 16);
}

// The formats the game draws with.
constexpr uint32_t FVF_SCREEN = FVF_XYZRHW | FVF_DIFFUSE | FVF_TEX1;                 // 0x144, 28 bytes
constexpr uint32_t FVF_COLOURED = FVF_XYZ | FVF_DIFFUSE | FVF_TEX1;                  // 0x142, 24 bytes
constexpr uint32_t FVF_TEXTURED = FVF_XYZ | FVF_TEX1;                                // 0x102, 20 bytes
constexpr uint32_t FVF_MESH = FVF_XYZ | FVF_NORMAL | FVF_TEX1;                       // 0x112, 32 bytes
constexpr uint32_t FVF_NORMAL_ONLY = FVF_XYZ | FVF_NORMAL;                           // 0x012, 24 bytes
constexpr uint32_t FVF_LIT_COLOURED = FVF_XYZ | FVF_NORMAL | FVF_DIFFUSE | FVF_TEX1; // 0x152, 36 bytes
constexpr uint32_t FVF_TERRAIN = FVF_XYZ | FVF_NORMAL | FVF_DIFFUSE | FVF_TEX2;      // 0x252, 44 bytes
constexpr uint32_t FVF_DIRECT =
    FVF_XYZ | FVF_DIFFUSE | FVF_TEX3 | FvfTexCoordSize3(1) | FvfTexCoordSize3(2); // 0x140342, 48

// Bytes per vertex of a format; 0 for a format with no position.
uint32_t FvfVertexSize(uint32_t fvf);
// Floats of texture set `index` in a format (1..4).
int FvfTexCoordFloats(uint32_t fvf, int index);

// ---- Primitives and indices -------------------------------------------------------------------
enum PrimitiveType : uint32_t {
    PT_POINTLIST = 1,
    PT_LINELIST = 2,
    PT_LINESTRIP = 3,
    PT_TRIANGLELIST = 4,
    PT_TRIANGLESTRIP = 5,
    PT_TRIANGLEFAN = 6
};
// Vertices (or indices) a draw of `primitives` primitives consumes.
uint32_t PrimitiveVertexCount(PrimitiveType type, uint32_t primitives);

enum IndexFormat : uint32_t { INDEX16 = 101, INDEX32 = 102 };

// ---- Pixel formats ----------------------------------------------------------------------------
enum Format : uint32_t {
    FMT_UNKNOWN = 0,
    FMT_R8G8B8 = 20,   // accepted for loading; stored as X8R8G8B8
    FMT_A8R8G8B8 = 21, // 32-bit, bytes B G R A in memory
    FMT_X8R8G8B8 = 22, // as A8R8G8B8, alpha reads 1
    FMT_R5G6B5 = 23,
    FMT_X1R5G5B5 = 24,
    FMT_A1R5G5B5 = 25,
    FMT_A4R4G4B4 = 26,
    FMT_A8 = 28,
    FMT_L8 = 50,
    FMT_A8L8 = 51,
    FMT_V8U8 = 60, // signed du, dv bytes (bump maps)
    FMT_D16 = 80,
    FMT_D24X8 = 77,
    FMT_DXT1 = 0x31545844, // 'DXT1' four-character code: 4 x 4 blocks of 8 bytes
    FMT_DXT3 = 0x33545844, // 16-byte blocks, explicit alpha
    FMT_DXT5 = 0x35545844, // 16-byte blocks, interpolated alpha
};
bool IsCompressed(Format format);
bool IsDepthFormat(Format format);
// Bytes of one row of a level `width` pixels wide (a row of blocks for compressed formats), and
// of the whole level; 0 for an unknown format.
uint32_t FormatRowPitch(Format format, uint32_t width);
uint32_t FormatLevelSize(Format format, uint32_t width, uint32_t height);

// ---- Lights, material, viewport ---------------------------------------------------------------
enum LightType : uint32_t { LIGHT_POINT = 1, LIGHT_SPOT = 2, LIGHT_DIRECTIONAL = 3 };

struct Light {
    LightType type = LIGHT_DIRECTIONAL;
    Colour diffuse{1, 1, 1, 0};
    Colour specular{};
    Colour ambient{};
    Vector3 position{};
    Vector3 direction{0, 0, 1};
    float range = 0.0f; // point and spot: no light beyond it
    float falloff = 0.0f;
    float attenuation0 = 0.0f; // 1 / (a0 + a1 d + a2 d^2)
    float attenuation1 = 0.0f;
    float attenuation2 = 0.0f;
    float theta = 0.0f; // spot inner and outer cone angles
    float phi = 0.0f;
};

struct Material {
    Colour diffuse{};
    Colour ambient{};
    Colour specular{};
    Colour emissive{};
    float power = 0.0f;
};

struct Viewport {
    uint32_t x = 0, y = 0, width = 0, height = 0;
    float minZ = 0.0f, maxZ = 1.0f;
};

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
    constexpr bool operator==(const Rect&) const = default;
};
// A rectangle with right <= left or bottom <= top holds no pixel.
constexpr bool IsEmpty(const Rect& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

// ---- Buffers, locks, clears, results -----------------------------------------------------------
enum Usage : uint32_t {
    USAGE_NONE = 0,
    USAGE_RENDERTARGET = 0x1,
    USAGE_DEPTHSTENCIL = 0x2,
    USAGE_WRITEONLY = 0x8,
    USAGE_DYNAMIC = 0x200, // rewritten every frame: a DISCARD lock may hand back fresh storage
};

// Lock flags. Every lock returns the buffer's own contents, so a DISCARD lock of a buffer that is
// not dynamic keeps what was there (as the game's vertex-colour rewrite relies on).
enum LockFlags : uint32_t {
    LOCK_NONE = 0,
    LOCK_READONLY = 0x10,
    LOCK_NOOVERWRITE = 0x1000,
    LOCK_DISCARD = 0x2000,
};

enum ClearFlags : uint32_t { CLEAR_TARGET = 1, CLEAR_ZBUFFER = 2, CLEAR_STENCIL = 4 };

enum class Result { Ok, DeviceLost, DeviceNotReset, Failed };

// ---- Colour helpers ----------------------------------------------------------------------------
// The game's colour conversions (channel x 255 truncated), reachable as gfx:: names too.
using ::ArgbToColour;
using ::ColourToArgb;

constexpr uint32_t ColourArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a & 0xffu) << 24 | (r & 0xffu) << 16 | (g & 0xffu) << 8 | (b & 0xffu);
}

} // namespace gfx
