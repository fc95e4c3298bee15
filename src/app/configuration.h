// The settings of "Game.ini", read once at start-up into g_Config, which lives for the whole process.
// Reading also clamps the values into their ranges and builds the circle tables of the render
// device. Only seven keys are ever written back (Mode, Details, Shadows, the three volumes and
// Lng ID), so hand-edited values of every other key and every other line survive.
#pragma once

#include <cstdint>

constexpr int32_t kDetailsMaximum = 2;
constexpr int32_t kShadowsMaximum = 2;
// A Mode of this value or more selects the desktop's resolution (resolved by the render device).
constexpr int32_t kDesktopVideoMode = 100;

struct GameConfig {
    char version[10] = {'1', '.', '0', '.', '0', ' ', ' ', ' ', ' ', '\0'};
    int32_t videoMode = kDesktopVideoMode; // Video/Mode: index into the render device's video modes
    bool videoModeInFile = false;          // Video/Mode was in the file: a choice the game keeps
    int32_t details = 2;                   // Video/Details: 0..kDetailsMaximum
    int32_t shadows = 2;                   // Video/Shadows: 0 no shadow pass, else map side Shadows x 1024
    bool shadowsInFile = false;            // Video/Shadows was in the file: a choice the game keeps
    int32_t windowed = 0;                  // Video/Windowed: non-zero runs in a window
    int32_t audio = 1;                     // Audio/Audio: 0 switches all sound off
    int32_t masterVolume = 100;            // Audio/Master volume: 0..100 percent
    int32_t musicVolume = 100;             // Audio/Music volume: 0..100 percent
    int32_t effectsVolume = 100;           // Audio/Effects volume: 0..100 percent
    int32_t fileManager = 1;               // Misc/File manager: 0 reads loose files instead of archives
    int32_t taskManager = 1;               // Misc/Task manager: a new game in area 1 plays the introduction
    int32_t gameMenu = 1;                  // Misc/Game menu: 0 starts a new game in area 1 at once
    int32_t debugOut = 0;                  // Misc/Debug out: non-zero writes "debug.txt"
    int32_t bmpToJpg = 1;                  // Misc/BMP to JPG: textures named ".bmp" load the ".jpg"
    int32_t lngId = 1;                     // Misc/Lng ID: 0 Russian, 1 English
};

extern GameConfig g_Config;

// Reads every key (a missing file or key gives its default) from the file of that name in the
// current directory, clamps, and builds the circle tables. Remembers the file for WriteConfiguration.
// Anything there but a regular readable file (a folder, a pipe) counts as missing, is never written
// over, and is reported on stderr.
void ReadConfiguration(const char* fileName);
// Writes the seven written keys with "%d"; creates the file when missing. Returns false when the
// file cannot be written.
bool WriteConfiguration();
// Details and Shadows to 0..their maximum, volumes to 0..100, Lng ID to 0 or 1 (compared unsigned).
void ClampConfiguration();
// The machine's default for Shadows when the file held none: on a software renderer, which cannot
// afford the 2048 x 2048 shadow map, Shadows 1 is written into the file and the log says so. A
// Shadows value read from the file is always kept. Returns whether it changed the setting.
bool ChooseShadowsForRenderer(bool softwareRenderer);
