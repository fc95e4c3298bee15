// The hero's items driven by a script the way a player would move them: a sword dropped and picked
// up again, worn in place of the mace, a potion bought from the village head onto the belt and
// drunk with its key, each step read back from the state line.
#include "../platform/temp_folder.h"

#include "support/game_process.h"
#include "support/json_value.h"

#include "render/camera.h"
#include "session/game_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class ScriptedItems : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LinkBuildData());
        WriteTextFile("Game.ini", "[Video]\nMode=0\n[Misc]\nGame menu=0\nTask manager=0\n");
    }
    TempFolder folder;
};

// The first item of `list` with this class and sub-kind, or a null value.
const JsonValue& Find(const JsonValue& list, int itemClass, int subKind) {
    for (const JsonValue& item : list.Items())
        if (item["class"].Number() == itemClass && item["subKind"].Number() == subKind) return item;
    static const JsonValue none;
    return none;
}

} // namespace

TEST_F(ScriptedItems, ASwordIsDroppedPickedUpAndWornAndABoughtPotionIsDrunkFromTheBelt) {
    // The new hero's list: mail 0, trousers 1, mace 2, bow 3, healing potion 4, vigour potion 5.
    WriteTextFile("items.txt", "2 state s.txt\n"
                               "3 give 3 4 0\n"
                               "4 drop 6\n"
                               "5 state s.txt\n"
                               "25 state s.txt\n"
                               "26 pickup 0\n"
                               "27 unequip 2\n"
                               "28 equip 5\n"
                               "29 buy boss 0\n"
                               "30 state s.txt\n"
                               "31 use-slot 1\n"
                               "32 state s.txt\n");
    const GameRun run = RunGameCapturingErrors(
        {"--headless", "--fixed-step", "50", "--seed", "7", "--frames", "34", "--script", "items.txt"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors.find("buy:"), std::string::npos) << run.errors;
    const std::vector<JsonValue> lines = ReadJsonLines("s.txt");
    ASSERT_EQ(lines.size(), 5u);

    const JsonValue& start = lines[0];
    EXPECT_EQ(start["money"].Number(), 100);
    EXPECT_FALSE(Find(start["worn"], 3, 1).IsNull()); // the mace
    EXPECT_EQ(start["bag"].Size(), 3u);
    EXPECT_EQ(start["belt"].Size(), 0u);

    // Dropped: the sword is in the air above the hero, then lies 1 m above the ground.
    EXPECT_TRUE(Find(lines[1]["bag"], 3, 4).IsNull());
    ASSERT_EQ(lines[1]["ground"].Size(), 1u);
    EXPECT_EQ(lines[1]["ground"][0]["landed"].Number(), 0);
    EXPECT_EQ(lines[2]["ground"][0]["landed"].Number(), 1);

    // Picked up and worn in place of the mace, which went back to the bag.
    const JsonValue& worn = lines[3];
    EXPECT_EQ(worn["ground"].Size(), 0u);
    EXPECT_FALSE(Find(worn["worn"], 3, 4).IsNull());
    EXPECT_TRUE(Find(worn["worn"], 3, 1).IsNull());
    EXPECT_FALSE(Find(worn["bag"], 3, 1).IsNull());
    // The potion bought went to the belt and cost its buying price.
    ASSERT_EQ(worn["belt"].Size(), 1u);
    EXPECT_EQ(worn["belt"][0]["class"].Number(), 4);
    EXPECT_LT(worn["money"].Number(), 100);
    EXPECT_GT(worn["money"].Number(), 0);

    // Key 1 drank it.
    EXPECT_EQ(lines[4]["belt"].Size(), 0u);
    EXPECT_EQ(lines[4]["money"].Number(), worn["money"].Number());
}

// The player's way: the dropped sword is clicked where it lies on the screen and the hero, once
// within reach, picks it up. The first run finds where the sword landed and where the camera looks
// from; the second replays the same frames and clicks there.
TEST_F(ScriptedItems, ClickingADroppedItemMakesTheHeroTakeIt) {
    const std::string drop = "2 give 3 4 0\n3 drop 6\n25 state s.txt\n";
    auto run = [](int frames) {
        return RunGame({"--headless", "--fixed-step", "50", "--seed", "7", "--frames", std::to_string(frames),
                        "--script", "drop.txt"});
    };
    WriteTextFile("drop.txt", drop);
    ASSERT_EQ(run(26), 0);
    const std::vector<JsonValue> first = ReadJsonLines("s.txt");
    ASSERT_EQ(first.size(), 1u);
    const JsonValue& sword = first[0]["ground"][0];
    ASSERT_EQ(sword["landed"].Number(), 1);
    auto vector = [](const JsonValue& v) {
        return Vector3{static_cast<float>(v[0].Number()), static_cast<float>(v[1].Number()),
                       static_cast<float>(v[2].Number())};
    };
    CCamera camera;
    camera.Init(vector(first[0]["camera"]["eye"]), vector(first[0]["camera"]["target"]), CGameSession::kMainFieldOfView,
                CGameSession::kMainAspect, CGameSession::kNearDistance, CGameSession::kFarDistance);
    camera.SetViewport(0, 0, 800, 600);
    camera.UpdateView();
    float x = 0, y = 0, depth = 0;
    ASSERT_EQ(camera.WorldToScreen(vector(sword["centre"]), x, y, depth), 1);

    std::remove("s.txt");
    // The mouse rests on the sword for a frame, so that the cursor has picked it when the button goes
    // down; the hero reads the picks of the frame before.
    const std::string at = std::to_string(std::lround(x)) + " " + std::to_string(std::lround(y));
    WriteTextFile("drop.txt", drop + "26 move " + at + "\n28 mousedown left " + at + "\n30 mouseup left " + at +
                                  "\n54 state s.txt\n");
    ASSERT_EQ(run(55), 0);
    const std::vector<JsonValue> lines = ReadJsonLines("s.txt");
    ASSERT_EQ(lines.size(), 2u);
    // The replay put the sword where the first run saw it.
    EXPECT_DOUBLE_EQ(lines[0]["ground"][0]["centre"][0].Number(), sword["centre"][0].Number());
    EXPECT_DOUBLE_EQ(lines[0]["ground"][0]["centre"][2].Number(), sword["centre"][2].Number());
    EXPECT_EQ(lines[1]["ground"].Size(), 0u);
    EXPECT_FALSE(Find(lines[1]["bag"], 3, 4).IsNull());
    // He took it from within reach.
    const Vector3 hero = vector(lines[1]["hero"]["position"]);
    const Vector3 where = vector(sword["centre"]);
    EXPECT_LT(std::hypot(hero.x - where.x, hero.z - where.z), 2.1);
}

namespace {
// The equipment slot of an item of the state line (-1 for potions and money).
int SlotOf(const JsonValue& item) {
    const int itemClass = static_cast<int>(item["class"].Number());
    if (itemClass == 1) return static_cast<int>(item["subKind"].Number()) - 1;
    return itemClass == 2 ? 5 : itemClass == 3 ? 6 : -1;
}
} // namespace

// Loot as a player wins it: the hero is put among the meadow wolves and fights back; the first
// thing a dead monster leaves is picked up and, when it is equipment, worn in place of what he wore
// in its slot. The first run finds when and what fell; the second replays it and takes it.
TEST_F(ScriptedItems, AKilledMonstersLootIsPickedUpAndWorn) {
    // Without shadows and details the long fight stays quick to draw.
    WriteTextFile("Game.ini", "[Video]\nMode=0\nShadows=0\nDetails=0\n[Misc]\nGame menu=0\nTask manager=0\n");
    const std::string fight = "5 hero -50 -30\n";
    auto run = [](int frames) {
        return RunGame({"--headless", "--fixed-step", "50", "--seed", "3", "--frames", std::to_string(frames),
                        "--script", "fight.txt"});
    };
    std::string watch = fight;
    for (int frame = 100; frame < 280; frame += 10)
        watch += std::to_string(frame) + " state s.txt\n";
    WriteTextFile("fight.txt", watch);
    ASSERT_EQ(run(280), 0);
    const JsonValue* before = nullptr;
    const std::vector<JsonValue> watched = ReadJsonLines("s.txt");
    for (const JsonValue& line : watched)
        if (line["ground"].Size() > 0 && line["ground"][0]["landed"].Number() == 1) {
            before = &line;
            break;
        }
    ASSERT_NE(before, nullptr) << "no monster left anything within 14 s of fighting";
    bool killed = false;
    for (const JsonValue& creature : (*before)["creatures"].Items())
        killed = killed || creature["action"].Number() == 6; // ACTION_DEAD
    EXPECT_TRUE(killed) << "loot fell without a death";
    const int frame = static_cast<int>((*before)["frame"].Number());
    const JsonValue& loot = (*before)["ground"][0];
    const int slot = SlotOf(loot);
    // Picked up, the item is the last of the hero's list; taking off the worn one of its slot moves
    // that one to the end, the loot one place up.
    const int listSize = static_cast<int>((*before)["worn"].Size() + (*before)["bag"].Size());
    std::string take = fight + std::to_string(frame + 1) + " pickup 0\n";
    int lootIndex = listSize;
    for (const JsonValue& worn : (*before)["worn"].Items())
        if (slot >= 0 && SlotOf(worn) == slot) {
            take += std::to_string(frame + 2) + " unequip " + std::to_string(static_cast<int>(worn["index"].Number())) +
                    "\n";
            lootIndex = listSize - 1;
        }
    if (slot >= 0) take += std::to_string(frame + 3) + " equip " + std::to_string(lootIndex) + "\n";
    take += std::to_string(frame + 4) + " state t.txt\n";
    WriteTextFile("fight.txt", take);
    ASSERT_EQ(run(frame + 5), 0);
    const std::vector<JsonValue> after = ReadJsonLines("t.txt");
    ASSERT_EQ(after.size(), 1u);
    const JsonValue& line = after[0];
    EXPECT_EQ(line["ground"].Size(), (*before)["ground"].Size() - 1);
    const int itemClass = static_cast<int>(loot["class"].Number());
    if (itemClass == 5) {
        EXPECT_GT(line["money"].Number(), (*before)["money"].Number());
    } else if (itemClass == 4) {
        EXPECT_EQ(line["belt"].Size(), (*before)["belt"].Size() + 1);
    } else {
        // Worn, unless its requirements are beyond a new hero: then it waits in the bag.
        const JsonValue& worn = Find(line["worn"], itemClass, static_cast<int>(loot["subKind"].Number()));
        const JsonValue& carried = Find(line["bag"], itemClass, static_cast<int>(loot["subKind"].Number()));
        EXPECT_TRUE(!worn.IsNull() || !carried.IsNull());
        if (!worn.IsNull()) {
            EXPECT_EQ(worn["name"].String(), loot["name"].String());
        }
    }
}
