#include "../platform/temp_folder.h"
#include "app/circle_tables.h"
#include "app/configuration.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

class Configuration : public ::testing::Test {
protected:
    void SetUp() override { g_Config = GameConfig{}; }
    TempFolder folder;
};

TEST_F(Configuration, NoFileGivesTheDefaults) {
    ReadConfiguration("Game.ini");
    EXPECT_STREQ(g_Config.version, "1.0.1");
    EXPECT_EQ(g_Config.videoMode, 100);
    EXPECT_EQ(g_Config.details, 2);
    EXPECT_EQ(g_Config.shadows, 2);
    EXPECT_EQ(g_Config.windowed, 0);
    EXPECT_EQ(g_Config.audio, 1);
    EXPECT_EQ(g_Config.masterVolume, 100);
    EXPECT_EQ(g_Config.musicVolume, 100);
    EXPECT_EQ(g_Config.effectsVolume, 100);
    EXPECT_EQ(g_Config.fileManager, 1);
    EXPECT_EQ(g_Config.taskManager, 1);
    EXPECT_EQ(g_Config.gameMenu, 1);
    EXPECT_EQ(g_Config.debugOut, 0);
    EXPECT_EQ(g_Config.bmpToJpg, 1);
    EXPECT_EQ(g_Config.lngId, 1);
}

TEST_F(Configuration, AGameIniThatIsNoRegularFileGivesTheDefaultsAndIsNeverWritten) {
    const struct Case {
        const char* what;
        void (*make)();
        std::filesystem::file_type type;
    } cases[] = {
        {"folder", [] { std::filesystem::create_directory("Game.ini"); }, std::filesystem::file_type::directory},
        {"pipe", [] { ASSERT_EQ(mkfifo("Game.ini", 0600), 0); }, std::filesystem::file_type::fifo},
    };
    for (const Case& c : cases) {
        c.make();
        g_Config = GameConfig{};
        g_Config.shadows = 0;
        testing::internal::CaptureStderr();
        ReadConfiguration("Game.ini"); // a pipe without a writer would block an open
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find("Game.ini is not a regular readable file"), std::string::npos) << c.what;
        EXPECT_EQ(g_Config.shadows, 2) << c.what;
        EXPECT_EQ(g_Config.gameMenu, 1) << c.what;
        EXPECT_FALSE(WriteConfiguration()) << c.what;
        EXPECT_EQ(std::filesystem::symlink_status("Game.ini").type(), c.type) << c.what;
        EXPECT_FALSE(std::filesystem::exists("Game.ini.tmp")) << c.what;
        std::filesystem::remove("Game.ini");
    }
}

TEST_F(Configuration, ValuesAreClampedIntoTheirRanges) {
    struct Case {
        const char* line;
        int32_t GameConfig::*field;
        int32_t expected;
    } cases[] = {
        {"[Misc]\nLng ID=7\n", &GameConfig::lngId, 1},
        {"[Misc]\nLng ID=-1\n", &GameConfig::lngId, 1},
        {"[Misc]\nLng ID=0\n", &GameConfig::lngId, 0},
        {"[Audio]\nMaster volume=150\n", &GameConfig::masterVolume, 100},
        {"[Audio]\nMusic volume=-5\n", &GameConfig::musicVolume, 0},
        {"[Audio]\nEffects volume=40\n", &GameConfig::effectsVolume, 40},
        {"[Video]\nDetails=-3\n", &GameConfig::details, 0},
        {"[Video]\nShadows=9\n", &GameConfig::shadows, 2},
        {"[Video]\nMode=abc\n", &GameConfig::videoMode, 0}, // not a number reads as 0
        {"[Video]\nMode=3 modes\n", &GameConfig::videoMode, 3},
    };
    for (const Case& c : cases) {
        g_Config = GameConfig{};
        WriteTextFile("Game.ini", c.line);
        ReadConfiguration("Game.ini");
        EXPECT_EQ(g_Config.*c.field, c.expected) << c.line;
    }
}

TEST_F(Configuration, VersionKeepsNineCharacters) {
    WriteTextFile("Game.ini", "[Game]\nVersion=1.0.1-beta-long\n");
    ReadConfiguration("Game.ini");
    EXPECT_STREQ(g_Config.version, "1.0.1-bet");
}

TEST_F(Configuration, WriteBackKeepsEveryOtherKeyAndLine) {
    const std::string handEdited = "[Game]\r\nVersion=2.0\r\n; my settings\r\n[Video]\r\nMode=1\r\nWindowed=1\r\n"
                                   "[Audio]\r\nAudio=0\r\n[Misc]\r\nDebug out=1\r\nMy own key=keep me\r\n";
    WriteTextFile("Game.ini", handEdited);
    ReadConfiguration("Game.ini");
    g_Config.videoMode = 4;
    g_Config.masterVolume = 30;
    ASSERT_TRUE(WriteConfiguration());
    EXPECT_EQ(ReadTextFile("Game.ini"), "[Game]\r\nVersion=2.0\r\n; my settings\r\n[Video]\r\nMode=4\r\nWindowed=1\r\n"
                                        "Details=2\r\nShadows=2\r\n[Audio]\r\nAudio=0\r\nMaster volume=30\r\n"
                                        "Music volume=100\r\nEffects volume=100\r\n[Misc]\r\nDebug out=1\r\n"
                                        "My own key=keep me\r\nLng ID=1\r\n");
}

TEST_F(Configuration, WritingNeverAddsTheReadOnlyKeys) {
    ReadConfiguration("Game.ini");
    ASSERT_TRUE(WriteConfiguration());
    const std::string written = ReadTextFile("Game.ini");
    EXPECT_EQ(written, "[Video]\nMode=100\nDetails=2\nShadows=2\n[Audio]\nMaster volume=100\nMusic volume=100\n"
                       "Effects volume=100\n[Misc]\nLng ID=1\n");
    for (const char* key :
         {"Windowed", "Audio=", "Version", "File manager", "Task manager", "Game menu", "Debug out", "BMP to JPG"})
        EXPECT_EQ(written.find(key), std::string::npos) << key;
}

TEST_F(Configuration, CircleTablesAreUnitCirclesThatClose) {
    ReadConfiguration("Game.ini");
    const CircleTables& t = g_CircleTables;
    EXPECT_NEAR(t.ringY[0].x, 1.0f, 1e-6f);
    EXPECT_NEAR(t.ringY[32].x, 1.0f, 1e-5f); // the last vertex closes the ring
    EXPECT_NEAR(t.ringY[32].z, 0.0f, 1e-5f);
    // A left-handed turn about Y by a quarter takes +x to -z.
    EXPECT_NEAR(t.ringY[8].z, -1.0f, 1e-5f);
    EXPECT_NEAR(t.ringScreen[8].y, 1.0f, 1e-5f);
    EXPECT_EQ(t.ringScreen[8].rhw, 1.0f);
    // The textured fan turns the other way and maps the disc onto 0..1.
    EXPECT_EQ(t.texturedDisc[0].u, 0.5f);
    EXPECT_NEAR(t.texturedDisc[9].y, -1.0f, 1e-5f);
    EXPECT_NEAR(t.texturedDisc[9].v, 0.0f, 1e-5f);
    EXPECT_NEAR(t.flatDisc[9].y, 1.0f, 1e-5f);
    EXPECT_NEAR(t.smallTexturedDisc[16].x, 1.0f, 1e-5f);
    for (const CircleScreenVertex& v : t.smallTexturedDisc) {
        EXPECT_GE(v.u, -1e-6f);
        EXPECT_LE(v.u, 1.0f + 1e-6f);
    }
    for (int i = 1; i < 34; ++i)
        EXPECT_NEAR(std::hypot(t.flatDisc[i].x, t.flatDisc[i].y), 1.0f, 1e-5f) << i;
}

// Shadows is the machine's to choose only while the file has no value for it.
TEST_F(Configuration, ASoftwareRendererChoosesShadows1OnlyWhenTheFileHoldsNone) {
    struct Case {
        const char* file;
        bool software;
        int32_t expected;
    } cases[] = {
        {"", true, 1},
        {"", false, 2},
        {"[Video]\nShadows=2\n", true, 2},
        {"[Video]\nShadows=0\n", true, 0},
        {"[Video]\nDetails=1\n", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.software ? " software" : " hardware"));
        std::remove("Game.ini");
        if (c.file[0] != '\0') WriteTextFile("Game.ini", c.file);
        ReadConfiguration("Game.ini");
        const int32_t read = g_Config.shadows;
        EXPECT_EQ(ChooseShadowsForRenderer(c.software), c.expected != read);
        EXPECT_EQ(g_Config.shadows, c.expected);
        // What was chosen is in the file, so the next start keeps it.
        ReadConfiguration("Game.ini");
        EXPECT_EQ(g_Config.shadows, c.expected);
        EXPECT_FALSE(ChooseShadowsForRenderer(c.software));
    }
}

// Mode too is the machine's to choose only while the file has none; 100 is a choice: the desktop's size.
TEST_F(Configuration, ModeCountsAsTheFilesOnlyWhenItIsThere) {
    const struct {
        const char* file;
        bool inFile;
        int32_t mode;
    } cases[] = {{"", false, kDesktopVideoMode},
                 {"[Video]\nMode=100\n", true, 100},
                 {"[Video]\nMode=3\n", true, 3},
                 {"[Video]\nShadows=1\n", false, kDesktopVideoMode}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::remove("Game.ini");
        if (c.file[0] != '\0') WriteTextFile("Game.ini", c.file);
        ReadConfiguration("Game.ini");
        EXPECT_EQ(g_Config.videoModeInFile, c.inFile);
        EXPECT_EQ(g_Config.videoMode, c.mode);
    }
}

} // namespace
