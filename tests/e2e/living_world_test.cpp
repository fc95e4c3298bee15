// The living world of Ember Vale, scripted: the hero put by the meadow monsters' grounds sees them
// spawn, one notices him and closes in; moved 60 m away he leaves them behind and they vanish. A
// replay of the same script writes the same state lines byte for byte. A click on one of them
// starts an attack on it.
#include "../platform/temp_folder.h"

#include "creatures/enumerations.h"
#include "support/game_process.h"
#include "support/json_value.h"
#include "support/screen_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kMoveAway = 160;
constexpr int kLastFrame = 260;

float GroundDistance(const JsonValue& a, const JsonValue& b) {
    return static_cast<float>(std::hypot(a["position"][0].Number() - b["position"][0].Number(),
                                         a["position"][2].Number() - b["position"][2].Number()));
}

bool IsMonster(const JsonValue& creature) {
    return (static_cast<int>(creature["type"].Number()) & GTYPE_MASK_MONSTERS) != 0;
}

TEST(LivingWorld, MonstersSpawnNoticeTheHeroCloseInAndVanishWhenHeLeaves) {
    TempFolder folder;
    ASSERT_TRUE(LinkBuildData());
    WriteTextFile("Game.ini", "[Video]\nMode=0\n[Misc]\nGame menu=0\n");
    // The meadow wolves' grounds lie round (-40, -25); 60 m south is open meadow again.
    std::string script = "0 hero -40 -30\n" + std::to_string(kMoveAway) + " hero -40 -90\n";
    for (int f = 5; f <= kLastFrame; f += 5)
        script += std::to_string(f) + " state state.txt\n";
    WriteTextFile("script.txt", script);
    const std::vector<std::string> arguments = {
        "--headless", "--fixed-step", "20", "--seed", "11", "--frames", std::to_string(kLastFrame + 1),
        "--script",   "script.txt"};
    const GameRun run = RunGameCapturingErrors(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string first = ReadTextFile("state.txt");
    const std::vector<JsonValue> lines = ReadJsonLines("state.txt");
    ASSERT_EQ(lines.size(), static_cast<size_t>(kLastFrame / 5));

    // id -> distance to the hero when it first had him as its target, and the nearest since.
    std::map<double, std::pair<float, float>> chasers;
    std::set<double> aliveAtTheMove;
    for (const JsonValue& line : lines) {
        const int frame = static_cast<int>(line["frame"].Number());
        const JsonValue& hero = line["hero"];
        for (const JsonValue& c : line["creatures"].Items()) {
            if (!IsMonster(c)) continue;
            const double id = c["id"].Number();
            if (frame < kMoveAway && c["target"].Number() == hero["id"].Number()) {
                const float d = GroundDistance(c, hero);
                auto [it, added] = chasers.try_emplace(id, d, d);
                it->second.second = std::min(it->second.second, d);
            }
            // The line of the move's frame is written before the world moves on.
            if (frame == kMoveAway && static_cast<int>(c["action"].Number()) != ACTION_DEAD) aliveAtTheMove.insert(id);
            // Two seconds after the hero left, no monster that was alive when he left is still there.
            if (frame >= kMoveAway + 100) {
                EXPECT_FALSE(aliveAtTheMove.count(id)) << "monster " << id << " still there at frame " << frame;
            }
        }
    }
    ASSERT_FALSE(chasers.empty()) << "no monster noticed the hero";
    bool closedIn = false;
    for (const auto& [id, distances] : chasers)
        closedIn = closedIn || distances.second < distances.first - 1.0f;
    EXPECT_TRUE(closedIn) << "no monster closed in on the hero";
    EXPECT_FALSE(aliveAtTheMove.empty());

    std::remove("state.txt");
    ASSERT_EQ(RunGame(arguments), 0);
    EXPECT_EQ(ReadTextFile("state.txt"), first) << "a replay writes other state lines";
}

// A living monster on the screen that is not at the hero's side (where he would strike back
// anyway), and the screen point of its chest; null when none is in view.
const JsonValue* MonsterInView(const JsonValue& line, ScreenPoint& at) {
    for (const JsonValue& c : line["creatures"].Items()) {
        if (!IsMonster(c) || static_cast<int>(c["action"].Number()) == ACTION_DEAD) continue;
        if (GroundDistance(c, line["hero"]) < 3.0f) continue;
        const Vector3 chest{static_cast<float>(c["position"][0].Number()),
                            static_cast<float>(c["position"][1].Number()) + 0.9f,
                            static_cast<float>(c["position"][2].Number())};
        at = ScreenPointOf(line, chest);
        if (at.onScreen) return &c;
    }
    return nullptr;
}

class LivingWorldClicks : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LinkBuildData());
        WriteTextFile("Game.ini", "[Video]\nMode=0\n[Misc]\nGame menu=0\n");
    }
    // Runs `script` for `frames` frames; the state lines it wrote.
    std::vector<JsonValue> Run(const std::string& script, int frames) {
        WriteTextFile("script.txt", script);
        std::remove("state.txt");
        const GameRun run = RunGameCapturingErrors({"--headless", "--fixed-step", "20", "--seed", "11", "--frames",
                                                    std::to_string(frames), "--script", "script.txt"});
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        return ReadJsonLines("state.txt");
    }
    // The hero among the meadow monsters, and the line of frame kLook, when they are on him.
    JsonValue Look() {
        const std::vector<JsonValue> lines = Run(kPlace + std::to_string(kLook) + " state state.txt\n", kLook + 1);
        return lines.empty() ? JsonValue() : lines[0];
    }
    static std::string Point(const ScreenPoint& at) { return std::to_string(at.x) + " " + std::to_string(at.y) + "\n"; }

    static constexpr int kLook = 40;
    inline static const std::string kPlace = "0 hero -40 -30\n";
    TempFolder folder;
};

// A click on a monster starts the hero's attack on it: the mouse goes to the monster in one frame,
// the click comes in the next, and the hero's target is that monster.
TEST_F(LivingWorldClicks, AClickOnAMonsterStartsAnAttackOnIt) {
    const JsonValue look = Look();
    ScreenPoint at;
    const JsonValue* chosen = MonsterInView(look, at);
    ASSERT_NE(chosen, nullptr) << "no monster in view";
    const int end = kLook + 6;
    const std::vector<JsonValue> after =
        Run(kPlace + std::to_string(kLook) + " move " + Point(at) + std::to_string(kLook + 1) + " click left " +
                Point(at) + std::to_string(end) + " state state.txt\n",
            end + 1);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(static_cast<int>(after[0]["hero"]["action"].Number()), ACTION_ATTACK);
    EXPECT_EQ(after[0]["hero"]["target"].Number(), (*chosen)["id"].Number());
}

// Monsters that vanish while the hero attacks one and the mouse holds it, and new games that drop a
// world with creatures in every role (hero, people, chickens, fighting monsters, corpses): nothing
// keeps a reference to a creature that is gone (the address sanitizer build runs this too).
TEST_F(LivingWorldClicks, CreaturesLeavingWhileTargetedAndHoveredLeaveNothingBehind) {
    const JsonValue look = Look();
    ScreenPoint at;
    const JsonValue* held = MonsterInView(look, at);
    ASSERT_NE(held, nullptr) << "no monster in view";
    const std::string script = kPlace + std::to_string(kLook) + " move " + Point(at) + std::to_string(kLook + 1) +
                               " mousedown left " + Point(at) +
                               "50 state state.txt\n"
                               "60 hero -40 -90\n"
                               "62 state state.txt\n"
                               "100 mouseup left " +
                               Point(at) +
                               "150 hero -40 -30\n"
                               "205 state state.txt\n"
                               "210 newgame 2\n"
                               "230 newgame 3\n"
                               "250 newgame 1\n"
                               "270 state state.txt\n";
    const std::vector<JsonValue> lines = Run(script, 280);
    ASSERT_EQ(lines.size(), 4u);
    // Holding the button on it, the hero attacks the monster under the mouse.
    EXPECT_EQ(static_cast<int>(lines[0]["hero"]["action"].Number()), ACTION_ATTACK);
    EXPECT_EQ(lines[0]["hero"]["target"].Number(), (*held)["id"].Number());
    // Moved away, the monsters are gone and the hero's target with them; the held button walks him.
    EXPECT_EQ(lines[1]["hero"]["target"].Number(), -1);
    for (const JsonValue& c : lines[1]["creatures"].Items())
        EXPECT_TRUE(!IsMonster(c) || static_cast<int>(c["action"].Number()) == ACTION_DEAD);
    // Back among them, then three new games.
    EXPECT_GT(lines[2]["creatures"].Size(), lines[1]["creatures"].Size());
    EXPECT_EQ(lines[3]["area"].Number(), 1);
    EXPECT_EQ(lines[3]["hero"]["target"].Number(), -1);
}

} // namespace
