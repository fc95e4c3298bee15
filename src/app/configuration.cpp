#include "app/configuration.h"

#include "app/circle_tables.h"
#include "app/debug_log.h"
#include "formats/text.h"
#include "platform/fs/folders.h"
#include "platform/fs/profile.h"

#include <cstdio>
#include <cstdlib>

GameConfig g_Config;

namespace {

constexpr size_t kValueCapacity = 128;
// The shadow map a software renderer can afford: 1024 x 1024 (see docs/performance.md).
constexpr int32_t kSoftwareRendererShadows = 1;
constexpr size_t kPathCapacity = 512;
char g_configPath[kPathCapacity + 32] = "Game.ini";

void BuildPath(const char* fileName) {
    char folder[kPathCapacity];
    if (!platform::CurrentDirectory(folder, sizeof folder)) {
        BoundedCopy(g_configPath, fileName);
        return;
    }
    std::snprintf(g_configPath, sizeof g_configPath, "%s/%s", folder, fileName);
}

int32_t ReadInteger(const char* section, const char* key, const char* defaultValue) {
    char value[kValueCapacity];
    platform::ReadProfileString(section, key, defaultValue, value, sizeof value, g_configPath);
    return std::atoi(value);
}

bool WriteInteger(const char* section, const char* key, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return platform::WriteProfileString(section, key, text, g_configPath);
}

// A Video value the machine may choose while the file holds none: whether the file held it.
bool ReadChoice(const char* key, int32_t fallback, int32_t& value) {
    char text[kValueCapacity];
    platform::ReadProfileString("Video", key, "", text, sizeof text, g_configPath);
    const bool inFile = text[0] != '\0';
    value = inFile ? std::atoi(text) : fallback;
    return inFile;
}

int32_t Clamp(int32_t value, int32_t low, int32_t high) {
    return value < low ? low : value > high ? high : value;
}

} // namespace

void ReadConfiguration(const char* fileName) {
    BuildPath(fileName);
    // Read before the debug log can be switched on, so the one place to say it is stderr.
    if (platform::ProfileFileState(g_configPath) == platform::ProfileFile::Unusable)
        std::fprintf(stderr, "emberkeep: %s is not a regular readable file: default settings, and it is not written\n",
                     g_configPath);
    GameConfig& c = g_Config;
    platform::ReadProfileString("Game", "Version", "1.0.1", c.version, sizeof c.version, g_configPath);
    // Mode and Shadows are read with no default first: whether the key is there decides whether the
    // machine may choose.
    c.videoModeInFile = ReadChoice("Mode", kDesktopVideoMode, c.videoMode);
    c.details = ReadInteger("Video", "Details", "2");
    c.shadowsInFile = ReadChoice("Shadows", 2, c.shadows);
    c.windowed = ReadInteger("Video", "Windowed", "0");
    c.audio = ReadInteger("Audio", "Audio", "1");
    c.masterVolume = ReadInteger("Audio", "Master volume", "100");
    c.musicVolume = ReadInteger("Audio", "Music volume", "100");
    c.effectsVolume = ReadInteger("Audio", "Effects volume", "100");
    c.fileManager = ReadInteger("Misc", "File manager", "1");
    c.taskManager = ReadInteger("Misc", "Task manager", "1");
    c.gameMenu = ReadInteger("Misc", "Game menu", "1");
    c.debugOut = ReadInteger("Misc", "Debug out", "0");
    c.bmpToJpg = ReadInteger("Misc", "BMP to JPG", "1");
    c.lngId = ReadInteger("Misc", "Lng ID", "1");
    ClampConfiguration();
    BuildCircleTables(g_CircleTables);
}

bool WriteConfiguration() {
    const GameConfig& c = g_Config;
    bool written = WriteInteger("Video", "Mode", c.videoMode);
    written = WriteInteger("Video", "Details", c.details) && written;
    written = WriteInteger("Video", "Shadows", c.shadows) && written;
    written = WriteInteger("Audio", "Master volume", c.masterVolume) && written;
    written = WriteInteger("Audio", "Music volume", c.musicVolume) && written;
    written = WriteInteger("Audio", "Effects volume", c.effectsVolume) && written;
    written = WriteInteger("Misc", "Lng ID", c.lngId) && written;
    return written;
}

void ClampConfiguration() {
    GameConfig& c = g_Config;
    c.details = Clamp(c.details, 0, kDetailsMaximum);
    c.shadows = Clamp(c.shadows, 0, kShadowsMaximum);
    c.masterVolume = Clamp(c.masterVolume, 0, 100);
    c.musicVolume = Clamp(c.musicVolume, 0, 100);
    c.effectsVolume = Clamp(c.effectsVolume, 0, 100);
    // Compared unsigned, so a negative language id is English too.
    if (static_cast<uint32_t>(c.lngId) > 1) c.lngId = 1;
}

bool ChooseShadowsForRenderer(bool softwareRenderer) {
    GameConfig& c = g_Config;
    if (c.shadowsInFile || !softwareRenderer || c.shadows <= kSoftwareRendererShadows) return false;
    c.shadows = kSoftwareRendererShadows;
    c.shadowsInFile = true;
    WriteConfiguration();
    DebugLog("The graphics driver draws in software: Shadows=1 written to Game.ini (Shadows=2 for the larger "
             "shadow map)");
    return true;
}
