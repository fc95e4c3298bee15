#include "platform/gfx/gl/device_uniforms.h"

namespace gfx::gl {

#define EK_DEVICE_BLOCK                                                                                                \
    "struct EkLight { vec4 diffuse; vec4 specular; vec4 ambient; vec4 position; vec4 direction;\n"                     \
    "                 vec4 attenuation; vec4 spot; };\n"                                                               \
    "layout(std140) uniform EkDevice {\n"                                                                              \
    "    mat4 ekWorldViewProj; mat4 ekWorldView; mat4 ekNormalMatrix; mat4 ekView; mat4 ekTextureMatrix[4];\n"         \
    "    vec4 ekViewport; vec4 ekFog; vec4 ekFogColour; vec4 ekAlphaTest; vec4 ekTextureFactor; vec4 ekAmbient;\n"     \
    "    vec4 ekMatDiffuse; vec4 ekMatAmbient; vec4 ekMatSpecular; vec4 ekMatEmissive; vec4 ekMatPower;\n"             \
    "    ivec4 ekLightCount; EkLight ekLights[8]; vec4 ekBumpMatrix[8];\n"                                             \
    "};\n"                                                                                                             \
    "layout(std140) uniform EkConstants { vec4 ekVSConstF[32]; ivec4 ekVSConstI[32]; vec4 ekPSConstF[32]; };\n"

const char* const kVertexPrelude =
    "#version 330 core\n" EK_DEVICE_BLOCK "layout(location = 0) in vec4 inPosition;\n"
    "layout(location = 1) in vec3 inNormal;\n"
    "layout(location = 2) in vec4 inDiffuse;\n"
    "layout(location = 3) in vec4 inSpecular;\n"
    "layout(location = 4) in vec4 inTex0;\n"
    "layout(location = 5) in vec4 inTex1;\n"
    "layout(location = 6) in vec4 inTex2;\n"
    "layout(location = 7) in vec4 inTex3;\n"
    "invariant gl_Position;\n"
    // Direct3D clip space to GL: depth 0..1 to -1..1; the picture drawn upside down so every
    // target holds its top row first; pixel centres moved from integer to half-integer positions.
    "vec4 ekFinishPosition(vec4 p) {\n"
    "    return vec4(p.x + p.w / ekViewport.z, -p.y + p.w / ekViewport.w, 2.0 * p.z - p.w, p.w);\n"
    "}\n"
    // Pretransformed vertices: x, y in target pixels, z depth, w = 1 / rhw.
    "vec4 ekScreenToClip(vec4 p) {\n"
    "    float w = p.w > 0.0 ? 1.0 / p.w : 1.0;\n"
    "    vec2 ndc = vec2(2.0 * (p.x - ekViewport.x) / ekViewport.z - 1.0, 1.0 - 2.0 * (p.y - ekViewport.y) / "
    "ekViewport.w);\n"
    "    return vec4(ndc * w, p.z * w, w);\n"
    "}\n"
    // Linear fog: 1 = no fog, 0 = fog colour; by eye distance or by camera-space depth.
    "float ekFogFactor(vec3 viewPos) {\n"
    "    float d = ekFog.w > 0.5 ? length(viewPos) : viewPos.z;\n"
    "    float span = ekFog.z - ekFog.y;\n"
    "    if (span == 0.0) return d < ekFog.z ? 1.0 : 0.0;\n"
    "    return clamp((ekFog.z - d) / span, 0.0, 1.0);\n"
    "}\n";

const char* const kFragmentPrelude =
    "#version 330 core\n" EK_DEVICE_BLOCK "out vec4 ekFragColour;\n"
    "uniform sampler2D ekStage0; uniform sampler2D ekStage1; uniform sampler2D ekStage2; uniform sampler2D ekStage3;\n"
    "uniform sampler2D ekStage4; uniform sampler2D ekStage5; uniform sampler2D ekStage6; uniform sampler2D ekStage7;\n"
    "bool ekAlphaPasses(float alpha) {\n"
    "    float a = floor(clamp(alpha, 0.0, 1.0) * 255.0 + 0.5);\n"
    "    float r = ekAlphaTest.y;\n"
    "    int f = int(ekAlphaTest.z);\n"
    "    if (f == 1) return false;\n"
    "    if (f == 2) return a < r;\n"
    "    if (f == 3) return a == r;\n"
    "    if (f == 4) return a <= r;\n"
    "    if (f == 5) return a > r;\n"
    "    if (f == 6) return a != r;\n"
    "    if (f == 7) return a >= r;\n"
    "    return true;\n"
    "}\n"
    // Fog (colour only; alpha stays), then the alpha test: the last step of every program (those
    // made for the alpha test off take the fog alone).
    "vec4 ekApplyFog(vec4 c, float fog) {\n"
    "    if (ekFog.x > 0.5) c.rgb = mix(ekFogColour.rgb, c.rgb, fog);\n"
    "    return c;\n"
    "}\n"
    "vec4 ekFinishColour(vec4 c, float fog) {\n"
    "    c = ekApplyFog(c, fog);\n"
    "    if (ekAlphaTest.x > 0.5 && !ekAlphaPasses(c.a)) discard;\n"
    "    return c;\n"
    "}\n";

#undef EK_DEVICE_BLOCK

} // namespace gfx::gl
