// The game heard as a player hears it: OpenAL Soft's wave writer records the mix of a scripted run,
// and the recording is read back. Also: a game without sound, by choice or for want of a device,
// runs to its end all the same.
#include "../platform/temp_folder.h"

#include "platform/sound/wav_decoder.h"
#include "support/game_process.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The smallest picture and no shadows: these runs are about what is heard.
constexpr char kSmallWindow[] = "[Video]\nMode=0\nShadows=0\nDetails=0\n";

class SoundRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LinkBuildData()); }
    TempFolder folder;
};

// Loudness of each 20 ms of the recording, per channel.
struct Loudness {
    std::vector<float> left, right;
};

Loudness Measure(const platform::PcmSound& pcm) {
    Loudness out;
    const size_t window = static_cast<size_t>(pcm.rate / 50);
    const size_t frames = pcm.samples.size() / 2;
    for (size_t start = 0; start + window <= frames; start += window) {
        double l = 0.0, r = 0.0;
        for (size_t i = start; i < start + window; ++i) {
            l += std::pow(pcm.samples[2 * i] / 32768.0, 2.0);
            r += std::pow(pcm.samples[2 * i + 1] / 32768.0, 2.0);
        }
        out.left.push_back(static_cast<float>(std::sqrt(l / static_cast<double>(window))));
        out.right.push_back(static_cast<float>(std::sqrt(r / static_cast<double>(window))));
    }
    return out;
}

struct Burst {
    size_t start = 0, end = 0;
    double left = 0.0, right = 0.0;
};

// Stretches louder than `threshold`, apart by at least a quarter of a second of quiet.
std::vector<Burst> Bursts(const Loudness& loudness, float threshold) {
    std::vector<Burst> bursts;
    size_t quiet = 1000;
    for (size_t i = 0; i < loudness.left.size(); ++i) {
        const bool loud = std::max(loudness.left[i], loudness.right[i]) > threshold;
        if (loud) {
            if (quiet >= 12 || bursts.empty()) bursts.push_back({i, i, 0.0, 0.0});
            bursts.back().end = i;
            bursts.back().left += loudness.left[i];
            bursts.back().right += loudness.right[i];
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return bursts;
}

TEST_F(SoundRun, TheRecordingHoldsEachBlowOnTheSideItCameFrom) {
    const std::string recording = (folder.Path() / "heard.wav").string();
    WriteTextFile("alsoft.conf", "[general]\nchannels=stereo\nfrequency=22050\nsample-type=int16\nhrtf=false\n"
                                 "[wave]\nfile=" +
                                     recording + "\n");
    // Music and ambience down to their quietest, so the blows stand out.
    WriteTextFile("Game.ini",
                  std::string(kSmallWindow) + "[Audio]\nMusic volume=0\n[Misc]\nGame menu=0\nTask manager=0\n");
    // The camera of a new game stands on the hero's +z side looking towards -z: its right is -x. After
    // the fade-in a blow comes from the right, then one from the left, each 5 m from the listener;
    // the game waits while each rings out, as the recording runs in real time.
    WriteTextFile("blows.txt", "65 sound Data/Audio/Hro/Hit07.wav -5 0 0\n66 wait 800\n"
                               "67 sound Data/Audio/Hro/Hit07.wav 5 0 0\n68 wait 800\n");
    const ScopedEnvironment driver("ALSOFT_DRIVERS", "wave");
    const ScopedEnvironment config("ALSOFT_CONF", (folder.Path() / "alsoft.conf").string());
    ASSERT_EQ(RunGame({"--headless", "--fixed-step", "50", "--frames", "70", "--script", "blows.txt"}), 0);

    std::vector<uint8_t> bytes;
    {
        const std::string text = ReadTextFile(recording);
        bytes.assign(text.begin(), text.end());
    }
    platform::PcmSound pcm;
    std::string reason;
    ASSERT_TRUE(platform::DecodeWav(bytes, false, pcm, &reason)) << reason;
    ASSERT_EQ(pcm.channels, 2);
    // The people of the village are heard too, from afar: a blow is what stands out of that.
    const Loudness loudness = Measure(pcm);
    float loudest = 0.0f;
    for (size_t i = 0; i < loudness.left.size(); ++i)
        loudest = std::max({loudest, loudness.left[i], loudness.right[i]});
    const std::vector<Burst> bursts = Bursts(loudness, 0.25f * loudest);
    ASSERT_EQ(bursts.size(), 2u) << "two blows, with quiet around them, in " << pcm.samples.size() / 2 << " frames";
    EXPECT_GT(bursts[0].right, 1.5 * bursts[0].left) << "the first blow is on the right";
    EXPECT_GT(bursts[1].left, 1.5 * bursts[1].right) << "the second blow is on the left";
    EXPECT_GT(bursts[1].start, bursts[0].end);
}

TEST_F(SoundRun, WithoutSoundTheGameRunsToItsEnd) {
    WriteTextFile("Game.ini", std::string(kSmallWindow) + "[Audio]\nAudio=0\n[Misc]\nGame menu=0\n");
    EXPECT_EQ(RunGame({"--headless", "--frames", "60"}), 0);
    // No device at all: an audio driver that does not exist.
    WriteTextFile("Game.ini", std::string(kSmallWindow) + "[Misc]\nGame menu=0\nDebug out=1\n");
    const ScopedEnvironment driver("ALSOFT_DRIVERS", "none-such");
    const GameRun run = RunGameCapturingErrors({"--headless", "--frames", "60"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.errors.find("DirectSoundCreate8() failed!"), std::string::npos) << run.errors;
    EXPECT_NE(ReadTextFile("debug.txt").find("Audio off"), std::string::npos);
}

} // namespace
