// Vertex and index buffers, their locks, and the coordinate paths of the fixed-function pipeline
// that the world's textures rely on (generated coordinates, texture transforms, bump offsets).
#include "gl_fixture.h"

#include "math/matrix.h"

#include <cstring>

using namespace gfx;

namespace {

// Two quads side by side, as a 4 x 2 grid of pretransformed vertices.
void GridVertices(ScreenVertex out[8], uint32_t colour) {
    const float xs[4] = {-0.5f, 15.5f, 31.5f, 47.5f};
    for (int i = 0; i < 4; ++i) {
        out[i * 2] = {xs[i], -0.5f, 0, 1, colour, 0, 0};
        out[i * 2 + 1] = {xs[i], 15.5f, 0, 1, colour, 0, 0};
    }
}

} // namespace

TEST_F(GlDeviceTest, BufferDrawsWithSixteenAndThirtyTwoBitIndices) {
    UseDiffuseOnly();
    ScreenVertex grid[8];
    GridVertices(grid, 0xff00ff00u);
    std::unique_ptr<VertexBuffer> vertices = Dev().CreateVertexBuffer(sizeof grid, USAGE_WRITEONLY, FVF_SCREEN);
    ASSERT_TRUE(FillBuffer(vertices.get(), grid, sizeof grid, LOCK_NONE));
    // Second quad only (vertices 2..5), counter-clockwise on the screen.
    const uint16_t small[6] = {2, 3, 4, 4, 3, 5};
    const uint32_t large[6] = {0, 1, 2, 2, 1, 3};
    std::unique_ptr<IndexBuffer> indices16 = Dev().CreateIndexBuffer(sizeof small, USAGE_WRITEONLY, INDEX16);
    std::unique_ptr<IndexBuffer> indices32 = Dev().CreateIndexBuffer(sizeof large, USAGE_WRITEONLY, INDEX32);
    ASSERT_TRUE(FillBuffer(indices16.get(), small, sizeof small, LOCK_NONE));
    ASSERT_TRUE(FillBuffer(indices32.get(), large, sizeof large, LOCK_NONE));
    Dev().SetFVF(FVF_SCREEN);
    Dev().SetStreamSource(vertices.get(), 0, sizeof(ScreenVertex));
    Dev().SetIndices(indices16.get());
    Dev().DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 2, 4, 0, 2);
    EXPECT_TRUE(RgbNear(Pixel(24, 8), 0x00ff00, 0));
    EXPECT_TRUE(RgbNear(Pixel(8, 8), 0, 0));
    // Base vertex 4 moves the 32-bit list onto the third quad.
    Dev().SetIndices(indices32.get());
    Dev().DrawIndexedPrimitive(PT_TRIANGLELIST, 4, 0, 4, 0, 2);
    EXPECT_TRUE(RgbNear(Pixel(40, 8), 0x00ff00, 0));
    // A draw reaching past the index buffer is dropped, not drawn from stale memory.
    Dev().Clear(CLEAR_TARGET, 0xff000000u, 1.0f, 0);
    const uint64_t drawn = Dev().Counters().drawCalls;
    Dev().DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 0, 4, 3, 2);
    EXPECT_EQ(Dev().Counters().drawCalls, drawn);
    // Non-indexed strip from the buffer, starting at vertex 4.
    Dev().DrawPrimitive(PT_TRIANGLESTRIP, 4, 2);
    EXPECT_TRUE(RgbNear(Pixel(40, 8), 0x00ff00, 0));
    EXPECT_TRUE(RgbNear(Pixel(24, 8), 0, 0));
}

// A DISCARD lock of a buffer that is not dynamic keeps what the buffer held: the game rewrites
// only the colours of a mesh that way. A dynamic buffer keeps them too (its CPU copy), while its
// GL storage is replaced.
TEST_F(GlDeviceTest, DiscardLockKeepsTheContents) {
    UseDiffuseOnly();
    ScreenVertex grid[8];
    GridVertices(grid, 0xffff0000u);
    for (uint32_t usage : {uint32_t{USAGE_WRITEONLY}, uint32_t{USAGE_DYNAMIC | USAGE_WRITEONLY}}) {
        SCOPED_TRACE(usage);
        std::unique_ptr<VertexBuffer> vertices = Dev().CreateVertexBuffer(sizeof grid, usage, FVF_SCREEN);
        ASSERT_TRUE(FillBuffer(vertices.get(), grid, sizeof grid, LOCK_NONE));
        auto* locked = static_cast<ScreenVertex*>(vertices->Lock(0, 0, LOCK_DISCARD));
        ASSERT_NE(locked, nullptr);
        EXPECT_EQ(locked[3].x, grid[3].x);
        for (int i = 0; i < 8; ++i)
            locked[i].colour = 0xff0000ffu;
        vertices->Unlock();
        Dev().SetFVF(FVF_SCREEN);
        Dev().SetStreamSource(vertices.get(), 0, sizeof(ScreenVertex));
        Dev().DrawPrimitive(PT_TRIANGLESTRIP, 0, 6);
        EXPECT_TRUE(RgbNear(Pixel(8, 8), 0x0000ff, 0));
        EXPECT_TRUE(RgbNear(Pixel(40, 8), 0x0000ff, 0));
        EXPECT_EQ(vertices->Lock(0, sizeof grid + 1, LOCK_NONE), nullptr) << "a range past the end is refused";
    }
}

TEST_F(GlDeviceTest, IndexedUserPointerDrawRefusesIndicesOutsideItsRange) {
    UseDiffuseOnly();
    ScreenVertex grid[8];
    GridVertices(grid, 0xffffffffu);
    const uint16_t inside[6] = {2, 3, 4, 4, 3, 5};
    const uint16_t outside[6] = {2, 3, 4, 4, 3, 7};
    Dev().SetFVF(FVF_SCREEN);
    Dev().DrawIndexedPrimitiveUP(PT_TRIANGLELIST, 2, 4, 2, outside, INDEX16, grid, sizeof(ScreenVertex));
    EXPECT_TRUE(RgbNear(Pixel(24, 8), 0, 0));
    Dev().DrawIndexedPrimitiveUP(PT_TRIANGLELIST, 2, 4, 2, inside, INDEX16, grid, sizeof(ScreenVertex));
    EXPECT_TRUE(RgbNear(Pixel(24, 8), 0xffffff, 0));
}

namespace {

// A 2 x 2 texture: red, green on the top row; blue, white below.
std::unique_ptr<Texture> Quadrants(Device& device, Format format = FMT_A8R8G8B8) {
    std::unique_ptr<Texture> texture = device.CreateTexture(2, 2, 1, USAGE_NONE, format);
    const uint32_t texels[4] = {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffffffffu};
    const LockedRect locked = texture->LockRect(0, LOCK_NONE);
    for (int y = 0; y < 2; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch, texels + y * 2, 8);
    texture->UnlockRect(0);
    return texture;
}

} // namespace

// Camera-space position as coordinates, through a texture transform that scales and shifts them:
// with the camera at the origin looking down +z, a view-space x of -1..1 at depth 10 maps to u.
TEST_F(GlDeviceTest, CameraSpacePositionThroughTextureTransform) {
    std::unique_ptr<Texture> texture = Quadrants(Dev());
    Dev().SetTexture(0, texture.get());
    Dev().SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    Dev().SetTextureStageState(0, TSS_TEXCOORDINDEX, TCI_CAMERASPACEPOSITION);
    Dev().SetTextureStageState(0, TSS_TEXTURETRANSFORMFLAGS, TTF_COUNT2);
    // u = x / 4 + 0.5, v = -y / 4 + 0.5 (translation in the last row, the w = 1 of the position).
    Matrix transform = MatrixScaling(0.25f, -0.25f, 1.0f);
    transform.m[3][0] = 0.5f;
    transform.m[3][1] = 0.5f;
    Dev().SetTransform(TS_TEXTURE0, transform);
    Dev().SetSamplerState(0, SAMP_ADDRESSU, TADDRESS_CLAMP);
    Dev().SetSamplerState(0, SAMP_ADDRESSV, TADDRESS_CLAMP);
    Dev().SetRenderState(RS_LIGHTING, 0);
    Dev().SetTransform(TS_VIEW, MatrixLookAtLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0}));
    Dev().SetTransform(TS_PROJECTION, MatrixPerspectiveFovLH(1.0f, float(kWidth) / kHeight, 1.0f, 100.0f));
    const ColouredVertex quad[4] = {{-2, 2, 10, 0xffffffffu, 0, 0},
                                    {-2, -2, 10, 0xffffffffu, 0, 0},
                                    {2, 2, 10, 0xffffffffu, 0, 0},
                                    {2, -2, 10, 0xffffffffu, 0, 0}};
    Dev().SetFVF(FVF_COLOURED);
    Dev().DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, quad, sizeof(ColouredVertex));
    // Up and left of the centre: u < 0.5, v < 0.5 -> the red texel; down and right: white.
    EXPECT_TRUE(RgbNear(Pixel(kWidth / 2 - 5, kHeight / 2 - 5), 0xff0000, 0));
    EXPECT_TRUE(RgbNear(Pixel(kWidth / 2 + 5, kHeight / 2 - 5), 0x00ff00, 0));
    EXPECT_TRUE(RgbNear(Pixel(kWidth / 2 - 5, kHeight / 2 + 5), 0x0000ff, 0));
    EXPECT_TRUE(RgbNear(Pixel(kWidth / 2 + 5, kHeight / 2 + 5), 0xffffff, 0));
}

// A bump stage offsets the next stage's lookup by its matrix times the signed (du, dv); the device
// says so, which sends the water down its bump-mapped path.
TEST_F(GlDeviceTest, BumpStageOffsetsTheNextLookup) {
    const DeviceCaps caps = Dev().GetCaps();
    EXPECT_TRUE(caps.bumpEnvMap);
    EXPECT_GE(caps.maxTextureBlendStages, 3u);
    EXPECT_GE(caps.vertexShaderVersion, 0x101u);
    std::unique_ptr<Texture> bump = Dev().CreateTexture(1, 1, 1, USAGE_NONE, FMT_V8U8);
    ASSERT_NE(bump, nullptr);
    const LockedRect locked = bump->LockRect(0, LOCK_NONE);
    static_cast<int8_t*>(locked.bits)[0] = 127; // du = 1
    static_cast<int8_t*>(locked.bits)[1] = 0;   // dv = 0
    bump->UnlockRect(0);
    std::unique_ptr<Texture> colour = Quadrants(Dev());
    Dev().SetTexture(0, bump.get());
    Dev().SetTexture(1, colour.get());
    Dev().SetTextureStageState(0, TSS_COLOROP, TOP_BUMPENVMAP);
    Dev().SetTextureStageStateFloat(0, TSS_BUMPENVMAT00, 0.5f);
    Dev().SetTextureStageState(1, TSS_COLOROP, TOP_SELECTARG1);
    Dev().SetTextureStageState(1, TSS_COLORARG1, TA_TEXTURE);
    Dev().SetTextureStageState(1, TSS_TEXCOORDINDEX, 0);
    for (int stage = 0; stage < 2; ++stage) {
        Dev().SetSamplerState(stage, SAMP_ADDRESSU, TADDRESS_CLAMP);
        Dev().SetSamplerState(stage, SAMP_ADDRESSV, TADDRESS_CLAMP);
    }
    // Without the offset the left half shows red; shifted by half the texture it shows green.
    DrawScreenQuad(-0.5f, -0.5f, 31.5f, 31.5f, 0xffffffffu);
    EXPECT_TRUE(RgbNear(Pixel(4, 4), 0x00ff00, 0));
    Dev().SetTextureStageStateFloat(0, TSS_BUMPENVMAT00, 0.0f);
    DrawScreenQuad(-0.5f, -0.5f, 31.5f, 31.5f, 0xffffffffu);
    EXPECT_TRUE(RgbNear(Pixel(4, 4), 0xff0000, 0));
}

// Every format the device creates, sampled twice: its colour, then its alpha replicated into the
// colour (formats without alpha read 1, whatever their spare bits hold; V8U8 is signed).
TEST_F(GlDeviceTest, TextureFormatsSampleAsTheirChannels) {
    struct Case {
        Format format;
        std::vector<uint8_t> texel;
        uint32_t rgb;
        uint8_t alpha;
    } cases[] = {
        {FMT_A8R8G8B8, {0x30, 0x20, 0x10, 0x80}, 0x102030, 0x80},
        {FMT_X8R8G8B8, {0x30, 0x20, 0x10, 0x00}, 0x102030, 0xff},
        {FMT_R5G6B5, {0x00, 0xf8}, 0xff0000, 0xff},
        {FMT_X1R5G5B5, {0x1f, 0x00}, 0x0000ff, 0xff},
        {FMT_A1R5G5B5, {0x1f, 0x80}, 0x0000ff, 0xff},
        {FMT_A1R5G5B5, {0xe0, 0x03}, 0x00ff00, 0x00},
        {FMT_A4R4G4B4, {0xf0, 0xf0}, 0x00ff00, 0xff},
        {FMT_A4R4G4B4, {0x0f, 0x8f}, 0xff00ff, 0x88},
        {FMT_A8, {0x80}, 0x000000, 0x80},
        {FMT_L8, {0x80}, 0x808080, 0xff},
        {FMT_A8L8, {0x40, 0xc0}, 0x404040, 0xc0},
        // du = 1, dv = -1: the negative half clamps to 0 in a colour stage, blue reads 1.
        {FMT_V8U8, {0x7f, 0x81}, 0xff00ff, 0xff},
        // DXT1 block: colour 0 = pure red (0xf800), every texel index 0.
        {FMT_DXT1, {0x00, 0xf8, 0x00, 0x00, 0, 0, 0, 0}, 0xff0000, 0xff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.format) + " " + std::to_string(c.rgb));
        std::unique_ptr<Texture> texture = Dev().CreateTexture(1, 1, 1, USAGE_NONE, c.format);
        ASSERT_NE(texture, nullptr);
        const LockedRect locked = texture->LockRect(0, LOCK_NONE);
        std::memcpy(locked.bits, c.texel.data(), c.texel.size());
        texture->UnlockRect(0);
        Dev().SetTexture(0, texture.get());
        Dev().SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
        Dev().SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
        DrawScreenQuad(-0.5f, -0.5f, 7.5f, 7.5f, 0xffffffffu);
        EXPECT_TRUE(RgbNear(Pixel(3, 3), c.rgb, 4)) << "colour";
        Dev().SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE | TA_ALPHAREPLICATE);
        DrawScreenQuad(-0.5f, -0.5f, 7.5f, 7.5f, 0xffffffffu);
        EXPECT_TRUE(RgbNear(Pixel(3, 3), c.alpha * 0x010101u, 4)) << "alpha";
    }
    Dev().SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
}

// Resources freed while the device still names them: the device lets go instead of drawing from
// freed memory (an unbound stage reads white; a lost target gives way to the back buffer).
TEST_F(GlDeviceTest, FreedResourcesAreLetGo) {
    std::unique_ptr<Texture> texture = Quadrants(Dev());
    Dev().SetTexture(0, texture.get());
    Dev().SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    texture.reset();
    EXPECT_EQ(Dev().GetTexture(0), nullptr);
    DrawScreenQuad(-0.5f, -0.5f, 7.5f, 7.5f, 0xffffffffu);
    EXPECT_TRUE(RgbNear(Pixel(3, 3), 0xffffff, 0));

    std::unique_ptr<Texture> target = Dev().CreateTexture(16, 16, 1, USAGE_RENDERTARGET, FMT_X8R8G8B8);
    std::unique_ptr<Surface> depth = Dev().CreateDepthStencilSurface(16, 16, FMT_D16);
    ASSERT_TRUE(Dev().SetRenderTarget(0, target->SurfaceLevel(0)));
    Dev().SetDepthStencilSurface(depth.get());
    target.reset();
    depth.reset();
    EXPECT_EQ(Dev().GetRenderTarget(0), Dev().GetBackBuffer());
    EXPECT_EQ(Dev().GetDepthStencilSurface(), nullptr);
    EXPECT_EQ(Dev().GetViewport().width, kWidth);
    DrawScreenQuad(31.5f, 31.5f, 39.5f, 39.5f, 0xffffffffu);
    EXPECT_TRUE(RgbNear(Pixel(35, 35), 0xffffff, 0));

    ScreenVertex grid[8];
    std::unique_ptr<VertexBuffer> vertices = Dev().CreateVertexBuffer(sizeof grid, USAGE_WRITEONLY, FVF_SCREEN);
    Dev().SetStreamSource(vertices.get(), 0, sizeof(ScreenVertex));
    vertices.reset();
    const uint64_t drawn = Dev().Counters().drawCalls;
    Dev().DrawPrimitive(PT_TRIANGLESTRIP, 0, 2);
    EXPECT_EQ(Dev().Counters().drawCalls, drawn) << "no stream, no draw";
    EXPECT_FALSE(Dev().SetRenderTarget(0, Dev().GetDefaultDepthSurface())) << "a depth surface is no colour target";
}

// Outside the texture, BORDER reads the border colour (white shadow maps mean "no shadow"), CLAMP
// the edge texel, WRAP the texture again.
TEST_F(GlDeviceTest, AddressModesOutsideTheTexture) {
    std::unique_ptr<Texture> texture = Quadrants(Dev());
    Dev().SetTexture(0, texture.get());
    Dev().SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    Dev().SetSamplerState(0, SAMP_BORDERCOLOR, 0xff808080u);
    struct Case {
        uint32_t address;
        uint32_t outside; // the texel sampled at (u, v) = (-0.25, 0.25)
    } cases[] = {{TADDRESS_BORDER, 0x808080}, {TADDRESS_CLAMP, 0xff0000}, {TADDRESS_WRAP, 0x00ff00}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        Dev().SetSamplerState(0, SAMP_ADDRESSU, c.address);
        Dev().SetSamplerState(0, SAMP_ADDRESSV, c.address);
        // 16 pixels span u from -1 to 1 (and v alike): pixel 6 samples u = -0.25.
        DrawScreenQuad(-0.5f, -0.5f, 15.5f, 15.5f, 0xffffffffu, -1.0f, -1.0f, 1.0f, 1.0f);
        EXPECT_TRUE(RgbNear(Pixel(5, 10), c.outside, 0));
        EXPECT_TRUE(RgbNear(Pixel(10, 10), 0xff0000, 0)) << "inside: the top-left texel";
    }
}
