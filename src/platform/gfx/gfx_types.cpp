#include "platform/gfx/gfx_types.h"

namespace gfx {

bool IsDrawnTextureOp(uint32_t op) {
    switch (op) {
    case TOP_DISABLE:
    case TOP_SELECTARG1:
    case TOP_SELECTARG2:
    case TOP_MODULATE:
    case TOP_MODULATE2X:
    case TOP_MODULATE4X:
    case TOP_ADD:
    case TOP_ADDSIGNED:
    case TOP_SUBTRACT:
    case TOP_BLENDDIFFUSEALPHA:
    case TOP_BLENDTEXTUREALPHA:
    case TOP_BLENDFACTORALPHA:
    case TOP_BLENDCURRENTALPHA:
    case TOP_BUMPENVMAP:
    case TOP_DOTPRODUCT3:
        return true;
    default:
        return false;
    }
}

int FvfTexCoordFloats(uint32_t fvf, int index) {
    switch ((fvf >> (index * 2 + 16)) & 3u) {
    case 1:
        return 3;
    case 2:
        return 4;
    case 3:
        return 1;
    default:
        return 2;
    }
}

uint32_t FvfVertexSize(uint32_t fvf) {
    uint32_t size = 0;
    switch (fvf & FVF_POSITION_MASK) {
    case FVF_XYZ:
        size = 12;
        break;
    case FVF_XYZRHW:
        size = 16;
        break;
    default:
        return 0;
    }
    if (fvf & FVF_NORMAL) size += 12;
    if (fvf & FVF_DIFFUSE) size += 4;
    if (fvf & FVF_SPECULAR) size += 4;
    const int sets = static_cast<int>((fvf & FVF_TEXCOUNT_MASK) >> FVF_TEXCOUNT_SHIFT);
    for (int i = 0; i < sets; ++i)
        size += 4u * static_cast<uint32_t>(FvfTexCoordFloats(fvf, i));
    return size;
}

uint32_t PrimitiveVertexCount(PrimitiveType type, uint32_t primitives) {
    if (primitives == 0) return 0;
    switch (type) {
    case PT_POINTLIST:
        return primitives;
    case PT_LINELIST:
        return primitives * 2;
    case PT_LINESTRIP:
        return primitives + 1;
    case PT_TRIANGLELIST:
        return primitives * 3;
    case PT_TRIANGLESTRIP:
    case PT_TRIANGLEFAN:
        return primitives + 2;
    }
    return 0;
}

bool IsCompressed(Format format) {
    return format == FMT_DXT1 || format == FMT_DXT3 || format == FMT_DXT5;
}

bool IsDepthFormat(Format format) {
    return format == FMT_D16 || format == FMT_D24X8;
}

static uint32_t BytesPerPixel(Format format) {
    switch (format) {
    case FMT_A8R8G8B8:
    case FMT_X8R8G8B8:
        return 4;
    case FMT_R8G8B8:
        return 3;
    case FMT_R5G6B5:
    case FMT_X1R5G5B5:
    case FMT_A1R5G5B5:
    case FMT_A4R4G4B4:
    case FMT_A8L8:
    case FMT_V8U8:
    case FMT_D16:
        return 2;
    case FMT_A8:
    case FMT_L8:
        return 1;
    case FMT_D24X8:
        return 4;
    default:
        return 0;
    }
}

uint32_t FormatRowPitch(Format format, uint32_t width) {
    if (IsCompressed(format)) return ((width + 3) / 4) * (format == FMT_DXT1 ? 8u : 16u);
    return width * BytesPerPixel(format);
}

uint32_t FormatLevelSize(Format format, uint32_t width, uint32_t height) {
    const uint32_t rows = IsCompressed(format) ? (height + 3) / 4 : height;
    return FormatRowPitch(format, width) * rows;
}

} // namespace gfx
