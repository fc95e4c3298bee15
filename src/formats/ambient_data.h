// "Data/Audio/A%02d/AmbientData.obj": the music and the ambient sounds of one area, by day and by
// night. Three free lines; a labelled count of day music tracks, then one file name per line; the
// same for night music; three free lines; the same for day and night ambient sounds. File-name
// lines are whole lines (no label column). Read by the audio manager, written by the generator.
#pragma once

#include "formats/line_reader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum AmbientListKind : int32_t {
    AMBIENT_DAY_MUSIC,
    AMBIENT_NIGHT_MUSIC,
    AMBIENT_DAY_SOUNDS,
    AMBIENT_NIGHT_SOUNDS,
    AMBIENT_LIST_COUNT
};

constexpr int32_t kAmbientListCapacity = 32;
constexpr size_t kAmbientNameCapacity = 255; // 254 characters and the terminator

struct AmbientList {
    int32_t count = 0; // 0..kAmbientListCapacity
    char names[kAmbientListCapacity][kAmbientNameCapacity] = {};
};

struct AmbientData {
    AmbientList lists[AMBIENT_LIST_COUNT];
};

// Fills `data` (emptied first). A count outside 0..32 keeps its first 32 names (a negative count
// none) while still reading past every name it announces, so the later lists stay in step; the end
// of the data ends every list.
void ReadAmbientData(LineReader& lines, AmbientData& data);
// Throws std::invalid_argument for a list of more than 32 names or a name the reader would cut.
std::string WriteAmbientData(const std::array<std::vector<std::string>, AMBIENT_LIST_COUNT>& lists);
