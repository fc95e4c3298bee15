// The fixed-function pipeline as generated programs: fog, lighting, the texture-stage cascade
// and the alpha test, checked against the formulas; techniques from a technique file.
#include "gl_fixture.h"

#include "math/matrix.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

using namespace gfx;

namespace {

uint32_t ToArgb(float r, float g, float b) {
    auto channel = [](float v) {
        return static_cast<uint32_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f));
    };
    return 0xff000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
}

std::unique_ptr<Texture> SolidTexture(Device& device, uint32_t argb) {
    std::unique_ptr<Texture> texture = device.CreateTexture(2, 2, 1, USAGE_NONE, FMT_A8R8G8B8);
    const LockedRect locked = texture->LockRect(0, LOCK_NONE);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * 4, &argb, 4);
    texture->UnlockRect(0);
    return texture;
}

// A camera at `eye` looking down +z, and a square of half-size `half` facing it at distance
// `distance`, in the given format (positions only filled; the caller adds the rest).
void LookDownZ(Device& device, const Vector3& eye) {
    device.SetTransform(TS_VIEW, MatrixLookAtLH(eye, eye + Vector3{0, 0, 1}, {0, 1, 0}));
    device.SetTransform(TS_PROJECTION, MatrixPerspectiveFovLH(1.0f, 64.0f / 48.0f, 1.0f, 100.0f));
}

void DrawColouredSquare(Device& device, const Vector3& centre, float half, uint32_t colour) {
    const ColouredVertex quad[4] = {{centre.x - half, centre.y + half, centre.z, colour, 0, 0},
                                    {centre.x - half, centre.y - half, centre.z, colour, 0, 1},
                                    {centre.x + half, centre.y + half, centre.z, colour, 1, 0},
                                    {centre.x + half, centre.y - half, centre.z, colour, 1, 1}};
    device.SetFVF(FVF_COLOURED);
    device.DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, quad, sizeof(ColouredVertex));
}

void DrawLitSquare(Device& device, const Vector3& centre, float half) {
    const LitVertex quad[4] = {{centre.x - half, centre.y + half, centre.z, 0, 0, -1, 0, 0},
                               {centre.x - half, centre.y - half, centre.z, 0, 0, -1, 0, 1},
                               {centre.x + half, centre.y + half, centre.z, 0, 0, -1, 1, 0},
                               {centre.x + half, centre.y - half, centre.z, 0, 0, -1, 1, 1}};
    device.SetFVF(FVF_MESH);
    device.DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, quad, sizeof(LitVertex));
}

} // namespace

// Range-based linear fog: no fog at the start distance, full fog at the end, half way between.
TEST_F(GlDeviceTest, FogFollowsTheEyeDistance) {
    LookDownZ(Dev(), {0, 0, 0});
    Dev().SetRenderState(RS_LIGHTING, 0);
    UseDiffuseOnly();
    Dev().SetRenderState(RS_FOGENABLE, 1);
    Dev().SetRenderState(RS_FOGVERTEXMODE, FOG_LINEAR);
    Dev().SetRenderState(RS_RANGEFOGENABLE, 1);
    Dev().SetRenderState(RS_FOGCOLOR, 0xff0000ffu);
    Dev().SetRenderStateFloat(RS_FOGSTART, 10.0f);
    Dev().SetRenderStateFloat(RS_FOGEND, 20.0f);
    struct Case {
        float distance;
        float fog; // share of the fog colour
    } cases[] = {{10.0f, 0.0f}, {15.0f, 0.5f}, {20.0f, 1.0f}, {30.0f, 1.0f}, {5.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Dev().Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xff000000u, 1.0f, 0);
        DrawColouredSquare(Dev(), {0, 0, c.distance}, c.distance * 0.05f, 0xffffffffu);
        EXPECT_TRUE(RgbNear(Pixel(kWidth / 2, kHeight / 2), ToArgb(1 - c.fog, 1 - c.fog, 1), 3));
    }
    Dev().SetRenderState(RS_FOGENABLE, 0);
    Dev().Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xff000000u, 1.0f, 0);
    DrawColouredSquare(Dev(), {0, 0, 30}, 1.5f, 0xffffffffu);
    EXPECT_TRUE(RgbNear(Pixel(kWidth / 2, kHeight / 2), 0xffffff, 0));
}

// One directional and one point light, from a camera away from the origin so that the lights'
// move into camera space is checked as well. The square's corners are symmetric about the point
// light's axis, so every vertex gets the same light and the formula holds at any pixel.
TEST_F(GlDeviceTest, LightingMatchesTheFixedFunctionFormulas) {
    const Vector3 eye{5, 2, -3};
    LookDownZ(Dev(), eye);
    const Vector3 centre = eye + Vector3{0, 0, 10};
    Material material;
    material.diffuse = {0.5f, 0.25f, 1.0f, 1.0f};
    material.ambient = {0.2f, 0.2f, 0.2f, 1.0f};
    material.emissive = {0.1f, 0.0f, 0.0f, 1.0f};
    Dev().SetMaterial(material);
    Dev().SetRenderState(RS_LIGHTING, 1);
    Dev().SetRenderState(RS_AMBIENT, 0xff404040u);
    const float globalAmbient = 64.0f / 255.0f;

    Light sun;
    sun.type = LIGHT_DIRECTIONAL;
    sun.diffuse = {0.8f, 0.8f, 0.8f, 1.0f};
    sun.direction = Normalise({0, -1, 1}); // from above and behind the camera
    Dev().SetLight(0, sun);
    Dev().LightEnable(0, true);
    const float sunTerm = 0.8f * std::sqrt(0.5f);

    Light torch;
    torch.type = LIGHT_POINT;
    torch.diffuse = {0.6f, 0.4f, 0.2f, 1.0f};
    torch.position = centre + Vector3{0, 0, -4};
    torch.range = 50.0f;
    torch.attenuation1 = 0.5f;
    Dev().SetLight(3, torch);
    Dev().LightEnable(3, true);
    const float distance = std::sqrt(1.0f + 1.0f + 16.0f);
    const float torchTerm = (4.0f / distance) / (0.5f * distance);

    DrawLitSquare(Dev(), centre, 1.0f);
    const uint32_t expected = ToArgb(0.1f + 0.2f * globalAmbient + 0.5f * (sunTerm + 0.6f * torchTerm),
                                     0.2f * globalAmbient + 0.25f * (sunTerm + 0.4f * torchTerm),
                                     0.2f * globalAmbient + 1.0f * (sunTerm + 0.2f * torchTerm));
    EXPECT_TRUE(RgbNear(Pixel(kWidth / 2, kHeight / 2), expected, 2));
    EXPECT_TRUE(RgbNear(Pixel(kWidth / 2 + 2, kHeight / 2 - 2), expected, 2));

    // Beyond its range the point light adds nothing; a disabled light neither.
    torch.range = 3.0f;
    Dev().SetLight(3, torch);
    DrawLitSquare(Dev(), centre, 1.0f);
    EXPECT_TRUE(RgbNear(Pixel(kWidth / 2, kHeight / 2),
                        ToArgb(0.1f + 0.2f * globalAmbient + 0.5f * sunTerm, 0.2f * globalAmbient + 0.25f * sunTerm,
                               0.2f * globalAmbient + sunTerm),
                        2));
    Dev().LightEnable(0, false);
    DrawLitSquare(Dev(), centre, 1.0f);
    EXPECT_TRUE(RgbNear(Pixel(kWidth / 2, kHeight / 2),
                        ToArgb(0.1f + 0.2f * globalAmbient, 0.2f * globalAmbient, 0.2f * globalAmbient), 2));
    // The same light turned directional, shining straight at the square, lights it by its kind now.
    torch.type = LIGHT_DIRECTIONAL;
    torch.direction = {0, 0, 1};
    Dev().SetLight(3, torch);
    DrawLitSquare(Dev(), centre, 1.0f);
    EXPECT_TRUE(RgbNear(Pixel(kWidth / 2, kHeight / 2),
                        ToArgb(0.1f + 0.2f * globalAmbient + 0.5f * 0.6f, 0.2f * globalAmbient + 0.25f * 0.4f,
                               0.2f * globalAmbient + 0.2f),
                        2));
}

// A specular power of 0 lights the whole lit side with the light's specular colour, also where
// the half vector faces away from the normal (N.H clamped to 0: 0 to the power 0 counts as 1).
TEST_F(GlDeviceTest, SpecularPowerZeroGivesTheFullSpecularColour) {
    const Vector3 eye{0, 0, 0};
    LookDownZ(Dev(), eye);
    Material material;
    material.diffuse = {0, 0, 0, 1};
    material.specular = {1, 1, 1, 1};
    material.power = 0.0f;
    Dev().SetMaterial(material);
    Dev().SetRenderState(RS_LIGHTING, 1);
    Dev().SetRenderState(RS_SPECULARENABLE, 1);
    Dev().SetRenderState(RS_LOCALVIEWER, 0);
    Dev().SetRenderState(RS_CULLMODE, CULL_NONE);
    Light back;
    back.diffuse = {0, 0, 0, 1};
    back.specular = {0.5f, 0.5f, 0.5f, 1};
    back.direction = Normalise({-0.6f, 0, -0.8f}); // from behind the square, which faces away
    Dev().SetLight(0, back);
    Dev().LightEnable(0, true);
    const Vector3 centre{0, 0, 10};
    const LitVertex quad[4] = {{centre.x - 1, centre.y + 1, centre.z, 0, 0, 1, 0, 0},
                               {centre.x - 1, centre.y - 1, centre.z, 0, 0, 1, 0, 1},
                               {centre.x + 1, centre.y + 1, centre.z, 0, 0, 1, 1, 0},
                               {centre.x + 1, centre.y - 1, centre.z, 0, 0, 1, 1, 1}};
    Dev().SetFVF(FVF_MESH);
    Dev().DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, quad, sizeof(LitVertex));
    EXPECT_TRUE(RgbNear(Pixel(kWidth / 2, kHeight / 2), ToArgb(0.5f, 0.5f, 0.5f), 2));
}

TEST_F(GlDeviceTest, TextureStageCascade) {
    const uint32_t texel = 0xff804020u, diffuse = 0xff8080ffu, factor = 0xff40c080u;
    const Colour t = ArgbToColour(texel), d = ArgbToColour(diffuse), f = ArgbToColour(factor);
    std::unique_ptr<Texture> texture = SolidTexture(Dev(), texel);
    struct Stage {
        uint32_t op, arg1, arg2;
    };
    struct Case {
        const char* name;
        Stage s0, s1;
        Colour expected;
    } cases[] = {
        {"modulate", {TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE}, {TOP_DISABLE, 0, 0}, {t.r * d.r, t.g * d.g, t.b * d.b, 1}},
        {"select texture", {TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE}, {TOP_DISABLE, 0, 0}, t},
        {"select diffuse", {TOP_SELECTARG2, TA_TEXTURE, TA_DIFFUSE}, {TOP_DISABLE, 0, 0}, d},
        {"add", {TOP_ADD, TA_TEXTURE, TA_DIFFUSE}, {TOP_DISABLE, 0, 0}, {t.r + d.r, t.g + d.g, t.b + d.b, 1}},
        {"modulate 2x",
         {TOP_MODULATE2X, TA_TEXTURE, TA_DIFFUSE},
         {TOP_DISABLE, 0, 0},
         {2 * t.r * d.r, 2 * t.g * d.g, 2 * t.b * d.b, 1}},
        {"texture factor",
         {TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE},
         {TOP_MODULATE, TA_TFACTOR, TA_CURRENT},
         {t.r * f.r, t.g * f.g, t.b * f.b, 1}},
        {"complement",
         {TOP_SELECTARG1, TA_TEXTURE | TA_COMPLEMENT, TA_DIFFUSE},
         {TOP_DISABLE, 0, 0},
         {1 - t.r, 1 - t.g, 1 - t.b, 1}},
    };
    Dev().SetTexture(0, texture.get());
    Dev().SetRenderState(RS_TEXTUREFACTOR, factor);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dev().SetTextureStageState(0, TSS_COLOROP, c.s0.op);
        Dev().SetTextureStageState(0, TSS_COLORARG1, c.s0.arg1);
        Dev().SetTextureStageState(0, TSS_COLORARG2, c.s0.arg2);
        Dev().SetTextureStageState(1, TSS_COLOROP, c.s1.op);
        Dev().SetTextureStageState(1, TSS_COLORARG1, c.s1.arg1);
        Dev().SetTextureStageState(1, TSS_COLORARG2, c.s1.arg2);
        DrawScreenQuad(0, 0, kWidth, kHeight, diffuse);
        EXPECT_TRUE(RgbNear(Pixel(10, 10), ToArgb(c.expected.r, c.expected.g, c.expected.b), 2));
    }
}

// A stage without a texture reads opaque white, whether its program was built for a texture or not.
TEST_F(GlDeviceTest, AStageWithoutATextureReadsOpaqueWhite) {
    const uint32_t texel = 0xff804020u, diffuse = 0xff8080ffu;
    const Colour t = ArgbToColour(texel), d = ArgbToColour(diffuse);
    std::unique_ptr<Texture> texture = SolidTexture(Dev(), texel);
    Dev().SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    Dev().SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    Dev().SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
    for (Texture* bound : {static_cast<Texture*>(nullptr), texture.get(), static_cast<Texture*>(nullptr)}) {
        Dev().SetTexture(0, bound);
        DrawScreenQuad(0, 0, kWidth, kHeight, diffuse);
        const uint32_t expected = bound != nullptr ? ToArgb(t.r * d.r, t.g * d.g, t.b * d.b) : diffuse;
        EXPECT_TRUE(RgbNear(Pixel(10, 10), expected, 2)) << (bound != nullptr ? "textured" : "untextured");
    }
}

TEST_F(GlDeviceTest, AlphaTestAt128) {
    UseDiffuseOnly();
    Dev().SetRenderState(RS_ALPHATESTENABLE, 1);
    Dev().SetRenderState(RS_ALPHAREF, 128);
    Dev().SetRenderState(RS_ALPHAFUNC, CMP_GREATEREQUAL);
    DrawScreenQuad(0, 0, 16, 16, 0x7fff0000u);
    DrawScreenQuad(20, 0, 36, 16, 0x80ff0000u);
    EXPECT_TRUE(RgbNear(Pixel(8, 8), 0x000000, 0)) << "alpha 127 is discarded";
    EXPECT_TRUE(RgbNear(Pixel(28, 8), 0xff0000, 0)) << "alpha 128 passes";
    Dev().SetRenderState(RS_ALPHATESTENABLE, 0);
    DrawScreenQuad(0, 0, 16, 16, 0x7fff0000u);
    EXPECT_TRUE(RgbNear(Pixel(8, 8), 0xff0000, 0));
}

TEST_F(GlDeviceTest, SameStateReusesItsProgram) {
    UseDiffuseOnly();
    DrawScreenQuad(0, 0, 8, 8, 0xffffffffu);
    const uint32_t built = Dev().GeneratedProgramCount();
    for (int i = 0; i < 10; ++i) {
        Dev().SetRenderState(RS_FOGENABLE, i & 1); // values read from the uniform block: no new program
        Dev().SetRenderState(RS_ALPHAREF, static_cast<uint32_t>(i * 20));
        DrawScreenQuad(0, 0, 8, 8, 0xffffffffu);
    }
    EXPECT_EQ(Dev().GeneratedProgramCount(), built);
    Dev().SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    DrawScreenQuad(0, 0, 8, 8, 0xffffffffu);
    EXPECT_EQ(Dev().GeneratedProgramCount(), built + 1);

    // The alpha test on and off are a program each (only the one with it may discard); the suite's
    // device may hold either already, so once both are drawn toggling builds nothing more.
    for (uint32_t on : {1u, 0u}) {
        Dev().SetRenderState(RS_ALPHATESTENABLE, on);
        DrawScreenQuad(0, 0, 8, 8, 0xffffffffu);
    }
    const uint32_t both = Dev().GeneratedProgramCount();
    EXPECT_LE(both, built + 2);
    for (int i = 0; i < 10; ++i) {
        Dev().SetRenderState(RS_ALPHATESTENABLE, static_cast<uint32_t>(i & 1));
        DrawScreenQuad(0, 0, 8, 8, 0xffffffffu);
    }
    EXPECT_EQ(Dev().GeneratedProgramCount(), both);
    Dev().SetRenderState(RS_ALPHATESTENABLE, 0);
}

namespace {

const char kTechniques[] =
    "@parameter matrix matViewProj\r\n"
    "@parameter float4 tint\r\n"
    "@parameter texture texBaseMap1\r\n"
    "@technique techTint\r\n"
    "@vertex\r\n"
    "out vec2 uv;\r\n"
    "void main() {\r\n"
    "    uv = inTex0.xy;\r\n"
    "    gl_Position = ekFinishPosition(matViewProj * vec4(inPosition.xyz, 1.0));\r\n"
    "}\r\n"
    "@fragment\r\n"
    "in vec2 uv;\r\n"
    "void main() { ekFragColour = ekFinishColour(tint * texture(texBaseMap1, uv), 1.0); }\r\n"
    "@end\r\n"
    "@technique techConstant\r\n"
    "@vertex\r\n"
    "void main() { gl_Position = ekFinishPosition(matViewProj * vec4(inPosition.xyz, 1.0)); }\r\n"
    "@fragment\r\n"
    "void main() { ekFragColour = ekFinishColour(ekPSConstF[1], 1.0); }\r\n"
    "@end\r\n";

} // namespace

TEST_F(GlDeviceTest, TechniqueDrawsWithItsParameters) {
    std::string errors;
    std::unique_ptr<Effect> effect = Dev().CreateEffect(kTechniques, sizeof kTechniques - 1, &errors);
    ASSERT_NE(effect, nullptr) << errors;
    LookDownZ(Dev(), {0, 0, 0});
    const Matrix viewProj = Dev().GetTransform(TS_VIEW) * Dev().GetTransform(TS_PROJECTION);
    std::unique_ptr<Texture> white = SolidTexture(Dev(), 0xffffffffu);
    ASSERT_TRUE(effect->SetTechnique("techTint"));
    EXPECT_FALSE(effect->SetTechnique("techMissing"));
    EXPECT_STREQ(effect->CurrentTechnique(), "techTint");
    EXPECT_TRUE(effect->SetMatrix("matViewProj", viewProj));
    EXPECT_TRUE(effect->SetVector("tint", {1.0f, 0.5f, 0.0f, 1.0f}));
    EXPECT_TRUE(effect->SetTexture("texBaseMap1", white.get()));
    EXPECT_FALSE(effect->SetFloat("tint", 1.0f)) << "a value of another type is refused";
    uint32_t passes = 0;
    effect->Begin(&passes, 0);
    EXPECT_EQ(passes, 1u);
    effect->Pass(0);
    DrawColouredSquare(Dev(), {0, 0, 10}, 2.0f, 0xffffffffu);
    EXPECT_TRUE(RgbNear(Pixel(kWidth / 2, kHeight / 2), 0xff8000, 1));
    // Changed inside the open pass: the next draw sees it.
    effect->SetVector("tint", {0.0f, 1.0f, 0.0f, 1.0f});
    DrawColouredSquare(Dev(), {0, 0, 10}, 2.0f, 0xffffffffu);
    EXPECT_TRUE(RgbNear(Pixel(kWidth / 2, kHeight / 2), 0x00ff00, 1));
    effect->End();

    // The raw constant registers.
    const float constant[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    Dev().SetPixelShaderConstantF(1, constant, 1);
    ASSERT_TRUE(effect->SetTechnique("techConstant"));
    effect->Begin(nullptr, 0);
    effect->Pass(0);
    DrawColouredSquare(Dev(), {0, 0, 10}, 2.0f, 0xffffffffu);
    effect->End();
    EXPECT_TRUE(RgbNear(Pixel(kWidth / 2, kHeight / 2), 0x0000ff, 1));

    // After End the fixed-function pipeline draws again.
    Dev().SetRenderState(RS_LIGHTING, 0);
    UseDiffuseOnly();
    DrawColouredSquare(Dev(), {0, 0, 10}, 2.0f, 0xffff00ffu);
    EXPECT_TRUE(RgbNear(Pixel(kWidth / 2, kHeight / 2), 0xff00ff, 1));
}

TEST_F(GlDeviceTest, TechniqueCompileErrorReportsTheCompilersMessage) {
    const std::string broken = "@technique techBroken\n@vertex\nvoid main() { gl_Position = undefinedThing; }\n"
                               "@fragment\nvoid main() { ekFragColour = vec4(1.0); }\n@end\n";
    std::string errors;
    EXPECT_EQ(Dev().CreateEffect(broken.data(), broken.size(), &errors), nullptr);
    EXPECT_NE(errors.find("techBroken (vertex)"), std::string::npos) << errors;
    EXPECT_NE(errors.find("undefinedThing"), std::string::npos) << errors;

    const std::string malformed = "@technique techHalf\n@vertex\nvoid main() {}\n@end\n";
    EXPECT_EQ(Dev().CreateEffect(malformed.data(), malformed.size(), &errors), nullptr);
    EXPECT_NE(errors.find("line 4"), std::string::npos) << errors;
}

// The technique file the generator writes compiles on this device and holds the techniques the
// game draws with.
TEST_F(GlDeviceTest, GeneratedTechniqueFileCompiles) {
    std::FILE* file = std::fopen(EK_BUILD_DIR "/Data/Misc/RenderTechniques.dat", "rb");
    if (file == nullptr) GTEST_SKIP() << "no generated data in " EK_BUILD_DIR;
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    std::fclose(file);
    std::string errors;
    std::unique_ptr<Effect> effect = Dev().CreateEffect(text.data(), text.size(), &errors);
    ASSERT_NE(effect, nullptr) << errors;
    for (const char* name : {"techDirectVertex", "techSmoothSurface", "techGrass"})
        EXPECT_TRUE(effect->SetTechnique(name)) << name;
}
