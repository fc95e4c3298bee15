/*
 * Replaces the ambient lists with those of another area; area 3 reads
 * "Data/Audio/A03/AmbientData.obj".
 */
#include "audio/audio_manager.h"

#include "app/globals.h"
#include "resources/pack_line_reader.h"
#include "resources/pack_manager.h"

#include <cstdio>

void CAudioManager::LoadAmbientData(int32_t area) {
    // Cleared before the file is opened, so no names of the previous area survive a failed open.
    lists = AmbientData{};
    ambientDelay = 0.0f;
    char path[64];
    std::snprintf(path, sizeof path, "Data/Audio/A%02d/AmbientData.obj", static_cast<int>(area));
    const int32_t handle = g_PackManager.OpenFile(path, PACK_OBJECTS);
    if (handle == kNoFile) return;
    CPackLineReader lines(g_PackManager, handle);
    ReadAmbientData(lines, lists);
    g_PackManager.Close(handle);
}
