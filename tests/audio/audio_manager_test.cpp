// The audio manager on OpenAL Soft's null device (the tests' ALSOFT_DRIVERS), over loose sound files
// written into a fresh folder.
#include "audio/audio_manager.h"

#include "../platform/temp_folder.h"
#include "app/configuration.h"
#include "app/game_timer.h"
#include "app/globals.h"
#include "formats/ambient_data.h"
#include "formats/wav_file.h"
#include "platform/clock/clock.h"
#include "render/camera.h"
#include "resources/pack_manager.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // An ofstream creates a file but not its folders, so these have to exist first.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A tone long enough to keep playing for the whole test.
void WriteTone(const std::string& path, float seconds = 20.0f) {
    // One mono channel at 22050 Hz: the default 20 s gives 441000 samples, 0.1 s gives 2205.
    std::vector<int16_t> samples(static_cast<size_t>(seconds * 22050));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(8000.0 * std::sin(0.1 * static_cast<double>(i)));
    WriteBytes(path, WritePcmWav(samples, 1, 22050));
}

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The manual clock is in place before the timer initialises, so that time moves only when
        // a test advances it and playing times can be checked exactly.
        platform::UseManualClock(100000);
        g_GameTimer.Init();
        g_Config = GameConfig{};
        WriteTone("Data/Audio/Click.wav");
        WriteTone("Data/Audio/Growl.wav");
        WriteTone("Data/Audio/Day.wav");
        WriteTone("Data/Audio/Night.wav");
        g_PackManager.Open(true);
    }
    // The managers, the timer and g_Config are globals shared by the tests, so what a test changed
    // is undone here. The sounds go first, while the pack manager and the manual clock are still
    // in place.
    void TearDown() override {
        g_AudioManager.Release();
        g_AudioManager.LoadAmbientData(0);
        g_PackManager.Shutdown();
        g_Config = GameConfig{};
        platform::UseSystemClock();
    }

    // Kept apart from SetUp so that a test can change g_Config before Init, as the tests for
    // switched-off audio and for the debug log do.
    void Start() {
        ASSERT_EQ(g_AudioManager.Init(), 0);
        ASSERT_TRUE(g_AudioManager.On());
    }

    // Moves the real clock on by whole timer steps.
    static void Wait(uint32_t ms) {
        // The clock advances in steps with a timer update after each, so no single update sees
        // more than kMaximumStepMs. A time that is not a multiple of the step is rounded up to the
        // next whole one.
        for (uint32_t waited = 0; waited < ms; waited += CGameTimer::kMaximumStepMs) {
            platform::AdvanceManualClock(CGameTimer::kMaximumStepMs);
            g_GameTimer.Update();
        }
    }

    // A null name leaves that music list empty, and both sound lists stay empty. The folder A01
    // belongs to the area number 1 that the tests pass to LoadAmbientData.
    static void WriteLists(const char* day, const char* night) {
        std::filesystem::create_directories("Data/Audio/A01");
        std::array<std::vector<std::string>, AMBIENT_LIST_COUNT> lists;
        if (day != nullptr) lists[AMBIENT_DAY_MUSIC] = {day};
        if (night != nullptr) lists[AMBIENT_NIGHT_MUSIC] = {night};
        WriteTextFile("Data/Audio/A01/AmbientData.obj", WriteAmbientData(lists));
    }

    TempFolder folder;
};

TEST_F(AudioManagerTest, WithAudioOffNothingIsCreatedAndEveryCallIsHarmless) {
    g_Config.audio = 0;
    // Switched-off audio is not an error: Init still returns 0, and only On tells the two states
    // apart.
    EXPECT_EQ(g_AudioManager.Init(), 0);
    EXPECT_FALSE(g_AudioManager.On());
    EXPECT_EQ(g_AudioManager.LoadSound("Data/Audio/Click.wav", SOUND_EFFECT, 1, 10), nullptr);
    WriteLists("Data/Audio/Day.wav", "Data/Audio/Night.wav");
    g_AudioManager.LoadAmbientData(1);
    g_AudioManager.Update({});
    g_AudioManager.PlayMusic(MUSIC_NAMED, "Data/Audio/Day.wav", 1);
    EXPECT_FALSE(g_AudioManager.PlayAt("Data/Audio/Growl.wav", {1, 2, 3}));
    g_AudioManager.PauseAll();
    g_AudioManager.ResumeAll();
    g_AudioManager.SetMasterFadeVolume(20);
    // ReleaseSound clears the caller's pointer through a reference, so even the null case needs a
    // variable.
    CGameSound* none = nullptr;
    g_AudioManager.ReleaseSound(none);
    EXPECT_EQ(g_AudioManager.Music(), nullptr);
    EXPECT_EQ(g_AudioManager.SoundCount(), 0);
}

TEST_F(AudioManagerTest, AnInterfaceSoundLoadedTwiceIsOneObjectFreedByTheSecondRelease) {
    Start();
    CGameSound* first = g_AudioManager.LoadSound("Data/Audio/Click.wav", SOUND_EFFECT, 1, 10);
    CGameSound* second = g_AudioManager.LoadSound("Data/Audio/Click.wav", SOUND_EFFECT, 1, 10);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->References(), 2);
    // The count goes from 2 to 1 here and the object stays alive for the second holder; the
    // release through second takes it to 0 and frees the decoded data too.
    g_AudioManager.ReleaseSound(first);
    EXPECT_EQ(first, nullptr) << "the caller's reference is cleared";
    EXPECT_EQ(g_AudioManager.SoundCount(), 1);
    EXPECT_EQ(second->References(), 1);
    g_AudioManager.ReleaseSound(second);
    EXPECT_EQ(g_AudioManager.SoundCount(), 0);
    EXPECT_EQ(g_AudioManager.SharedDataCount(), 0);
}

TEST_F(AudioManagerTest, ThreeCreaturesShareTheFileButEachHasItsOwnPlayingSound) {
    Start();
    CGameSound* sounds[3];
    // Unlike the SOUND_EFFECT above, the same name loaded as SOUND_3D gives a new object each
    // time, because each creature must start and stop on its own. Only the decoded data is shared,
    // and it goes with the last of the three.
    for (CGameSound*& s : sounds)
        s = g_AudioManager.LoadSound("Data/Audio/Growl.wav", SOUND_3D, kCreatureSoundNear, kCreatureSoundFar);
    ASSERT_NE(sounds[0], nullptr);
    EXPECT_NE(sounds[0], sounds[1]);
    EXPECT_NE(sounds[1], sounds[2]);
    EXPECT_EQ(g_AudioManager.SoundCount(), 3);
    EXPECT_EQ(g_AudioManager.SharedDataCount(), 1) << "the file is decoded once";
    sounds[1]->Play(0);
    Wait(500);
    EXPECT_TRUE(sounds[1]->IsPlaying());
    EXPECT_FALSE(sounds[0]->IsPlaying());
    for (CGameSound*& s : sounds)
        g_AudioManager.ReleaseSound(s);
    EXPECT_EQ(g_AudioManager.SharedDataCount(), 0);
}

TEST_F(AudioManagerTest, MissingAndDamagedFilesGiveNoSound) {
    Start();
    // The file exists and begins with the right tag but ends after seven bytes, so the load has to
    // fail in decoding, not in finding the file.
    WriteBytes("Data/Audio/Broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
    EXPECT_EQ(g_AudioManager.LoadSound("Data/Audio/Missing.wav", SOUND_3D, 5, 50), nullptr);
    EXPECT_EQ(g_AudioManager.LoadSound("Data/Audio/Broken.wav", SOUND_EFFECT, 1, 10), nullptr);
    EXPECT_EQ(g_AudioManager.LoadSound("", SOUND_EFFECT, 1, 10), nullptr);
    EXPECT_EQ(g_AudioManager.SoundCount(), 0);
    // A failed load must not leave an entry for its data behind either.
    EXPECT_EQ(g_AudioManager.SharedDataCount(), 0);
}

TEST_F(AudioManagerTest, PauseAndResumeRestartOnlyTheSoundsThatWerePlaying) {
    Start();
    CGameSound* playing = g_AudioManager.LoadSound("Data/Audio/Growl.wav", SOUND_3D, 5, 50);
    CGameSound* neverPlayed = g_AudioManager.LoadSound("Data/Audio/Growl.wav", SOUND_3D, 5, 50);
    CGameSound* stopped = g_AudioManager.LoadSound("Data/Audio/Click.wav", SOUND_EFFECT, 1, 10);
    playing->Play(1);
    stopped->Play(0);
    // This sound has been played but is silent when the pause comes, so a resume must not start it
    // again.
    stopped->Stop();
    Wait(400);
    ASSERT_TRUE(playing->IsPlaying());

    g_AudioManager.PauseAll();
    Wait(400);
    EXPECT_FALSE(playing->IsPlaying());
    EXPECT_EQ(playing->Paused(), 1);
    EXPECT_EQ(neverPlayed->Paused(), 0);
    EXPECT_EQ(stopped->Paused(), 0);
    // The first pause has already silenced the playing sound. Were its mark worked out afresh
    // here, it would drop to 0 and the resume below would leave the sound silent.
    g_AudioManager.PauseAll(); // a second pause changes nothing

    g_AudioManager.ResumeAll();
    Wait(400);
    EXPECT_TRUE(playing->IsPlaying());
    EXPECT_FALSE(neverPlayed->IsPlaying());
    EXPECT_FALSE(stopped->IsPlaying());
    g_AudioManager.ReleaseSound(playing);
    g_AudioManager.ReleaseSound(neverPlayed);
    g_AudioManager.ReleaseSound(stopped);
}

TEST_F(AudioManagerTest, APauseKeepsTheSoundsPlaceAndAResumeContinuesFromThere) {
    Start();
    WriteTone("Data/Audio/Second.wav", 1.0f);
    CGameSound* sound = g_AudioManager.LoadSound("Data/Audio/Second.wav", SOUND_EFFECT, 1, 10);
    sound->Play(0);
    Wait(600);
    g_AudioManager.PauseAll();
    // Five seconds is far longer than the tone, so a place that moved on during the pause would be
    // past the end by now.
    Wait(5000);
    EXPECT_FALSE(sound->IsPlaying());
    g_AudioManager.ResumeAll();
    Wait(300);
    EXPECT_TRUE(sound->IsPlaying()) << "0.9 s of the second played";
    Wait(200);
    EXPECT_FALSE(sound->IsPlaying()) << "1.1 s played: at its end";
    g_AudioManager.ReleaseSound(sound);
}

TEST_F(AudioManagerTest, EmptyOrMissingListsStartNothing) {
    Start();
    g_AudioManager.LoadAmbientData(1); // no file
    for (int frame = 0; frame < 5; ++frame) {
        Wait(50);
        g_AudioManager.Update({});
    }
    EXPECT_EQ(g_AudioManager.Music(), nullptr);
    EXPECT_EQ(g_AudioManager.Ambient(), nullptr);
    // A day list alone: at night nothing plays.
    WriteLists("Data/Audio/Day.wav", nullptr);
    g_AudioManager.LoadAmbientData(1);
    // The first value at 0 selects the night side. Its list is empty, and the day list must not
    // stand in for it.
    g_AudioManager.Update({0.0f, 1.0f, false});
    EXPECT_EQ(g_AudioManager.Music(), nullptr);
    EXPECT_EQ(g_AudioManager.SoundCount(), 0);
}

TEST_F(AudioManagerTest, AtSunsetTheDayTrackStopsAndANightTrackStarts) {
    Start();
    WriteLists("Data/Audio/Day.wav", "Data/Audio/Night.wav");
    g_AudioManager.LoadAmbientData(1);
    g_AudioManager.Update({1.0f, 0.0f, false});
    ASSERT_NE(g_AudioManager.Music(), nullptr);
    EXPECT_STREQ(g_AudioManager.Music()->Name(), "Data/Audio/Day.wav");
    // The factors expected in this test fit 50 plus 500 times the value passed, held at 100: 1.0
    // gives 100, 0.02 gives 60, and 0.01 at night gives 55.
    EXPECT_EQ(g_AudioManager.MusicVolumeFactor(), 100.0f);
    Wait(500);
    g_AudioManager.Update({0.02f, 0.0f, false});
    EXPECT_STREQ(g_AudioManager.Music()->Name(), "Data/Audio/Day.wav") << "a low sun still counts as day";
    EXPECT_FLOAT_EQ(g_AudioManager.MusicVolumeFactor(), 60.0f);

    // Day ends only when the first value reaches 0; the second value then sets the night volume.
    g_AudioManager.Update({0.0f, 0.01f, false});
    EXPECT_EQ(g_AudioManager.Selector(), 1);
    ASSERT_NE(g_AudioManager.Music(), nullptr);
    EXPECT_STREQ(g_AudioManager.Music()->Name(), "Data/Audio/Night.wav");
    EXPECT_FLOAT_EQ(g_AudioManager.MusicVolumeFactor(), 55.0f);
    EXPECT_EQ(g_AudioManager.SoundCount(), 1) << "the day track was released";

    // In the main menu the music is left to the menu.
    g_AudioManager.Update({1.0f, 0.0f, true});
    // The value 1.0 would select day, but the menu flag keeps the night selector as it was.
    EXPECT_EQ(g_AudioManager.Selector(), 1);
}

TEST_F(AudioManagerTest, AFadeLeavesTheConfiguredMasterVolumeAsThePlayerSetIt) {
    Start();
    g_Config.masterVolume = 60;
    CCamera camera;
    // DrawFade is what carries the fade to the audio manager, so each clock step is followed by a
    // call. The game timer is not updated here: the fade has to follow the clock itself. One of
    // two seconds gives 50, both give 0.
    camera.StartFadeOut(2.0f, 1);
    platform::AdvanceManualClock(1000);
    camera.DrawFade();
    EXPECT_FLOAT_EQ(g_AudioManager.FadeFactor(), 50.0f);
    platform::AdvanceManualClock(1000);
    camera.DrawFade();
    EXPECT_FLOAT_EQ(g_AudioManager.FadeFactor(), 0.0f);
    camera.StartFadeIn(3.0f, 1);
    platform::AdvanceManualClock(3000);
    camera.DrawFade();
    EXPECT_FLOAT_EQ(g_AudioManager.FadeFactor(), 100.0f);
    // The fade is kept as a factor of its own, so the configured 60 never has to be restored.
    EXPECT_EQ(g_Config.masterVolume, 60);
}

TEST_F(AudioManagerTest, OneShotsAreLetGoWhenTheyEnd) {
    Start();
    WriteTone("Data/Audio/Short.wav", 0.1f);
    // PlayAt hands back no pointer, so the manager holds the only reference and has to drop it in
    // Update.
    ASSERT_TRUE(g_AudioManager.PlayAt("Data/Audio/Short.wav", {3, 0, 4}));
    EXPECT_EQ(g_AudioManager.SoundCount(), 1);
    Wait(200);
    // The tone ended after 100 ms, but at 200 ms the 250 ms grace still holds it; the update at
    // 300 ms lets it go. The menu flag keeps music out of the count.
    g_AudioManager.Update({1.0f, 0.0f, true});
    EXPECT_EQ(g_AudioManager.SoundCount(), 1) << "the start grace of a quarter second";
    Wait(100);
    g_AudioManager.Update({1.0f, 0.0f, true});
    EXPECT_EQ(g_AudioManager.SoundCount(), 0);
}

TEST_F(AudioManagerTest, ReleaseLetsGoOfEverySoundLeft) {
    // Set before Start so that the log is already on when Release reports to debug.txt.
    g_Config.debugOut = 1;
    Start();
    // The returned pointer is dropped on purpose: a reference nobody gives back is what Release
    // must report as lost.
    g_AudioManager.LoadSound("Data/Audio/Click.wav", SOUND_EFFECT, 1, 10);
    g_AudioManager.PlayMusic(MUSIC_NAMED, "Data/Audio/Day.wav", 1);
    g_AudioManager.Release();
    EXPECT_FALSE(g_AudioManager.On());
    EXPECT_EQ(g_AudioManager.SoundCount(), 0);
    const std::string log = ReadTextFile("debug.txt");
    EXPECT_NE(log.find("\tSound lost! (Name: Data/Audio/Click.wav)"), std::string::npos) << log;
    EXPECT_EQ(log.find("Day.wav"), std::string::npos) << "the music is stopped, not lost";
}

} // namespace
