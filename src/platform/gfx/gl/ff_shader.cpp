#include "platform/gfx/gl/ff_shader.h"

#include "math/fnv_hash.h"
#include "platform/gfx/gl/device_uniforms.h"

namespace gfx::gl {

size_t FfKeyHash::operator()(const FfKey& key) const {
    FnvHash hash;
    hash.MixBytes(&key, sizeof key);
    return static_cast<size_t>(hash.Value());
}

namespace {

bool HasDiffuse(uint32_t fvf) {
    return (fvf & FVF_DIFFUSE) != 0;
}
bool HasSpecular(uint32_t fvf) {
    return (fvf & FVF_SPECULAR) != 0;
}
bool IsScreenSpace(uint32_t fvf) {
    return (fvf & FVF_POSITION_MASK) == FVF_XYZRHW;
}
int TexSets(uint32_t fvf) {
    return static_cast<int>((fvf & FVF_TEXCOUNT_MASK) >> FVF_TEXCOUNT_SHIFT);
}

uint8_t ResolveSource(uint32_t source, uint32_t fvf, bool colourVertex) {
    if (!colourVertex) return FFSRC_MATERIAL;
    if (source == MCS_COLOR1 && HasDiffuse(fvf)) return FFSRC_DIFFUSE;
    if (source == MCS_COLOR2 && HasSpecular(fvf)) return FFSRC_SPECULAR;
    return FFSRC_MATERIAL;
}

bool ArgReadsTexture(uint8_t arg) {
    return (arg & TA_SELECTMASK) == TA_TEXTURE;
}

// Which arguments an operation reads: 1 = arg1, 2 = arg2, 4 = arg0.
int ArgsUsed(uint8_t op) {
    switch (op) {
    case TOP_SELECTARG1:
        return 1;
    case TOP_SELECTARG2:
        return 2;
    case TOP_BUMPENVMAP:
    case TOP_DISABLE:
        return 0;
    default:
        return 3;
    }
}

bool StageSamples(const FfStageKey& s) {
    if (s.colourOp == TOP_BUMPENVMAP || s.colourOp == TOP_BLENDTEXTUREALPHA || s.alphaOp == TOP_BLENDTEXTUREALPHA)
        return true;
    const int c = ArgsUsed(s.colourOp), a = ArgsUsed(s.alphaOp);
    return ((c & 1) && ArgReadsTexture(s.colourArg1)) || ((c & 2) && ArgReadsTexture(s.colourArg2)) ||
           ((a & 1) && ArgReadsTexture(s.alphaArg1)) || ((a & 2) && ArgReadsTexture(s.alphaArg2));
}

} // namespace

FfKey BuildFfKey(const uint32_t* rs, const uint32_t* const* ts, uint32_t fvf, uint16_t lightTypes,
                 uint8_t boundStages) {
    FfKey key;
    key.fvf = fvf;
    const bool screen = IsScreenSpace(fvf);
    if (!screen && rs[RS_LIGHTING] != 0) {
        const bool colourVertex = rs[RS_COLORVERTEX] != 0;
        key.lighting = 1;
        key.specular = rs[RS_SPECULARENABLE] != 0 ? 1 : 0;
        key.localViewer = rs[RS_LOCALVIEWER] != 0 ? 1 : 0;
        key.normalize = rs[RS_NORMALIZENORMALS] != 0 ? 1 : 0;
        key.diffuseSource = ResolveSource(rs[RS_DIFFUSEMATERIALSOURCE], fvf, colourVertex);
        key.ambientSource = ResolveSource(rs[RS_AMBIENTMATERIALSOURCE], fvf, colourVertex);
        key.specularSource = ResolveSource(rs[RS_SPECULARMATERIALSOURCE], fvf, colourVertex);
        key.emissiveSource = ResolveSource(rs[RS_EMISSIVEMATERIALSOURCE], fvf, colourVertex);
        key.lightTypes = lightTypes;
    } else {
        key.specular = rs[RS_SPECULARENABLE] != 0 && HasSpecular(fvf) ? 1 : 0;
    }
    key.flat = rs[RS_SHADEMODE] == SHADE_FLAT ? 1 : 0;
    key.alphaTest = rs[RS_ALPHATESTENABLE] != 0 ? 1 : 0;
    int count = 0;
    for (; count < kMaxTextureStages; ++count) {
        const uint32_t* s = ts[count];
        if (EndsStageCascade(s[TSS_COLOROP])) break;
        FfStageKey& k = key.stages[count];
        k.colourOp = static_cast<uint8_t>(s[TSS_COLOROP]);
        k.colourArg1 = static_cast<uint8_t>(s[TSS_COLORARG1]);
        k.colourArg2 = static_cast<uint8_t>(s[TSS_COLORARG2]);
        k.colourArg0 = static_cast<uint8_t>(s[TSS_COLORARG0]);
        k.alphaOp = static_cast<uint8_t>(s[TSS_ALPHAOP]);
        k.alphaArg1 = static_cast<uint8_t>(s[TSS_ALPHAARG1]);
        k.alphaArg2 = static_cast<uint8_t>(s[TSS_ALPHAARG2]);
        k.alphaArg0 = static_cast<uint8_t>(s[TSS_ALPHAARG0]);
        k.result = s[TSS_RESULTARG] == TA_TEMP ? TA_TEMP : TA_CURRENT;
        if (StageSamples(k) && ((boundStages >> count) & 1u) == 0) {
            // Untextured casters of the shadow pass draw millions of pixels: no lookup of white.
            k.unbound = 1;
        } else if (StageSamples(k)) {
            const uint32_t index = s[TSS_TEXCOORDINDEX];
            k.texSet = static_cast<uint8_t>(index & 7u);
            k.texGen = screen ? 0 : static_cast<uint8_t>((index >> 16) & 3u);
            const uint32_t ttf = s[TSS_TEXTURETRANSFORMFLAGS];
            k.transformCount = screen ? 0 : static_cast<uint8_t>(ttf & 7u);
            k.projected = (ttf & TTF_PROJECTED) != 0 && k.transformCount > 1 ? 1 : 0;
        }
    }
    key.stageCount = static_cast<uint8_t>(count);
    return key;
}

namespace {

const char* SourceExpression(uint8_t source, const char* material) {
    switch (source) {
    case FFSRC_DIFFUSE:
        return "inDiffuse";
    case FFSRC_SPECULAR:
        return "inSpecular";
    default:
        return material;
    }
}

// The input vector of a texture set, padded as the fixed-function pipeline pads it: the first
// missing component 1, the rest 0.
std::string TexSetExpression(uint32_t fvf, int set) {
    if (set >= TexSets(fvf)) return "vec4(0.0, 0.0, 1.0, 0.0)";
    const std::string in = "inTex" + std::to_string(set);
    switch (FvfTexCoordFloats(fvf, set)) {
    case 1:
        return "vec4(" + in + ".x, 1.0, 0.0, 0.0)";
    case 3:
        return "vec4(" + in + ".xyz, 1.0)";
    case 4:
        return in;
    default:
        return "vec4(" + in + ".xy, 1.0, 0.0)";
    }
}

// One light of a known kind, `light` naming its entry of the uniform block.
void AppendLight(std::string& s, const FfKey& key, const std::string& light, uint32_t type) {
    s += "    {\n"
         "        vec3 toLight;\n"
         "        float att = 1.0;\n";
    if (type == LIGHT_DIRECTIONAL) {
        s += "        toLight = -" + light + ".direction.xyz;\n";
    } else {
        s += "        vec3 d = " + light +
             ".position.xyz - viewPos;\n"
             "        float dist = length(d);\n"
             "        toLight = dist > 0.0 ? d / dist : vec3(0.0, 0.0, -1.0);\n"
             "        vec3 a = " +
             light +
             ".attenuation.xyz;\n"
             "        float den = a.x + a.y * dist + a.z * dist * dist;\n"
             // Nothing beyond the range. A zero denominator (all factors 0) means full light; nearer
             // than 1 unit never brightens past 1.
             "        att = dist > " +
             light + ".direction.w ? 0.0 : den > 0.0 ? min(1.0, 1.0 / den) : 1.0;\n";
        if (type == LIGHT_SPOT) {
            s += "        float rho = dot(-toLight, " + light +
                 ".direction.xyz);\n"
                 "        float inner = " +
                 light + ".spot.x, outer = " + light +
                 ".spot.y;\n"
                 "        if (rho <= outer) att = 0.0;\n"
                 "        else if (rho < inner) att *= pow((rho - outer) / max(inner - outer, 1e-6), " +
                 light + ".attenuation.w);\n";
        }
    }
    s += "        ambient += " + light +
         ".ambient.rgb * att;\n"
         "        float ndl = dot(normal, toLight);\n"
         "        if (ndl > 0.0) {\n"
         "            diffuse += " +
         light + ".diffuse.rgb * (ndl * att);\n";
    if (key.specular) {
        s += key.localViewer ? "            vec3 h = normalize(normalize(-viewPos) + toLight);\n"
                             : "            vec3 h = normalize(vec3(0.0, 0.0, -1.0) + toLight);\n";
        // pow(0, y) is undefined in GLSL for y <= 0; the fixed-function pipeline gives x^0 = 1.
        s += "            float ndh = max(dot(normal, h), 0.0);\n"
             "            float shine = ekMatPower.x > 0.0 ? pow(ndh, ekMatPower.x) : 1.0;\n"
             "            specular += " +
             light + ".specular.rgb * (shine * att);\n";
    }
    s += "        }\n"
         "    }\n";
}

void AppendLighting(std::string& s, const FfKey& key) {
    s += "    vec4 md = " + std::string(SourceExpression(key.diffuseSource, "ekMatDiffuse")) + ";\n";
    s += "    vec4 ma = " + std::string(SourceExpression(key.ambientSource, "ekMatAmbient")) + ";\n";
    s += "    vec4 ms = " + std::string(SourceExpression(key.specularSource, "ekMatSpecular")) + ";\n";
    s += "    vec4 me = " + std::string(SourceExpression(key.emissiveSource, "ekMatEmissive")) + ";\n";
    s += "    vec3 ambient = ekAmbient.rgb, diffuse = vec3(0.0), specular = vec3(0.0);\n";
    for (int i = 0; i < kMaxLights; ++i) {
        const uint32_t type = (key.lightTypes >> (2 * i)) & 3u;
        if (type == 0) break;
        AppendLight(s, key, "ekLights[" + std::to_string(i) + "]", type);
    }
    s += "    vDiffuse = vec4(clamp(me.rgb + ma.rgb * ambient + md.rgb * diffuse, 0.0, 1.0), clamp(md.a, 0.0, 1.0));\n"
         "    vSpecular = vec4(clamp(ms.rgb * specular, 0.0, 1.0), clamp(ms.a, 0.0, 1.0));\n";
}

std::string Interpolation(const FfKey& key) {
    return key.flat ? "flat " : "";
}

} // namespace

std::string FfVertexSource(const FfKey& key) {
    const uint32_t fvf = key.fvf;
    const bool screen = IsScreenSpace(fvf);
    const bool hasNormal = (fvf & FVF_NORMAL) != 0;
    std::string s = kVertexPrelude;
    s += Interpolation(key) + "out vec4 vDiffuse;\n" + Interpolation(key) + "out vec4 vSpecular;\nout float vFog;\n";
    for (int i = 0; i < key.stageCount; ++i)
        s += "out vec4 vTex" + std::to_string(i) + ";\n";
    s += "void main() {\n";
    if (screen) {
        s += "    gl_Position = ekFinishPosition(ekScreenToClip(inPosition));\n"
             "    vec3 viewPos = vec3(0.0);\n"
             "    vec3 normal = vec3(0.0);\n"
             "    vFog = 1.0;\n";
    } else {
        s += "    vec4 position = vec4(inPosition.xyz, 1.0);\n"
             "    gl_Position = ekFinishPosition(ekWorldViewProj * position);\n"
             "    vec3 viewPos = (ekWorldView * position).xyz;\n"
             "    vFog = ekFogFactor(viewPos);\n";
        s += hasNormal ? "    vec3 normal = (ekNormalMatrix * vec4(inNormal, 0.0)).xyz;\n"
                       : "    vec3 normal = vec3(0.0);\n";
        if (key.normalize && hasNormal) s += "    if (dot(normal, normal) > 0.0) normal = normalize(normal);\n";
    }
    if (key.lighting) {
        AppendLighting(s, key);
    } else {
        s += HasDiffuse(fvf) ? "    vDiffuse = inDiffuse;\n" : "    vDiffuse = vec4(1.0);\n";
        s += HasSpecular(fvf) ? "    vSpecular = inSpecular;\n" : "    vSpecular = vec4(0.0);\n";
    }
    for (int i = 0; i < key.stageCount; ++i) {
        const FfStageKey& st = key.stages[i];
        const std::string out = "vTex" + std::to_string(i);
        std::string source;
        switch (st.texGen) {
        case 1:
            source = "vec4(normal, 1.0)";
            break;
        case 2:
            source = "vec4(viewPos, 1.0)";
            break;
        case 3:
            s += key.localViewer || !key.lighting ? "    vec3 eye" + std::to_string(i) + " = -normalize(viewPos);\n"
                                                  : "    vec3 eye" + std::to_string(i) + " = vec3(0.0, 0.0, -1.0);\n";
            source =
                "vec4(2.0 * dot(eye" + std::to_string(i) + ", normal) * normal - eye" + std::to_string(i) + ", 1.0)";
            break;
        default:
            source = TexSetExpression(fvf, st.texSet);
            break;
        }
        if (st.transformCount > 0 && i < kTextureTransforms) {
            s += "    " + out + " = ekTextureMatrix[" + std::to_string(i) + "] * " + source + ";\n";
        } else {
            s += "    " + out + " = " + source + ";\n";
        }
    }
    s += "}\n";
    return s;
}

namespace {

std::string ArgExpression(uint8_t arg) {
    std::string base;
    switch (arg & TA_SELECTMASK) {
    case TA_DIFFUSE:
        base = "vDiffuse";
        break;
    case TA_CURRENT:
        base = "current";
        break;
    case TA_TEXTURE:
        base = "tex";
        break;
    case TA_TFACTOR:
        base = "ekTextureFactor";
        break;
    case TA_SPECULAR:
        base = "vSpecular";
        break;
    case TA_TEMP:
        base = "temp";
        break;
    default:
        base = "current";
        break;
    }
    if (arg & TA_ALPHAREPLICATE) base = base + ".aaaa";
    if (arg & TA_COMPLEMENT) base = "(vec4(1.0) - " + base + ")";
    return base;
}

// The operation's result over the channels named by `swizzle` (".rgb" or ".a").
std::string OpExpression(uint8_t op, uint8_t a1, uint8_t a2, uint8_t a0, const std::string& swizzle) {
    const std::string x = ArgExpression(a1) + swizzle, y = ArgExpression(a2) + swizzle;
    (void)a0; // no three-argument operation is emulated
    switch (op) {
    case TOP_SELECTARG1:
        return x;
    case TOP_SELECTARG2:
        return y;
    case TOP_MODULATE:
        return x + " * " + y;
    case TOP_MODULATE2X:
        return "2.0 * " + x + " * " + y;
    case TOP_MODULATE4X:
        return "4.0 * " + x + " * " + y;
    case TOP_ADD:
        return x + " + " + y;
    case TOP_ADDSIGNED:
        return x + " + " + y + " - 0.5";
    case TOP_SUBTRACT:
        return x + " - " + y;
    case TOP_BLENDDIFFUSEALPHA:
        return "mix(" + y + ", " + x + ", vDiffuse.a)";
    case TOP_BLENDTEXTUREALPHA:
        return "mix(" + y + ", " + x + ", tex.a)";
    case TOP_BLENDFACTORALPHA:
        return "mix(" + y + ", " + x + ", ekTextureFactor.a)";
    case TOP_BLENDCURRENTALPHA:
        return "mix(" + y + ", " + x + ", current.a)";
    default:
        return x;
    }
}

} // namespace

std::string FfFragmentSource(const FfKey& key) {
    std::string s = kFragmentPrelude;
    s += Interpolation(key) + "in vec4 vDiffuse;\n" + Interpolation(key) + "in vec4 vSpecular;\nin float vFog;\n";
    for (int i = 0; i < key.stageCount; ++i)
        s += "in vec4 vTex" + std::to_string(i) + ";\n";
    s += "void main() {\n"
         "    vec4 current = vDiffuse;\n"
         "    vec4 temp = vec4(0.0);\n"
         "    vec4 tex = vec4(1.0);\n"
         "    vec2 bump = vec2(0.0);\n";
    for (int i = 0; i < key.stageCount; ++i) {
        const FfStageKey& st = key.stages[i];
        const std::string n = std::to_string(i);
        s += "    {\n";
        if (StageSamples(st) && st.unbound == 0) {
            const std::string tc =
                st.projected ? "vTex" + n + ".xy / vTex" + n + "[" + std::to_string(st.transformCount - 1) + "]"
                             : "vTex" + n + ".xy";
            s += "        tex = texture(ekStage" + n + ", " + tc + " + bump);\n";
        } else {
            s += "        tex = vec4(1.0);\n";
        }
        s += "        bump = vec2(0.0);\n";
        const std::string target = st.result == TA_TEMP ? "temp" : "current";
        if (st.colourOp == TOP_BUMPENVMAP) {
            // Signed du, dv through the stage's bump matrix offset the next stage's lookup; the
            // colour carried down the cascade is untouched.
            s += "        bump = vec2(ekBumpMatrix[" + n + "].x * tex.r + ekBumpMatrix[" + n +
                 "].z * tex.g, ekBumpMatrix[" + n + "].y * tex.r + ekBumpMatrix[" + n + "].w * tex.g);\n";
            s += "        vec3 rgb = current.rgb;\n";
        } else if (st.colourOp == TOP_DOTPRODUCT3) {
            s += "        float dot3 = clamp(4.0 * dot(" + ArgExpression(st.colourArg1) + ".rgb - 0.5, " +
                 ArgExpression(st.colourArg2) +
                 ".rgb - 0.5), 0.0, 1.0);\n"
                 "        vec3 rgb = vec3(dot3);\n";
        } else {
            s += "        vec3 rgb = clamp(" +
                 OpExpression(st.colourOp, st.colourArg1, st.colourArg2, st.colourArg0, ".rgb") + ", 0.0, 1.0);\n";
        }
        if (st.colourOp == TOP_DOTPRODUCT3) {
            s += "        float a = dot3;\n";
        } else if (st.alphaOp == TOP_DISABLE || st.alphaOp == 0) {
            s += "        float a = current.a;\n";
        } else {
            s += "        float a = clamp(" + OpExpression(st.alphaOp, st.alphaArg1, st.alphaArg2, st.alphaArg0, ".a") +
                 ", 0.0, 1.0);\n";
        }
        s += "        " + target + " = vec4(rgb, a);\n";
        s += "    }\n";
    }
    if (key.specular) s += "    current.rgb = clamp(current.rgb + vSpecular.rgb, 0.0, 1.0);\n";
    s += key.alphaTest ? "    ekFragColour = ekFinishColour(current, vFog);\n"
                       : "    ekFragColour = ekApplyFog(current, vFog);\n";
    s += "}\n";
    return s;
}

} // namespace gfx::gl
