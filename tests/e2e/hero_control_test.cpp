// The player steers the hero with the mouse, scripted the way a player plays: the mouse goes to the
// screen point where a world point shows (through the camera the state line reports), the next
// frame clicks there (hero control reads the cursor's picks of the frame before).
#include "../platform/temp_folder.h"

#include "creatures/enumerations.h"
#include "support/game_process.h"
#include "support/json_value.h"
#include "support/screen_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// South of a village house of Ember Vale (its footprint covers x -100..-96, z -112..-109.5 at
// least), and the point north of it the hero is sent to: the camera looks from the north, so the
// house hides nothing of that ground.
const Vector3 kSouthOfHouse{-98.0f, 0.0f, -114.5f};
const Vector3 kNorthOfHouse{-98.0f, 0.0f, -107.0f};
constexpr int kSetUpFrame = 10;

Vector3 PositionOf(const JsonValue& creature) {
    const JsonValue& p = creature["position"];
    return {static_cast<float>(p[0].Number()), static_cast<float>(p[1].Number()), static_cast<float>(p[2].Number())};
}

float GroundDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class HeroControl : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LinkBuildData());
        WriteTextFile("Game.ini", "[Video]\nMode=0\n[Misc]\nGame menu=0\n");
    }

    // Runs the game with the script; the state lines it wrote.
    std::vector<JsonValue> Run(const std::string& script, int frames) {
        WriteTextFile("script.txt", script);
        std::remove("state.txt");
        const GameRun run = RunGameCapturingErrors({"--headless", "--fixed-step", "50", "--seed", "4", "--frames",
                                                    std::to_string(frames), "--script", "script.txt"});
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        return ReadJsonLines("state.txt");
    }

    // The set-up, run once: the hero put at `at`; the state line of the frame the clicks start at.
    JsonValue SetUpAt(const Vector3& at) {
        setUp = "2 hero " + std::to_string(at.x) + " " + std::to_string(at.z) + "\n" + std::to_string(kSetUpFrame) +
                " state state.txt\n";
        const std::vector<JsonValue> lines = Run(setUp, kSetUpFrame + 1);
        return lines.empty() ? JsonValue() : lines.back();
    }

    // The mouse to the screen point of `world` at `frame`, `button` clicked there a frame later.
    static std::string ClickAt(const JsonValue& line, const Vector3& world, int frame, const char* button = "left") {
        const ScreenPoint p = ScreenPointOf(line, world);
        EXPECT_TRUE(p.onScreen) << world.x << " " << world.z;
        const std::string where = std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
        return std::to_string(frame) + " move " + where + std::to_string(frame + 1) + " click " + button + " " + where;
    }

    static std::string StatesEvery(int step, int from, int to) {
        std::string lines;
        for (int f = from; f <= to; f += step)
            lines += std::to_string(f) + " state state.txt\n";
        return lines;
    }

    TempFolder folder;
    std::string setUp;
};

TEST_F(HeroControl, AClickOnTheGroundWalksTheHeroThereRoundAHouse) {
    const JsonValue start = SetUpAt(kSouthOfHouse);
    ASSERT_FALSE(start.IsNull());
    Vector3 goal = kNorthOfHouse;
    goal.y = static_cast<float>(start["hero"]["position"][1].Number());
    const std::string script = setUp + ClickAt(start, goal, kSetUpFrame + 1) + StatesEvery(2, kSetUpFrame + 2, 200);
    const std::vector<JsonValue> lines = Run(script, 201);
    ASSERT_GT(lines.size(), 90u);

    float walked = 0.0f, fastest = 0.0f;
    Vector3 previous = PositionOf(start["hero"]);
    bool walkedAtAll = false;
    for (const JsonValue& line : lines) {
        const Vector3 at = PositionOf(line["hero"]);
        // Never through the house's footprint.
        EXPECT_FALSE(at.x > -100.0f && at.x < -96.0f && at.z > -112.0f && at.z < -109.5f)
            << "frame " << line["frame"].Number() << " at " << at.x << " " << at.z;
        walked += GroundDistance(at, previous);
        previous = at;
        walkedAtAll = walkedAtAll || static_cast<int>(line["hero"]["action"].Number()) == ACTION_MOVE;
        fastest = std::max(fastest, static_cast<float>(line["hero"]["speed"].Number()));
    }
    EXPECT_TRUE(walkedAtAll);
    const JsonValue& last = lines.back()["hero"];
    EXPECT_EQ(static_cast<int>(last["action"].Number()), ACTION_STAY);
    EXPECT_LT(GroundDistance(PositionOf(last), goal), 0.6f);
    // Round the house, not through it: longer than the straight line.
    EXPECT_GT(walked, 1.1f * GroundDistance(PositionOf(start["hero"]), goal));
    // Walking pace, not running.
    EXPECT_GT(fastest, 1.0f);
    EXPECT_LT(fastest, 3.5f);
}

TEST_F(HeroControl, ShiftRunsFasterTheRightButtonStopsTheHeroAndAReplayWritesTheSameLines) {
    const JsonValue start = SetUpAt({-90.0f, 0.0f, -105.0f});
    ASSERT_FALSE(start.IsNull());
    const Vector3 from = PositionOf(start["hero"]);
    const Vector3 far = from + Vector3{0, 0, -9};
    const int click = kSetUpFrame + 1, stop = kSetUpFrame + 16;
    const std::string script = setUp + std::to_string(click) + " keydown Shift\n" + ClickAt(start, far, click) +
                               std::to_string(stop) + " click right 400 300\n" + StatesEvery(1, click, stop + 16);
    const std::vector<JsonValue> lines = Run(script, stop + 17);
    const std::string firstRun = ReadTextFile("state.txt");
    ASSERT_FALSE(lines.empty());
    float fastest = 0.0f;
    Vector3 stoppedAt;
    for (const JsonValue& line : lines) {
        const int frame = static_cast<int>(line["frame"].Number());
        const JsonValue& hero = line["hero"];
        if (frame < stop) fastest = std::max(fastest, static_cast<float>(hero["speed"].Number()));
        if (frame < stop + 4) continue;
        if (stoppedAt == Vector3{}) stoppedAt = PositionOf(hero);
        EXPECT_EQ(static_cast<int>(hero["action"].Number()), ACTION_STAY) << "frame " << frame;
        EXPECT_LT(GroundDistance(PositionOf(hero), stoppedAt), 0.01f) << "frame " << frame;
    }
    // Running: faster than any walk (the walk speed of the hero is below 3.5 m/s).
    EXPECT_GT(fastest, 4.0f);
    // Stopped before the goal.
    EXPECT_GT(GroundDistance(stoppedAt, far), 0.5f);

    Run(script, stop + 17);
    EXPECT_EQ(ReadTextFile("state.txt"), firstRun) << "a replay writes other state lines";
}

// A click on the village head brings the hero up to him (to the point 1.5 m in front of him, or the
// nearest cell that his own footprint leaves free), facing him, in the talk action.
TEST_F(HeroControl, AClickOnAnNpcWalksTheHeroUpToHimFacingHim) {
    const JsonValue start = SetUpAt({-95.0f, 0.0f, -80.0f});
    ASSERT_FALSE(start.IsNull());
    const JsonValue* head = nullptr;
    for (const JsonValue& c : start["creatures"].Items())
        if (static_cast<int>(c["type"].Number()) == GTYPE_ALIVE_NPC_BOSS) head = &c;
    ASSERT_NE(head, nullptr);
    const Vector3 npc = PositionOf(*head);
    const std::string script =
        setUp + ClickAt(start, npc + Vector3{0, 1.0f, 0}, kSetUpFrame + 1) + StatesEvery(10, kSetUpFrame + 10, 150);
    const std::vector<JsonValue> lines = Run(script, 151);
    ASSERT_FALSE(lines.empty());
    const JsonValue& hero = lines.back()["hero"];
    EXPECT_EQ(static_cast<int>(hero["action"].Number()), ACTION_TALK);
    EXPECT_EQ(hero["target"].Number(), (*head)["id"].Number());
    const Vector3 at = PositionOf(hero);
    EXPECT_GT(GroundDistance(at, npc), 1.0f) << at.x << " " << at.z;
    EXPECT_LT(GroundDistance(at, npc), 2.5f) << at.x << " " << at.z;
    // Facing him.
    const float h = static_cast<float>(hero["heading"].Number());
    const float towards = std::atan2(npc.x - at.x, npc.z - at.z);
    EXPECT_GT(std::cos(h - towards), 0.95f);
}

// A click on an item lying on the ground walks the hero over to it and he takes it: it leaves the
// ground and lies in his bag.
TEST_F(HeroControl, AClickOnAnItemTakesIt) {
    // A chain mail given to the hero and dropped at his feet on the open road of the start (no
    // building there hides it from the mouse), then the mouse on it.
    setUp = "5 give 1 1 0\n10 drop 0\n" + std::to_string(kSetUpFrame + 30) + " state state.txt\n";
    const std::vector<JsonValue> before = Run(setUp, kSetUpFrame + 31);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(before[0]["ground"].Size(), 1u);
    const JsonValue& item = before[0]["ground"][0];
    const Vector3 centre{static_cast<float>(item["centre"][0].Number()), static_cast<float>(item["centre"][1].Number()),
                         static_cast<float>(item["centre"][2].Number())};
    const int click = kSetUpFrame + 31;
    const std::vector<JsonValue> after =
        Run(setUp + ClickAt(before[0], centre, click) + StatesEvery(1, click + 60, click + 60), click + 61);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1]["ground"].Size(), 0u);
    bool inBag = false;
    for (const JsonValue& carried : after[1]["bag"].Items())
        inBag = inBag || carried["name"].String() == item["name"].String();
    EXPECT_TRUE(inBag) << item["name"].String();
    EXPECT_EQ(static_cast<int>(after[1]["hero"]["action"].Number()), ACTION_STAY);
}

} // namespace
