// The description file of a static object (trees, stones, buildings, bridges, fences, restorers,
// teleports): three free lines, the class and type names, a free line, the mesh path, then (not
// for stones) the texture's mip-level count and path, then effect blocks, each a free label line
// and an effect line naming the kind, followed by that kind's own lines. An effect line holding
// "//--" ends the file.
// The reader keeps every block it recognises with its raw lines (label column included), so that
// each effect's loader takes its values from the block; kinds it does not know have no lines and
// are kept with none. It never reads past the end of the data: a file without its end marker ends
// where the data ends, and each block stops at the end of the data too.
#pragma once

#include "formats/line_reader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The numbers of the effect kinds whose lines follow their effect line in an object file.
namespace effect_kind {
constexpr int32_t kChrome = 1010;
constexpr int32_t kGlass = 1011;
constexpr int32_t kLightMaps = 1020;
constexpr int32_t kSelfIlluminate = 1021;
constexpr int32_t kLeaves = 1022;
constexpr int32_t kSimpleLights = 1030;
constexpr int32_t kDirectLights = 1031;
constexpr int32_t kSpots = 1040;
constexpr int32_t kFlame = 1050;
constexpr int32_t kCollisionModel = 1060;
constexpr int32_t kCollisionModel2 = 1061;
} // namespace effect_kind

// Light-map and self-illumination blocks name at most this many textures; a larger count reads
// only this many texture lines.
constexpr int32_t kMaxEffectTextures = 8;

struct EffectBlock {
    int32_t kind = 0;
    std::string name;               // the effect line's value as written
    std::vector<std::string> lines; // the block's own lines, whole (LabelValue gives each value)
};

struct StaticObjectDescription {
    std::string className;
    std::string typeName;
    std::string mesh;
    int32_t mipLevels = 0;
    std::string texture; // empty: no texture (stones never read one)
    std::vector<EffectBlock> effects;
    bool ended = false; // the "//--" line was found
};

// The type name that makes an object a stone: stones have no mip-level and texture lines.
constexpr std::string_view kStoneTypeName = "GTYPE_STONE";

// The kind of an effect name as the game numbers it (1000 for a name it does not know).
using EffectKindParser = int32_t (*)(std::string_view name);

// Reads a description file. `effectKind` maps each effect line's value to its kind.
StaticObjectDescription ReadStaticObjectDescription(LineReader& lines, EffectKindParser effectKind);

// How many lines follow the effect line of `kind`; for light-maps and self-illumination the count
// depends on the texture count, the block's second line, so `linesSoFar` are the block's lines
// read so far. Returns the count once it is known (kinds without lines give 0).
size_t EffectBlockLength(int32_t kind, const std::vector<std::string>& linesSoFar);

// The file as the game reads it (CR LF line ends). Each effect block is written as its name and
// its lines, which must be whole lines with their label columns (DescriptionWriter spelling).
// Throws std::invalid_argument for a line that does not fit.
std::string WriteStaticObjectDescription(const StaticObjectDescription& description, const char* title);

// One line of an effect block for the writer: the label padded to its column, then the value.
std::string EffectValueLine(std::string_view label, std::string_view value);
// A colour line of the flame and spot blocks: R and G in 3 characters each with one separator after
// them, B up to the end of the line.
std::string EffectColourLine(std::string_view label, int red, int green, int blue);
