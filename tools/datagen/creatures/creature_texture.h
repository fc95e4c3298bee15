// The painted texture atlas every creature is mapped onto: a 4 x 4 grid of cells, one per material
// (face, hair, skin, tunic, sleeves, trousers, leather, metal, wood, blade, cloak, fur, bone, glow,
// trim, scales), painted from a palette with noise, weave, grain, rivets, stitches and a face on
// the head cell. Lathed and limb parts map u around them with the front (+z) at u = 0.25 and v from
// the top, so the face, lacing and buckles are painted there.
#pragma once

#include "landscape/image_files.h"
#include "mesh/model_mesh.h"

#include <cstdint>

enum CreatureCell : int {
    CELL_FACE,
    CELL_HAIR,
    CELL_SKIN,
    CELL_TUNIC,
    CELL_SLEEVE,
    CELL_TROUSERS,
    CELL_LEATHER,
    CELL_METAL,
    CELL_WOOD,
    CELL_BLADE,
    CELL_CLOAK,
    CELL_FUR,
    CELL_BONE,
    CELL_GLOW,
    CELL_TRIM,
    CELL_SCALES,
};

struct CreaturePalette {
    Rgb skin{200, 150, 115};
    Rgb hair{70, 45, 25};
    Rgb tunic{90, 110, 60};
    Rgb trim{170, 140, 60};
    Rgb trousers{80, 65, 45};
    Rgb leather{95, 60, 35};
    Rgb metal{160, 165, 175};
    Rgb wood{120, 85, 50};
    Rgb cloak{90, 40, 40};
    Rgb fur{110, 100, 90};
    Rgb bone{220, 210, 185};
    Rgb glow{255, 170, 40};
    Rgb eye{60, 90, 140};
};

// How the face cell is painted.
enum class FaceKind { Human, Bearded, Goblin, Skull, Shade, Demon };

struct CreatureTextureStyle {
    FaceKind face = FaceKind::Human;
    bool plateTunic = false; // the tunic cell is armour plates
    bool ragged = false;     // worn, patched cloth
    bool stripedFur = false; // wolf and spider markings
};

constexpr int kCreatureTextureSize = 256;

AtlasRect CellRect(CreatureCell cell);
// The hands and forearms take the lowest quarter of the skin cell and every other skin part
// (CellRect of CELL_SKIN) the rest, so that gloves, drawn over that quarter, cover the hands and
// forearms and nothing else.
AtlasRect HandRect();
RgbImage PaintCreatureTexture(const CreaturePalette& palette, const CreatureTextureStyle& style, uint32_t seed);
