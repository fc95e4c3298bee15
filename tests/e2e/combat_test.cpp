// Fights as a player meets them, read back from the state line: the hero put among the wolves and
// bandits of Ember Vale fights back, kills, gains exactly each kill's experience and rises in
// level; a wounded hero is killed and stays dead; with the bow worn he shoots arrows that fly and
// kill.
#include "../platform/temp_folder.h"

#include "support/game_process.h"
#include "support/json_value.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kHeroType = 128;
constexpr int kBumType = 8192;
constexpr int kActionDead = 6;

class Fights : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LinkBuildData());
        WriteTextFile("Game.ini", "[Video]\nMode=0\n[Misc]\nGame menu=0\nTask manager=0\n");
    }

    // Runs `script` plus a state line every `every` frames up to `frames`, and returns the lines.
    std::vector<JsonValue> Play(std::string script, int frames, int every) {
        for (int frame = every; frame < frames; frame += every)
            script += std::to_string(frame) + " state s.txt\n";
        WriteTextFile("script.txt", script);
        // Who hits whom follows the random draws: under this seed the wounded hero of the second
        // run falls before it ends (with the pauses between creature sounds drawn apart from them).
        const GameRun run = RunGameCapturingErrors({"--headless", "--fixed-step", "50", "--seed", "2", "--script",
                                                    "script.txt", "--frames", std::to_string(frames)});
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        return ReadJsonLines("s.txt");
    }

    TempFolder folder;
};

struct Kill {
    int frame;
    int experienceValue;
};

// The first line on which each monster lies dead, with what killing it was worth.
std::map<int, Kill> Kills(const std::vector<JsonValue>& lines) {
    std::map<int, Kill> kills;
    for (const JsonValue& line : lines)
        for (const JsonValue& c : line["creatures"].Items()) {
            const int id = static_cast<int>(c["id"].Number());
            if (c["type"].Number() == kBumType && c["action"].Number() == kActionDead && !kills.count(id))
                kills[id] = {static_cast<int>(line["frame"].Number()), static_cast<int>(c["experienceValue"].Number())};
        }
    return kills;
}

TEST_F(Fights, TheHeroKillsMonstersGainsEachKillsExperienceOnceAndRisesInLevel) {
    // The meadow wolves first, then the bandit camp.
    const std::vector<JsonValue> lines = Play("5 hero -50 -30\n500 hero 60 -105\n", 1000, 10);
    ASSERT_GT(lines.size(), 90u);
    const std::map<int, Kill> kills = Kills(lines);
    ASSERT_GE(kills.size(), 3u);

    // A monster's health falls over several lines before it dies: blows land one by one.
    bool hurtBeforeDeath = false;
    for (const JsonValue& line : lines)
        for (const JsonValue& c : line["creatures"].Items())
            if (c["type"].Number() == kBumType && c["health"].Number() > 0 &&
                c["health"].Number() < c["maxHealth"].Number())
                hurtBeforeDeath = true;
    EXPECT_TRUE(hurtBeforeDeath);

    // The hero's experience grows only on lines where a kill happened, by the kills' values, and in
    // the end is their sum exactly.
    int expected = 0;
    double previous = lines.front()["hero"]["experience"].Number();
    EXPECT_EQ(previous, 0);
    for (const JsonValue& line : lines) {
        const int frame = static_cast<int>(line["frame"].Number());
        int gained = 0;
        for (const auto& [id, kill] : kills)
            if (kill.frame == frame) gained += kill.experienceValue;
        expected += gained;
        const double experience = line["hero"]["experience"].Number();
        EXPECT_EQ(experience - previous, gained) << "frame " << frame;
        previous = experience;
    }
    EXPECT_EQ(lines.back()["hero"]["experience"].Number(), expected);
    // 312 experience leave level 1; every level brings five parameter points.
    const double level = lines.back()["hero"]["level"].Number();
    EXPECT_GE(level, 2);
    EXPECT_EQ(lines.back()["freeParameterPoints"].Number(), 5 * (level - 1));
    EXPECT_GT(lines.back()["bloodDrops"].Number() + lines[lines.size() / 2]["bloodDrops"].Number(), 0);
}

TEST_F(Fights, AWoundedHeroIsKilledAndStaysDead) {
    const std::vector<JsonValue> lines = Play("5 hero -50 -30\n20 wound 100000\n", 400, 5);
    size_t death = lines.size();
    for (size_t i = 0; i < lines.size() && death == lines.size(); ++i)
        if (lines[i]["hero"]["action"].Number() == kActionDead) death = i;
    ASSERT_LT(death, lines.size()) << "the wolves never killed the hero";
    EXPECT_EQ(lines[death]["hero"]["health"].Number(), 0);
    for (size_t i = death; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["hero"]["action"].Number(), kActionDead);
        EXPECT_EQ(lines[i]["screenEvent"].Number(), 20);
    }
    EXPECT_EQ(lines.back()["hero"]["phase"].Number(), 4); // fallen, and dead for good
}

TEST_F(Fights, WithTheBowWornTheHerosArrowsFlyAndKill) {
    // The new hero's list: mail 0, trousers 1, mace 2, bow 3; the mace taken off goes to the end.
    const std::vector<JsonValue> lines = Play("2 unequip 2\n3 equip 2\n5 hero -50 -30\n", 400, 1);
    ASSERT_FALSE(lines.empty());
    bool wearsBow = false;
    ASSERT_GT(lines.size(), 10u);
    for (const JsonValue& item : lines[10]["worn"].Items())
        wearsBow = wearsBow || (item["class"].Number() == 3 && item["subKind"].Number() == 5);
    ASSERT_TRUE(wearsBow);

    const double heroId = lines.front()["hero"]["id"].Number();
    int flying = 0;
    bool moved = false;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const JsonValue& arrows = lines[i]["arrows"];
        for (const JsonValue& arrow : arrows.Items()) {
            if (arrow["shooter"].Number() != heroId) continue;
            ++flying;
            // A frame later an arrow still in flight is elsewhere.
            for (const JsonValue& later : lines[i + 1]["arrows"].Items())
                if (later["shooter"].Number() == heroId &&
                    later["position"][0].Number() != arrow["position"][0].Number())
                    moved = true;
        }
    }
    EXPECT_GT(flying, 5);
    EXPECT_TRUE(moved);
    EXPECT_FALSE(Kills(lines).empty());
    EXPECT_GT(lines.back()["hero"]["experience"].Number(), 0);
}

} // namespace
