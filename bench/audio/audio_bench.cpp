// The audio manager's per-frame cost: the update (listener, music and ambient rules, ended one-shot
// sounds) and the repositioning of every playing creature sound, with 0 and with 32 sounds playing
// on OpenAL Soft's null device.
#include "app/configuration.h"
#include "app/game_timer.h"
#include "app/globals.h"
#include "audio/audio_manager.h"
#include "formats/wav_file.h"
#include "platform/clock/clock.h"
#include "resources/pack_manager.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

// Brings the manager up over a loose tone in a fresh folder; down again at the end of the run.
class AudioBench {
public:
    AudioBench() : previous_(std::filesystem::current_path()) {
        char pattern[] = "/tmp/ek_audio_bench_XXXXXX";
        folder_ = mkdtemp(pattern);
        std::filesystem::current_path(folder_);
        std::filesystem::create_directories("Data/Audio");
        std::vector<int16_t> tone(22050 * 30);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = static_cast<int16_t>(6000.0 * std::sin(0.07 * static_cast<double>(i)));
        const std::vector<uint8_t> bytes = WritePcmWav(tone, 1, 22050);
        std::ofstream("Data/Audio/Tone.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        setenv("ALSOFT_DRIVERS", "null", 0);
        platform::UseManualClock(100000);
        g_GameTimer.Init();
        g_Config = GameConfig{};
        g_PackManager.Open(true);
        ok_ = g_AudioManager.Init() == 0 && g_AudioManager.On();
    }
    ~AudioBench() {
        g_AudioManager.Release();
        g_PackManager.Shutdown();
        platform::UseSystemClock();
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    bool Ok() const { return ok_; }

private:
    std::filesystem::path previous_, folder_;
    bool ok_ = false;
};

void BM_AudioFrame(benchmark::State& state) {
    AudioBench bench;
    if (!bench.Ok()) {
        state.SkipWithError("no sound device");
        return;
    }
    std::vector<CGameSound*> sounds;
    for (int64_t i = 0; i < state.range(0); ++i) {
        CGameSound* s =
            g_AudioManager.LoadSound("Data/Audio/Tone.wav", SOUND_3D, kCreatureSoundNear, kCreatureSoundFar);
        if (s == nullptr) {
            state.SkipWithError("sound not loaded");
            return;
        }
        s->SetPosition(static_cast<float>(i), 0, 10);
        s->Play(1);
        sounds.push_back(s);
    }
    const AudioDaylight daylight{1.0f, 0.0f, false};
    float t = 0.0f;
    for (auto _ : state) {
        // One frame: the camera moves the listener, every creature moves its sound, then the update.
        t += 0.02f;
        g_AudioManager.SetListenerPosition({std::sin(t), 2.0f, std::cos(t)});
        g_AudioManager.SetListenerOrientation({0, -0.7f, 0.7f}, {0, 1, 0});
        for (size_t i = 0; i < sounds.size(); ++i)
            if (sounds[i]->IsPlaying()) sounds[i]->SetPosition(static_cast<float>(i) + std::sin(t), 0, 10);
        g_AudioManager.Update(daylight);
    }
    for (CGameSound*& s : sounds)
        g_AudioManager.ReleaseSound(s);
}
BENCHMARK(BM_AudioFrame)->Arg(0)->Arg(32);

} // namespace
