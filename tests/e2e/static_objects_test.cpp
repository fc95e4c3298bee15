// Ember Vale's restorers and teleports as a scripted hero meets them: the village shrine heals him
// once 120 s of game time have passed and then waits 120 s more, and the village teleport is
// discovered at the next 2-second check after he comes near.
#include "../platform/temp_folder.h"

#include "support/game_process.h"
#include "support/json_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class WorldObjects : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LinkBuildData());
        WriteTextFile("Game.ini", "[Video]\nMode=0\nShadows=0\n[Misc]\nGame menu=0\nTask manager=0\n");
    }
    TempFolder folder;
};

// The restorer of the line's "restorers" nearest to (x, z).
const JsonValue& RestorerNear(const JsonValue& line, double x, double z) {
    const JsonValue& list = line["restorers"];
    size_t best = 0;
    double bestDistance = 1e9;
    for (size_t i = 0; i < list.Size(); ++i) {
        const double d = std::hypot(list[i]["position"][0].Number() - x, list[i]["position"][2].Number() - z);
        if (d < bestDistance) bestDistance = d, best = i;
    }
    return list[best];
}

double Health(const JsonValue& line) {
    return line["hero"]["health"].Number();
}

TEST_F(WorldObjects, TheShrineHealsAfter120SecondsAndWaitsAndTheVillageTeleportIsDiscovered) {
    // The village shrine stands at (-112, -80), the village teleport at (-72, -112).
    WriteTextFile("script.txt", "2 hero -112 -80\n"
                                "3 wound 40\n"
                                "5 state s.txt\n"  // 0: on the shrine in a young game: nothing
                                "6 clock 121000\n" //    110 s and more of play
                                "8 state s.txt\n"  // 1: healed, the flame out
                                "9 wound 40\n"
                                "10 clock 240000\n" //    only 119 s since
                                "12 state s.txt\n"  // 2: still wounded
                                "13 hero -112 -74\n"
                                "14 clock 242000\n"
                                "16 state s.txt\n" // 3: off the shrine, its flame back
                                "17 hero -112 -80\n"
                                "19 state s.txt\n" // 4: healed again
                                "20 hero -72 -100\n"
                                "38 state s.txt\n"   // 5: 12 m from the teleport, not checked yet
                                "50 state s.txt\n"); // 6: checked: discovered
    const GameRun run = RunGameCapturingErrors(
        {"--headless", "--fixed-step", "50", "--seed", "5", "--script", "script.txt", "--frames", "51"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors.find("error!"), std::string::npos) << run.errors;
    const std::vector<JsonValue> lines = ReadJsonLines("s.txt");
    ASSERT_EQ(lines.size(), 7u);
    const double full = lines[0]["hero"]["maxHealth"].Number();
    ASSERT_GT(full, 1.0);

    EXPECT_LT(Health(lines[0]), full);
    EXPECT_EQ(RestorerNear(lines[0], -112, -80)["lastUse"].Number(), 0.0);
    EXPECT_EQ(Health(lines[1]), full);
    EXPECT_GE(RestorerNear(lines[1], -112, -80)["lastUse"].Number(), 121000.0);
    EXPECT_EQ(RestorerNear(lines[1], -112, -80)["lit"].Number(), 0.0);
    EXPECT_LT(Health(lines[2]), full);
    EXPECT_EQ(RestorerNear(lines[3], -112, -80)["lit"].Number(), 1.0);
    EXPECT_EQ(Health(lines[4]), full);

    auto villageTeleport = [](const JsonValue& line) -> const JsonValue& {
        const JsonValue& list = line["teleports"]["list"];
        for (size_t i = 0; i < list.Size(); ++i)
            if (std::hypot(list[i]["position"][0].Number() + 72, list[i]["position"][2].Number() + 112) < 0.5)
                return list[i];
        return list[list.Size()];
    };
    EXPECT_EQ(villageTeleport(lines[5])["discovered"].Number(), 0.0);
    EXPECT_EQ(villageTeleport(lines[6])["discovered"].Number(), 1.0);
    EXPECT_GE(lines[6]["teleports"]["discovered"].Number(), 1.0);
}

} // namespace
