// The state line of scripted runs: the keys every end-to-end check reads, written as JSON, and a
// replayed run writes the same bytes.
#include "../platform/temp_folder.h"

#include "support/game_process.h"
#include "support/json_value.h"

#include <gtest/gtest.h>

namespace {

class StateLine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LinkBuildData());
        WriteTextFile("Game.ini", "[Video]\nMode=0\n[Misc]\nGame menu=0\n");
    }
    TempFolder folder;
};

TEST_F(StateLine, LinesHoldFrameClockAreaAndCameraAndReplayByteForByte) {
    WriteTextFile("state.txt", "2 state s.txt\n"
                               "4 camera -99 55 99.5 -72 5 70\n"
                               "4 state s.txt\n"
                               "5 newgame 2\n"
                               "6 state s.txt\n");
    const std::vector<std::string> arguments = {"--headless", "--fixed-step", "20",       "--seed", "3", "--frames",
                                                "7",          "--script",     "state.txt"};
    ASSERT_EQ(RunGame(arguments), 0);
    const std::string first = ReadTextFile("s.txt");
    std::remove("s.txt");
    ASSERT_EQ(RunGame(arguments), 0);
    EXPECT_EQ(ReadTextFile("s.txt"), first);

    const std::vector<JsonValue> lines = ReadJsonLines("s.txt");
    ASSERT_EQ(lines.size(), 3u) << first;
    const int frames[] = {2, 4, 6}, areas[] = {1, 1, 2};
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_FALSE(lines[i].IsNull()) << first;
        EXPECT_EQ(lines[i]["frame"].Number(), frames[i]);
        EXPECT_EQ(lines[i]["area"].Number(), areas[i]);
        EXPECT_EQ(lines[i]["camera"]["eye"].Size(), 3u);
        EXPECT_EQ(lines[i]["camera"]["target"].Size(), 3u);
    }
    // Two frames of 20 ms between the first two lines.
    EXPECT_EQ(lines[1]["gameTime"].Number() - lines[0]["gameTime"].Number(), 40.0);
    // Commands of one frame run in file order: the line reports the camera the script just placed.
    EXPECT_DOUBLE_EQ(lines[1]["camera"]["eye"][0].Number(), -99.0);
    EXPECT_DOUBLE_EQ(lines[1]["camera"]["eye"][2].Number(), 99.5);
    EXPECT_DOUBLE_EQ(lines[1]["camera"]["target"][1].Number(), 5.0);
}

} // namespace
