// The people of every area as a new game shows them: the hero first, then the area's NPCs, standing
// on the ground where their NPC list put them and breathing through their idle animations.
#include "../platform/temp_folder.h"

#include "support/game_process.h"
#include "support/json_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class Creatures : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LinkBuildData());
        WriteTextFile("Game.ini", "[Video]\nMode=0\n[Misc]\nGame menu=0\nTask manager=0\n");
    }
    TempFolder folder;
};

TEST_F(Creatures, EveryAreaShowsItsHeroAndPeopleStandingOnTheGroundAndIdling) {
    WriteTextFile("script.txt", "3 state s.txt\n"
                                "40 state s.txt\n"
                                "41 newgame 2\n43 state s.txt\n"
                                "44 newgame 3\n46 state s.txt\n");
    const GameRun run = RunGameCapturingErrors(
        {"--headless", "--fixed-step", "50", "--seed", "4", "--script", "script.txt", "--frames", "47"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors.find("error!"), std::string::npos) << run.errors;
    const std::vector<JsonValue> lines = ReadJsonLines("s.txt");
    ASSERT_EQ(lines.size(), 4u);

    const struct {
        size_t line;
        int area;
        size_t people; // the NPCs of the area's plan, beside the hero
        const char* bossName;
    } areas[] = {{0, 1, 5, "Elder Gordey"}, {2, 2, 4, "Irakly the Hermit"}, {3, 3, 2, "The Last Watcher"}};
    for (const auto& a : areas) {
        const JsonValue& line = lines[a.line];
        ASSERT_EQ(line["area"].Number(), a.area);
        const JsonValue& hero = line["hero"];
        EXPECT_EQ(hero["type"].Number(), 128);
        EXPECT_NEAR(hero["position"][1].Number(), hero["ground"].Number(), 1e-3);
        // Monsters may have been spawned near the start already; the people come first in the list.
        const JsonValue& creatures = line["creatures"];
        ASSERT_GE(creatures.Size(), a.people) << "area " << a.area;
        EXPECT_EQ(creatures[0]["type"].Number(), 256) << "the village head comes right after the hero";
        EXPECT_EQ(creatures[0]["name"].String(), a.bossName);
        for (size_t i = 0; i < a.people; ++i) {
            const JsonValue& c = creatures[i];
            EXPECT_NEAR(c["position"][1].Number(), c["ground"].Number(), 1e-3) << c["name"].String();
            EXPECT_EQ(c["action"].Number(), 1) << c["name"].String();
        }
    }
    // Nearly two seconds later the people of area 1 are in other frames of their idle animations.
    int moved = 0;
    for (size_t i = 0; i < 5; ++i)
        moved += lines[0]["creatures"][i]["frame"].Number() != lines[1]["creatures"][i]["frame"].Number() ? 1 : 0;
    EXPECT_GE(moved, 2);
}

} // namespace
