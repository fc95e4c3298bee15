// The game's command line: the switches for headless, reproducible and scripted runs.
// ParseCommandLine only reads; the program applies the options before anything else starts.
#pragma once

#include <cstdint>
#include <string>

struct CommandLineOptions {
    bool headless = false;    // offscreen video, null audio, message boxes that never wait
    int32_t frames = 0;       // quit after this many frames; 0 runs until the player quits
    uint32_t fixedStepMs = 0; // the clock advances exactly this much per frame; 0 is the real clock
    bool seedFixed = false;   // seed the random generator with `seed` wherever it seeds from the clock
    uint32_t seed = 0;
    std::string scriptPath;     // timed input to replay
    std::string screenshotPath; // PNG of the last frame, written at exit
    int32_t restoreSlot = -1;   // a save slot to start from (its backups when it is refused); -1 none
};

enum class CommandLineResult { Run, Help, Error };

// Fills `options`; on Error `message` says what was wrong (unknown option, missing or bad value).
CommandLineResult ParseCommandLine(int argc, const char* const* argv, CommandLineOptions& options,
                                   std::string& message);

// The --help text.
const char* CommandLineUsage();
