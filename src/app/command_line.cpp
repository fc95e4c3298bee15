#include "app/command_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr uint32_t kLongestFixedStepMs = 1000;
constexpr unsigned long long kLastSaveSlot = 99;

// A whole decimal number in [low, high], nothing else on the text.
bool ParseNumber(const char* text, unsigned long long low, unsigned long long high, unsigned long long& value) {
    if (text == nullptr || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(text, &end, 10);
    return errno == 0 && *end == '\0' && value >= low && value <= high;
}

} // namespace

const char* CommandLineUsage() {
    return "Usage: emberkeep [options]\n"
           "  --headless          run without a display or sound card (offscreen video, null audio,\n"
           "                      message boxes go to stderr)\n"
           "  --frames N          quit after N frames\n"
           "  --fixed-step MS     advance the game clock exactly MS milliseconds (1 to 1000) per frame\n"
           "  --seed N            seed the random generator with N instead of the clock\n"
           "  --script FILE       replay the timed input of FILE (see docs/app.md)\n"
           "  --screenshot FILE   save the last frame as a PNG at exit\n"
           "  --restore-save N    start from save slot N (0 to 99); when the slot is refused, from the\n"
           "                      newest of its two automatic backups that loads\n"
           "  --help              show this text\n"
           "The game runs in the folder that holds Data/ and Game.ini.\n";
}

CommandLineResult ParseCommandLine(int argc, const char* const* argv, CommandLineOptions& options,
                                   std::string& message) {
    for (int i = 1; i < argc; ++i) {
        const char* option = argv[i];
        if (std::strcmp(option, "--help") == 0 || std::strcmp(option, "-h") == 0) return CommandLineResult::Help;
        if (std::strcmp(option, "--headless") == 0) {
            options.headless = true;
            continue;
        }
        const bool takesValue = std::strcmp(option, "--frames") == 0 || std::strcmp(option, "--fixed-step") == 0 ||
                                std::strcmp(option, "--seed") == 0 || std::strcmp(option, "--script") == 0 ||
                                std::strcmp(option, "--screenshot") == 0 || std::strcmp(option, "--restore-save") == 0;
        if (!takesValue) {
            message = std::string("unknown option '") + option + "' (try --help)";
            return CommandLineResult::Error;
        }
        if (i + 1 >= argc) {
            message = std::string(option) + " needs a value";
            return CommandLineResult::Error;
        }
        const char* value = argv[++i];
        unsigned long long number = 0;
        if (std::strcmp(option, "--frames") == 0) {
            if (!ParseNumber(value, 1, std::numeric_limits<int32_t>::max(), number)) {
                message = std::string("--frames wants a whole number of frames of at least 1, not '") + value + "'";
                return CommandLineResult::Error;
            }
            options.frames = static_cast<int32_t>(number);
        } else if (std::strcmp(option, "--fixed-step") == 0) {
            if (!ParseNumber(value, 1, kLongestFixedStepMs, number)) {
                message = std::string("--fixed-step wants milliseconds from 1 to 1000, not '") + value + "'";
                return CommandLineResult::Error;
            }
            options.fixedStepMs = static_cast<uint32_t>(number);
        } else if (std::strcmp(option, "--seed") == 0) {
            if (!ParseNumber(value, 0, std::numeric_limits<uint32_t>::max(), number)) {
                message = std::string("--seed wants a whole number from 0 to 4294967295, not '") + value + "'";
                return CommandLineResult::Error;
            }
            options.seedFixed = true;
            options.seed = static_cast<uint32_t>(number);
        } else if (std::strcmp(option, "--restore-save") == 0) {
            if (!ParseNumber(value, 0, kLastSaveSlot, number)) {
                message = std::string("--restore-save wants a slot from 0 to 99, not '") + value + "'";
                return CommandLineResult::Error;
            }
            options.restoreSlot = static_cast<int32_t>(number);
        } else if (*value == '\0') {
            message = std::string(option) + " needs a file name";
            return CommandLineResult::Error;
        } else if (std::strcmp(option, "--script") == 0) {
            options.scriptPath = value;
        } else {
            options.screenshotPath = value;
        }
    }
    return CommandLineResult::Run;
}
