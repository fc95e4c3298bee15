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

#include "formats/line_reader.h"
#include "formats/object_list.h"
#include "math/matrix.h"

#include <cstdio>

namespace {

// The buildings of Ember Vale's object lists near a point.
std::vector<Vector3> BuildingsNear(const Vector3& at, float within) {
    std::vector<Vector3> found;
    for (int column = 0; column < 10; ++column)
        for (int row = 0; row < 10; ++row) {
            char path[96];
            std::snprintf(path, sizeof path, "Data/Landscape/Area01/%02d_%02d/StaticObjects.obj", column, row);
            const std::string text = ReadTextFile(path);
            ByteLineReader lines({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
            ObjectListReader list(lines);
            ObjectListRecord record;
            while (list.Next(record))
                if (std::string_view(record.path).find("/Buildings/House") != std::string_view::npos &&
                    Distance(record.position, at) < within)
                    found.push_back(record.position);
        }
    return found;
}

// Where the game camera of a state line shows a world point on the 800 x 600 virtual screen.
bool ScreenPoint(const JsonValue& line, const Vector3& point, float& x, float& y) {
    const JsonValue& camera = line["camera"];
    auto vector = [](const JsonValue& v) {
        return Vector3{static_cast<float>(v[0].Number()), static_cast<float>(v[1].Number()),
                       static_cast<float>(v[2].Number())};
    };
    const Matrix viewProjection = MatrixLookAtLH(vector(camera["eye"]), vector(camera["target"]), {0, 1, 0}) *
                                  MatrixPerspectiveFovLH(0.5235988f, 1.1f, 1.0f, 200.0f);
    const Vector4 clip = Transform(Vector4{point.x, point.y, point.z, 1.0f}, viewProjection);
    if (clip.w <= 0.0f) return false;
    x = (clip.x / clip.w + 1.0f) * 400.0f;
    y = (1.0f - clip.y / clip.w) * 300.0f;
    return x > 80 && x < 720 && y > 80 && y < 480;
}

Vector3 HeroPosition(const JsonValue& line) {
    const JsonValue& p = line["hero"]["position"];
    return {static_cast<float>(p[0].Number()), static_cast<float>(p[1].Number()), static_cast<float>(p[2].Number())};
}

} // namespace

TEST_F(WorldObjects, AClickOnAHouseLeavesTheHeroStandingAndAClickOnTheGroundWalksHim) {
    // The hero in the village square; the first run tells where the camera stands.
    const std::string start = "2 hero -95 -95\n30 state s.txt\n";
    WriteTextFile("script.txt", start);
    const std::vector<std::string> arguments = {"--headless", "--fixed-step", "50",       "--seed", "6",
                                                "--script",   "script.txt",   "--frames", "56"};
    ASSERT_EQ(RunGame(arguments), 0);
    const std::vector<JsonValue> first = ReadJsonLines("s.txt");
    ASSERT_EQ(first.size(), 1u);
    const Vector3 hero = HeroPosition(first[0]);

    float houseX = 0, houseY = 0;
    bool onScreen = false;
    for (const Vector3& house : BuildingsNear(hero, 25.0f))
        if (!onScreen) onScreen = ScreenPoint(first[0], house + Vector3{0, 2.0f, 0}, houseX, houseY);
    ASSERT_TRUE(onScreen) << "no house of the village on the screen";
    // Open ground between the hero and the camera.
    const JsonValue& eye = first[0]["camera"]["eye"];
    const Vector3 towardsEye =
        Normalise({static_cast<float>(eye[0].Number()) - hero.x, 0.0f, static_cast<float>(eye[2].Number()) - hero.z});
    float groundX = 0, groundY = 0;
    ASSERT_TRUE(ScreenPoint(first[0], hero + towardsEye * 3.0f, groundX, groundY));

    for (const bool house : {true, false}) {
        std::remove("s.txt");
        char click[96];
        // The cursor picks what lies under the mouse one frame before the click acts on it.
        const int x = static_cast<int>(house ? houseX : groundX), y = static_cast<int>(house ? houseY : groundY);
        std::snprintf(click, sizeof click, "29 move %d %d\n31 click left %d %d\n55 state s.txt\n", x, y, x, y);
        WriteTextFile("script.txt", start + click);
        ASSERT_EQ(RunGame(arguments), 0);
        const std::vector<JsonValue> lines = ReadJsonLines("s.txt");
        ASSERT_EQ(lines.size(), 2u);
        const float moved = Distance(HeroPosition(lines[1]), hero);
        if (house)
            EXPECT_LT(moved, 0.3f) << "a click on the house walked the hero " << moved << " m";
        else
            EXPECT_GT(moved, 1.5f) << "a click on open ground did not walk the hero";
    }
}
