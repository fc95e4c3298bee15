// Internal to the GL backend: the fixed-function pipeline as generated GLSL. The key holds only
// the state that changes the program's text (vertex layout, lighting switches and material
// sources, the kinds of the enabled lights, the active texture stages); everything else (matrices,
// light values, fog and alpha-test values, texture factor) is read from the device uniform block,
// so a handful of programs covers the game. Each enabled light gets straight code for its kind:
// on the software renderer the generic light loop cost more than the rest of a terrain vertex.
// Pure text generation, no GL calls.
#pragma once

#include "platform/gfx/gfx_types.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace gfx::gl {

enum FfColourSource : uint8_t { FFSRC_MATERIAL = 0, FFSRC_DIFFUSE = 1, FFSRC_SPECULAR = 2 };

struct FfStageKey {
    uint8_t colourOp = 0, colourArg1 = 0, colourArg2 = 0, colourArg0 = 0;
    uint8_t alphaOp = 0, alphaArg1 = 0, alphaArg2 = 0, alphaArg0 = 0;
    uint8_t result = 0;
    uint8_t texSet = 0;         // vertex texture set read
    uint8_t texGen = 0;         // TCI mode >> 16
    uint8_t transformCount = 0; // TTF count, 0 = untransformed
    uint8_t projected = 0;
    uint8_t unbound = 0; // no texture on the stage: it reads opaque white without sampling
    uint8_t pad[2] = {};
};

struct FfKey {
    uint32_t fvf = 0;
    uint8_t lighting = 0, specular = 0, localViewer = 0, normalize = 0;
    uint8_t diffuseSource = 0, ambientSource = 0, specularSource = 0, emissiveSource = 0;
    uint8_t flat = 0, stageCount = 0;
    // With lighting: the LightType of each enabled light in the order of the uniform block, two bits
    // each from bit 0 (0 ends the list).
    uint16_t lightTypes = 0;
    // 1: the alpha test is on and the program may discard. Without it the program never discards,
    // so the software renderer can test depth before it shades.
    uint8_t alphaTest = 0;
    uint8_t pad[3] = {};
    FfStageKey stages[kMaxTextureStages];

    bool operator==(const FfKey& other) const { return std::memcmp(this, &other, sizeof(FfKey)) == 0; }
};
static_assert(sizeof(FfKey) == 20 + sizeof(FfStageKey) * kMaxTextureStages, "FfKey must have no hidden padding");

struct FfKeyHash {
    size_t operator()(const FfKey& key) const;
};

// The key of the state given (render states indexed by RenderState, stage states by
// TextureStageState, `lightTypes` packed as FfKey::lightTypes, bit i of `boundStages` set when
// stage i has a texture). Fields that cannot matter are left zero so equal pictures share a key.
FfKey BuildFfKey(const uint32_t* renderStates, const uint32_t* const* stageStates, uint32_t fvf, uint16_t lightTypes,
                 uint8_t boundStages);

std::string FfVertexSource(const FfKey& key);
std::string FfFragmentSource(const FfKey& key);

} // namespace gfx::gl
