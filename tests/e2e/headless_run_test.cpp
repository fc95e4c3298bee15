// Runs the built game the way a player or CI does, in a fresh folder that reaches the build's Data.
#include "../platform/temp_folder.h"

#include "support/game_process.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace {

class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override { LinkBuildData(); }
    TempFolder folder;
};

TEST_F(HeadlessRun, HundredFramesExitCleanlyAndWriteTheResolvedSettings) {
    WriteTextFile("Game.ini", "[Video]\r\nWindowed=1\r\n[Misc]\r\nDebug out=1\r\nMy key=kept\r\n");
    WriteTextFile("debug.txt", "old run\n");
    ASSERT_EQ(RunGame({"--headless", "--frames", "100"}), 0);
    const std::string ini = ReadTextFile("Game.ini");
    const std::string log = ReadTextFile("debug.txt");
    // Without a Shadows key the machine chooses: 1 where the driver draws in software (and says so).
    const bool software = log.find("draws in software: Shadows=1 written") != std::string::npos;
    // The offscreen driver offers the common modes; the desktop stands at 1024 x 768, index 2. A
    // software renderer draws the mode below it, of the same shape.
    if (software) {
        EXPECT_NE(log.find("draws in software: Mode=1 (800x600) written"), std::string::npos) << log;
    }
    for (const char* line :
         {software ? "Mode=1\r\n" : "Mode=2\r\n", "Details=2\r\n", software ? "Shadows=1\r\n" : "Shadows=2\r\n",
          "Master volume=100\r\n", "Music volume=100\r\n", "Effects volume=100\r\n", "Lng ID=1\r\n", "Windowed=1\r\n",
          "My key=kept\r\n"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << " in\n" << ini;
    EXPECT_EQ(log.find("old run"), std::string::npos);
    EXPECT_NE(log.find("Create window OK\n"), std::string::npos) << log;
}

TEST_F(HeadlessRun, APlayersModeAndShadowsAreKeptOnAnyRenderer) {
    for (const char* shadows : {"0", "2"}) {
        WriteTextFile("Game.ini", std::string("[Video]\nMode=100\nShadows=") + shadows + "\n[Misc]\nDebug out=1\n");
        ASSERT_EQ(RunGame({"--headless", "--frames", "3"}), 0);
        const std::string ini = ReadTextFile("Game.ini");
        EXPECT_NE(ini.find(std::string("Shadows=") + shadows + "\n"), std::string::npos) << ini;
        // Mode 100 asks for the desktop's size, 1024 x 768 here, whatever the renderer.
        EXPECT_NE(ini.find("Mode=2\n"), std::string::npos) << ini;
        EXPECT_EQ(ReadTextFile("debug.txt").find("draws in software"), std::string::npos);
    }
}

TEST_F(HeadlessRun, WithoutGameIniTheFileIsCreatedAndNoLogIsWritten) {
    ASSERT_EQ(RunGame({"--headless", "--frames", "3"}), 0);
    // The desktop's index, or on a software renderer the one below it.
    const std::string ini = ReadTextFile("Game.ini");
    EXPECT_TRUE(ini.find("[Video]\nMode=2\n") != std::string::npos ||
                ini.find("[Video]\nMode=1\n") != std::string::npos)
        << ini;
    EXPECT_FALSE(std::filesystem::exists("debug.txt"));
}

TEST_F(HeadlessRun, TheExitFilesAreNeverRunAndAHeadlessRunOpensNothing) {
    WriteTextFile("Game.ini", "[Misc]\nDebug out=1\n");
    WriteTextFile("homepage.url", "[InternetShortcut]\r\nURL=https://example.org/\r\n");
    std::filesystem::create_directory("fscommand");
    WriteTextFile("fscommand/wgame.exe", "MZ");
    ASSERT_EQ(RunGame({"--headless", "--frames", "2"}), 0);
    const std::string log = ReadTextFile("debug.txt");
    EXPECT_NE(log.find("homepage.url: not opened\n"), std::string::npos) << log;
    EXPECT_NE(log.find("fscommand/wgame.exe: a Windows program, not started\n"), std::string::npos) << log;
}

// Cameras far outside the landscape, and a Game.ini that is no file: the game keeps running.
TEST_F(HeadlessRun, FarCamerasAndAFolderForGameIniDoNotStopTheGame) {
    std::filesystem::create_directory("Game.ini");
    WriteTextFile("far.txt", "2 newgame 1\n4 camera 0 50 3e9 0 0 3e9\n6 camera -3e9 50 -3e9 0 0 0\n");
    const GameRun run =
        RunGameCapturingErrors({"--headless", "--fixed-step", "20", "--frames", "10", "--script", "far.txt"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("Game.ini is not a regular readable file"), std::string::npos) << run.errors;
    EXPECT_TRUE(std::filesystem::is_directory("Game.ini"));
}

TEST_F(HeadlessRun, BadCommandLinesExitWith2) {
    EXPECT_EQ(RunGame({"--headless", "--frames", "many"}), 2);
    EXPECT_EQ(RunGame({"--no-such-option"}), 2);
    WriteTextFile("bad.txt", "0 jump\n");
    EXPECT_EQ(RunGame({"--headless", "--script", "bad.txt"}), 2);
    EXPECT_EQ(RunGame({"--headless", "--script", "missing.txt"}), 2);
    EXPECT_EQ(RunGame({"--help"}), 0);
}

TEST_F(HeadlessRun, AScriptedRunRepeatsExactly) {
    WriteTextFile("Game.ini", "[Misc]\nGame menu=0\n");
    WriteTextFile("play.txt", "# walk the mouse, press keys, type, leave and come back\n"
                              "1 move 100 100\n2 dump a.txt\n3 click left 250 300\n4 dump a.txt\n"
                              "5 keydown Shift\n6 dump a.txt\n7 keyup Shift\n8 key R\n9 dump a.txt\n"
                              "10 focus out\n12 dump a.txt\n20 focus in\n21 dump a.txt\n30 dump a.txt\n"
                              "31 close\n");
    const std::vector<std::string> arguments = {"--headless", "--fixed-step", "16",       "--seed", "42",
                                                "--script",   "play.txt",     "--frames", "100"};
    ASSERT_EQ(RunGame(arguments), 0);
    const std::string first = ReadTextFile("a.txt");
    std::filesystem::rename("a.txt", "first.txt");
    ASSERT_EQ(RunGame(arguments), 0);
    const std::string second = ReadTextFile("a.txt");
    EXPECT_EQ(first, second);
    // The run really happened: seven dumps, the click landed, the window pause held the clock.
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 7);
    EXPECT_NE(first.find("frame 4 active 1 running 1"), std::string::npos) << first;
    EXPECT_NE(first.find("mouse 250 300 previous 100 100 buttons 1 0"), std::string::npos) << first;
    // Focus left at frame 10 and came back at 20: the clock of 10 fixed 16 ms steps held meanwhile.
    EXPECT_NE(first.find("frame 12 active 0 running 1 game clock 10160"), std::string::npos) << first;
    EXPECT_NE(first.find("frame 21 active 1 running 1 game clock 10160"), std::string::npos) << first;
    EXPECT_NE(first.find("frame 30 active 1 running 1 game clock 10304"), std::string::npos) << first;
}

} // namespace
