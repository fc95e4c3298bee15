// Saved games through the running game: a scripted game saved and loaded again reads back the same
// state and saves the same bytes; damaged, truncated and edited files are refused with the load
// message while the game goes on untouched; a save that cannot be written keeps the old slot; slot
// numbers come from file names; the automatic save and its backups, and --restore-save.
#include "../platform/temp_folder.h"

#include "support/game_process.h"
#include "support/json_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <signal.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Byte offsets and row sizes of a saved file, each built on the one before: the teleports begin at
// 65596, the progress at 65860, the hero at 65892 and the inventory count at 66076. A change in an
// early record moves everything after it, so these sums have to follow the file format or the
// edits below hit the wrong fields.
constexpr size_t kItemSize = 5875;
constexpr size_t kSpawnSize = 304;
constexpr size_t kTeleportsAt = 28 + 32 + 65536;
constexpr size_t kProgressAt = kTeleportsAt + 264;
constexpr size_t kHeroAt = kProgressAt + 32;
constexpr size_t kInventoryCountAt = kHeroAt + 184;

Bytes ReadBytes(const std::string& path) {
    const std::string text = ReadTextFile(path);
    return {text.begin(), text.end()};
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
    WriteTextFile(path, std::string(bytes.begin(), bytes.end()));
}

// Copies four bytes instead of casting a pointer, because item rows are 5875 bytes long and later
// fields therefore lie at unaligned offsets. There is no bounds check: the caller has to make sure
// that at + 4 lies within the file.
int32_t GetInt(const Bytes& bytes, size_t at) {
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// Overwrites in place and never grows the vector, so the offset must already lie four bytes or
// more before its end.
void PutInt(Bytes& bytes, size_t at, int32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

void PutFloat(Bytes& bytes, size_t at, float value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

// Zeroes the whole field first, so that no tail of the old text survives behind a shorter new one.
// The text has to be shorter than the field, which leaves at least one zero as its end.
void PutText(Bytes& bytes, size_t at, size_t field, const char* text) {
    std::memset(bytes.data() + at, 0, field);
    std::memcpy(bytes.data() + at, text, std::strlen(text));
}

// Where the variable rows of a saved file lie; the NPC row has no count, so it is found from the
// rows after it.
struct Layout {
    // The counts and offsets that Walk fills in. A camera offset of 0 means that no layout was
    // found, since in a real file the camera comes last.
    int inventory = 0;
    size_t firstItem = 0;
    size_t npcRows = 0;
    size_t beltCount = 0;
    int belt = 0;
    size_t spawnCount = 0;
    int spawns = 0;
    size_t camera = 0;
};

// Tries 0 to 15 NPC rows of 96 bytes and takes the first number for which everything behind them
// ends exactly at the end of the file. With 2 NPCs, 1 belt item and 3 spawns, the belt count lies
// at npcRows + 192, the spawn count at npcRows + 6071, and the file must end at npcRows + 7015.
// The inventory count is read unchecked, so the file must reach at least that far.
Layout Walk(const Bytes& bytes) {
    Layout layout;
    layout.inventory = GetInt(bytes, kInventoryCountAt);
    layout.firstItem = kInventoryCountAt + 4;
    layout.npcRows = layout.firstItem + static_cast<size_t>(layout.inventory) * kItemSize;
    for (size_t npcs = 0; npcs < 16; ++npcs) {
        const size_t beltAt = layout.npcRows + npcs * 96;
        // Each further guess lies 96 bytes later, so once one is past the end the rest are too.
        if (beltAt + 4 > bytes.size()) break;
        const int32_t belt = GetInt(bytes, beltAt);
        // A wrong guess reads bytes of an NPC row as a count. An implausible value rules out this
        // guess only, so the search goes on; the range test also keeps the cast to size_t from
        // turning a negative number into a huge one.
        if (belt < 0 || belt > 8) continue;
        const size_t spawnAt = beltAt + 4 + static_cast<size_t>(belt) * kItemSize;
        if (spawnAt + 4 > bytes.size()) continue;
        const int32_t spawns = GetInt(bytes, spawnAt);
        // The 28 bytes are the camera row. Demanding an exact end, not just enough room, is what
        // tells the true number of NPC rows from a chance match of small numbers.
        if (spawns < 0 || spawnAt + 4 + static_cast<size_t>(spawns) * kSpawnSize + 28 != bytes.size()) continue;
        layout.beltCount = beltAt;
        layout.belt = belt;
        layout.spawnCount = spawnAt;
        layout.spawns = spawns;
        layout.camera = bytes.size() - 28;
        return layout;
    }
    return {};
}

// Two JSON values with the same content.
bool Same(const JsonValue& a, const JsonValue& b) {
    if (a.GetKind() != b.GetKind()) return false;
    switch (a.GetKind()) {
    case JsonValue::Kind::Null:
        return true;
    case JsonValue::Kind::Bool:
        return a.Bool() == b.Bool();
    case JsonValue::Kind::Number:
        // Compared exactly, without a tolerance: a loaded game has to give back the very number
        // that was written to the state line.
        return a.Number() == b.Number();
    case JsonValue::Kind::String:
        return a.String() == b.String();
    case JsonValue::Kind::Array:
        if (a.Size() != b.Size()) return false;
        for (size_t i = 0; i < a.Size(); ++i)
            if (!Same(a[i], b[i])) return false;
        return true;
    case JsonValue::Kind::Object:
        // With equal sizes it is enough to look up each key of one object in the other; the order
        // of the keys does not matter.
        if (a.Size() != b.Size()) return false;
        for (const auto& [key, value] : a.Members())
            if (!b.Has(key) || !Same(value, b[key])) return false;
        return true;
    }
    return false;
}

std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream in(ReadTextFile(path));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa". The messages counted here cannot overlap themselves.
size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// The fixed step and seed make runs of one script repeatable, which the comparisons of bytes and
// state lines rely on. Frames count from 0, so a command for frame 80 needs at least 81 frames.
// Additional arguments go behind the common ones.
GameRun RunScript(const std::string& script, int frames, std::vector<std::string> extra = {}) {
    WriteTextFile("script.txt", script);
    std::vector<std::string> arguments = {"--headless", "--fixed-step",         "50",       "--seed",    "7",
                                          "--frames",   std::to_string(frames), "--script", "script.txt"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return RunGameCapturingErrors(arguments);
}

// A game worth saving: a sword dropped, picked up and worn, a potion bought onto the belt, the
// hero wounded, and the village teleport discovered (it stands at (-72, -112)).
constexpr char kPlayedGame[] = "2 give 3 4 0\n"
                               "3 drop 6\n"
                               "25 pickup 0\n"
                               "26 unequip 2\n"
                               "27 equip 5\n"
                               "28 buy boss 0\n"
                               "29 wound 30\n"
                               "30 hero -72 -100\n";
// Used for the length of the run only; the scripts spell out frame 80 in their text, so both have
// to be changed together. The last played step is on frame 30, which leaves 50 frames for the
// world to react to the hero's move before the save.
constexpr int kPlayedFrame = 80;

class SavedGames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LinkBuildData());
        WriteTextFile("Game.ini", "[Video]\nMode=0\nShadows=0\n[Misc]\nGame menu=0\nTask manager=0\n");
    }

    // The game above saved as slot 5 (played once for all tests); the file's bytes.
    static Bytes PlayedSave() {
        // Kept for the whole test process, while every test has its own folder: the first call
        // plays the game, later ones only write the bytes out again. If playing gave no file, the
        // vector stays empty and the next call tries once more, which is why callers check for an
        // empty result.
        static Bytes played;
        if (played.empty()) {
            const GameRun run = RunScript(std::string(kPlayedGame) + "80 save 5\n", kPlayedFrame + 2);
            // An ASSERT would not compile here, because it returns without a value from a function
            // that has to return bytes.
            EXPECT_EQ(run.exitCode, 0) << run.errors;
            played = ReadBytes("Save/SaveGame05");
        }
        // Needed when the bytes come from an earlier test and no game has run in this folder yet.
        // An existing folder is no error.
        std::filesystem::create_directory("Save");
        WriteBytes("Save/SaveGame05", played);
        return played;
    }

    TempFolder folder;
};

// The keys a saved game carries. Left out, because a load rebuilds them as the file's format
// decides: where the hero and the creatures stand and what they do (the hero stands at the area's
// start point, at full health), the creatures spawned around him and the items on the ground (not
// part of the file), the traders' stock (renewed) and the restorers (listed once their land parts
// load, on the next frame).
constexpr const char* kSavedKeys[] = {"area",        "gameTime", "camera", "money", "carriedWeight",
                                      "weightLimit", "worn",     "bag",    "belt",  "teleports"};
constexpr const char* kSavedHeroKeys[] = {"level", "experience", "maxHealth", "maxVigour", "file", "name"};

// State, save, load, state and save all happen on frame 80, in the order of the script, so no time
// passes between the two states compared or between the two files. The third line, five frames
// later, shows that the loaded game keeps running.
TEST_F(SavedGames, APlayedGameSavedAndLoadedReadsBackTheSameAndSavesTheSameBytes) {
    const std::string script = std::string(kPlayedGame) + "80 state s.txt\n"
                                                          "80 save 5\n"
                                                          "80 load 5\n"
                                                          "80 state s.txt\n"
                                                          "80 save 6\n"
                                                          "85 state s.txt\n";
    const GameRun run = RunScript(script, 87);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The messages for a failed load and a failed save both begin with this word, so one search
    // rules out both.
    EXPECT_EQ(run.errors.find("Could't"), std::string::npos) << run.errors;
    const std::vector<JsonValue> lines = ReadJsonLines("s.txt");
    ASSERT_EQ(lines.size(), 3u);
    const JsonValue& before = lines[0];
    const JsonValue& after = lines[1];

    // The game before the save is the one the script played.
    ASSERT_GE(before["teleports"]["discovered"].Number(), 1.0);
    // These checks make sure there is something to lose: a round trip of an untouched new game
    // would pass without proving that the belt, the bag or the teleports are stored.
    ASSERT_EQ(before["belt"].Size(), 1u);
    ASSERT_GE(before["bag"].Size() + before["worn"].Size(), 6u);
    // The hero must be wounded at this point, or the full health expected after the load would
    // prove nothing.
    ASSERT_LT(before["hero"]["health"].Number(), before["hero"]["maxHealth"].Number());

    for (const char* key : kSavedKeys)
        EXPECT_TRUE(Same(before[key], after[key])) << key;
    for (const char* key : kSavedHeroKeys)
        EXPECT_TRUE(Same(before["hero"][key], after["hero"][key])) << key;
    // The area's own people are back, in their order.
    const auto people = [](const JsonValue& line) {
        // A spawn point of -1 marks the area's own people; creatures that came from a spawn point
        // are skipped. The names are kept in list order, so the comparison also fails when the
        // same people come back in another order.
        std::vector<std::string> files;
        for (const JsonValue& creature : line["creatures"].Items())
            if (creature["spawnPoint"].Number() == -1) files.push_back(creature["file"].String());
        return files;
    };
    EXPECT_EQ(people(after), people(before));
    EXPECT_EQ(after["hero"]["health"].Number(), after["hero"]["maxHealth"].Number());

    const Bytes first = ReadBytes("Save/SaveGame05");
    const Bytes second = ReadBytes("Save/SaveGame06");
    // Two empty reads would compare equal, so the first file must have content before the
    // comparison means anything.
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second) << "a loaded game saved again gives other bytes";
    // The game goes on from the load.
    EXPECT_EQ(lines[2]["area"].Number(), 1.0);
    EXPECT_TRUE(Same(lines[2]["worn"], before["worn"]));
}

// One edit of a good file that every load must refuse.
struct Corruption {
    // The name goes into the failure messages. The edit receives a fresh copy of the good file,
    // and the layout it gets describes that good file, not the edited bytes.
    std::string name;
    std::function<void(Bytes&, const Layout&)> edit;
};

// Builds the list without touching a file: each case stores a function that is run later on its
// own copy. Helpers capture offsets, values and sizes by value, because the cases outlive them;
// only the list itself is captured by reference. For the played game this gives 94 cases.
std::vector<Corruption> Corruptions(const Bytes& good, const Layout& at) {
    std::vector<Corruption> cases;
    const auto truncate = [&cases](const std::string& name, size_t size) {
        cases.push_back({"truncated at " + name + " (" + std::to_string(size) + ")",
                         [size](Bytes& b, const Layout&) { b.resize(size); }});
    };
    // Every record boundary, then random places.
    const size_t boundaries[] = {0,
                                 16,
                                 20,
                                 24,
                                 28,
                                 60,
                                 kTeleportsAt,
                                 kTeleportsAt + 8,
                                 kTeleportsAt + 200,
                                 kProgressAt,
                                 kHeroAt,
                                 kHeroAt + 24,
                                 kHeroAt + 120,
                                 kInventoryCountAt,
                                 at.firstItem,
                                 at.firstItem + 4528,
                                 at.firstItem + kItemSize,
                                 at.npcRows,
                                 at.beltCount,
                                 at.beltCount + 4,
                                 at.spawnCount,
                                 at.spawnCount + 4,
                                 at.spawnCount + 4 + kSpawnSize,
                                 at.camera,
                                 good.size() - 1};
    for (const size_t size : boundaries)
        truncate("a boundary", size);
    // A fixed seed keeps the cut places the same from run to run for the same save and standard
    // library. The range leaves out 0 and size - 1, which are already among the boundaries.
    std::mt19937 random(18);
    for (int i = 0; i < 8; ++i)
        truncate("random", std::uniform_int_distribution<size_t>(1, good.size() - 2)(random));
    // The counterpart of truncation: a file has to end exactly with its last row, so even one
    // surplus byte makes it invalid.
    cases.push_back({"a byte after the last row", [](Bytes& b, const Layout&) { b.push_back(0); }});

    // The offset is given as a function of the layout, since fields behind the inventory move with
    // the number of items. The helper after it wraps a constant offset in the same form for the
    // fields that do not move.
    const auto setInt = [&cases](const std::string& name, std::function<size_t(const Layout&)> where, int32_t value) {
        cases.push_back({name + " = " + std::to_string(value),
                         [where, value](Bytes& b, const Layout& l) { PutInt(b, where(l), value); }});
    };
    const auto fixed = [](size_t offset) { return [offset](const Layout&) { return offset; }; };
    // The extremes of the range test counts whose product with a row size no longer fits 32 bits:
    // 2147483647 rows of 5875 bytes are about 12.6 million million bytes.
    constexpr int32_t kHuge = std::numeric_limits<int32_t>::max();
    constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
    for (const int32_t area : {0, 4, -1})
        setInt("area", fixed(16), area);
    setInt("boss defeated", fixed(24), 2);
    for (const int32_t count : {17, -1, kHuge, kLowest})
        setInt("teleport count", fixed(kTeleportsAt), count);
    // The value is not absurd in itself; it is wrong only against its neighbour, as more teleports
    // would be discovered than exist. It is therefore taken from the good file and not written as
    // a constant.
    setInt("discovered count", fixed(kTeleportsAt + 4), GetInt(good, kTeleportsAt) + 1);
    setInt("teleport flag", fixed(kTeleportsAt + 200), 2);
    setInt("money", fixed(kProgressAt + 16), -1);
    for (const int32_t level : {-1, 100000})
        setInt("hero level", fixed(kHeroAt + 124), level);
    setInt("hero parameter", fixed(kHeroAt + 128), -1);
    setInt("hero skill", fixed(kHeroAt + 148), 2);
    setInt("weapon type", fixed(kHeroAt + 180), 7);
    // The last value is one more than the file really holds. It can lie within the allowed range,
    // and then the mistake shows only because the rows behind it no longer line up; the belt and
    // spawn counts get the same treatment.
    for (const int32_t count : {129, -1, kHuge, GetInt(good, kInventoryCountAt) + 1})
        setInt("inventory count", fixed(kInventoryCountAt), count);
    const auto beltCount = [](const Layout& l) { return l.beltCount; };
    for (const int32_t count : {9, -1, kHuge, at.belt + 1})
        setInt("belt count", beltCount, count);
    const auto spawnCount = [](const Layout& l) { return l.spawnCount; };
    for (const int32_t count : {-1, kHuge, at.spawns + 1})
        setInt("spawn count", spawnCount, count);
    const auto firstItem = [](const Layout& l) { return l.firstItem; };
    setInt(
        "item class", [](const Layout& l) { return l.firstItem + 8; }, 99);
    setInt(
        "item count", [](const Layout& l) { return l.firstItem + 1447 + 20; }, -1);
    setInt(
        "item arrow kind", [](const Layout& l) { return l.firstItem + 4528 + 5 * 255; }, 3);
    // The first field of the first spawn row, right behind the four bytes of the count. Without a
    // spawn in the file this offset would hit the camera instead.
    setInt(
        "spawn code", [](const Layout& l) { return l.spawnCount + 4; }, 0);

    // Adds two cases per field. NaN needs a case of its own because every ordered comparison with
    // it is false, so a test such as "below the minimum or above the maximum" lets it through.
    const auto setFloat = [&cases](const std::string& name, std::function<size_t(const Layout&)> where) {
        for (const float value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
            cases.push_back({name + " = " + std::to_string(value),
                             [where, value](Bytes& b, const Layout& l) { PutFloat(b, where(l), value); }});
    };
    setFloat("teleport position", fixed(kTeleportsAt + 8));
    setFloat("hero start", fixed(kHeroAt));
    setFloat("hero rotation", fixed(kHeroAt + 16));
    setFloat("item material", [](const Layout& l) { return l.firstItem + kItemSize - 4; });
    setFloat("item centre", [](const Layout& l) { return l.firstItem + 1547; });
    setFloat("spawn position", [](const Layout& l) { return l.spawnCount + 4 + 8; });
    setFloat("camera", [](const Layout& l) { return l.camera; });

    // Only the pointer to the text is stored, so the text has to live as long as the cases do;
    // string literals do.
    const auto setText = [&cases](const std::string& name, std::function<size_t(const Layout&)> where, size_t field,
                                  const char* text) {
        cases.push_back({name + " '" + text + "'",
                         [where, field, text](Bytes& b, const Layout& l) { PutText(b, where(l), field, text); }});
    };
    const auto meshText = [](const Layout& l) { return l.firstItem + 4528 + 255; };
    const auto blockMesh = [](const Layout& l) { return l.firstItem + 148 + 255; };
    const auto spawnModel = [](const Layout& l) { return l.spawnCount + 4 + 24; };
    // An absolute path, a climb out of the data folder, a drive letter and a climb with
    // backslashes. Each is tried in three different fields, so a check of the path in just one of
    // them is not enough.
    for (const char* path : {"/etc/passwd", "Data/../../etc/passwd", "C:\\Windows\\x.dds", "..\\Data\\x"}) {
        setText("item mesh", meshText, 255, path);
        setText("item block mesh", blockMesh, 255, path);
        setText("spawn model", spawnModel, 260, path);
    }
    // Fills the field to its last byte, so no zero ends the text within it and a reader that looks
    // for one would run on into the next field.
    cases.push_back({"unterminated item text",
                     [meshText](Bytes& b, const Layout& l) { std::memset(b.data() + meshText(l), 'A', 255); }});
    cases.push_back({"unterminated item name",
                     [firstItem](Bytes& b, const Layout& l) { std::memset(b.data() + firstItem(l) + 20, 'A', 128); }});
    cases.push_back({"unterminated spawn model",
                     [spawnModel](Bytes& b, const Layout& l) { std::memset(b.data() + spawnModel(l), 'A', 260); }});
    return cases;
}

TEST_F(SavedGames, DamagedTruncatedAndEditedFilesAreRefusedAndTheGameGoesOnUntouched) {
    const Bytes good = PlayedSave();
    ASSERT_FALSE(good.empty());
    const Layout layout = Walk(good);
    // The edits are only meaningful on a layout that was really found and has at least one item,
    // one belt item and one spawn; otherwise their offsets would fall into neighbouring rows.
    ASSERT_NE(layout.camera, 0u) << "the saved file does not have the expected rows";
    ASSERT_GE(layout.inventory, 1);
    ASSERT_GE(layout.belt, 1);
    ASSERT_GE(layout.spawns, 1);

    const std::vector<Corruption> all = Corruptions(good, layout);
    // A folder and a pipe where a slot file should be.
    std::filesystem::create_directory("Save/SaveGame07");
    // Opening a pipe for reading normally waits until somebody writes to it, and nobody does here:
    // a game that simply opened the slot would hang and not refuse it.
    ASSERT_EQ(mkfifo("Save/SaveGame08", 0644), 0);
    // Every damaged file of a batch gets a slot of its own, 10 and up; all of a batch are loaded in
    // one frame, with a state line before the first and after each.
    constexpr size_t kBatch = 60;
    // With 94 cases there are two runs, one of 60 and one of 34. Slots start at 10 and names have
    // two digits, so a batch may hold 90 cases at most.
    for (size_t first = 0; first < all.size(); first += kBatch) {
        const std::vector<Corruption> cases(all.begin() + static_cast<std::ptrdiff_t>(first),
                                            all.begin() +
                                                static_cast<std::ptrdiff_t>(std::min(all.size(), first + kBatch)));
        // The state lines of the batch before must not be mixed with the new ones, because the
        // lines are matched to the cases by position.
        std::filesystem::remove("s.txt");
        std::string script =
            "2 state s.txt\n2 load 9\n2 state s.txt\n2 load 7\n2 state s.txt\n2 load 8\n2 state s.txt\n";
        for (size_t i = 0; i < cases.size(); ++i) {
            Bytes bytes = good;
            cases[i].edit(bytes, layout);
            // An edit that happens to write the value already there would leave a good file, which
            // the game would rightly load.
            ASSERT_NE(bytes, good) << cases[i].name;
            const std::string slot = std::to_string(10 + i);
            WriteBytes("Save/SaveGame" + slot, bytes);
            script += "2 load " + slot + "\n2 state s.txt\n";
        }
        // The good file still loads in the same run.
        script += "3 load 5\n4 state s.txt\n";
        const GameRun run = RunScript(script, 6);
        ASSERT_EQ(run.exitCode, 0) << run.errors;

        const std::vector<std::string> lines = Lines("s.txt");
        // One line at the start, three for the missing slot, the folder and the pipe, one per case
        // and one after the good load: 65 for a full batch of 60.
        ASSERT_EQ(lines.size(), cases.size() + 5);
        const char* const kFileCases[] = {"missing slot", "a folder as the slot", "a pipe as the slot"};
        for (size_t i = 1; i < cases.size() + 4; ++i) {
            const std::string name = i <= 3 ? kFileCases[i - 1] : cases[i - 4].name;
            EXPECT_EQ(lines[i], lines[i - 1]) << "the world changed after refusing: " << name;
        }
        EXPECT_EQ(Count(run.errors, "Could't load saved game!"), cases.size() + 3) << run.errors;
        const JsonValue loaded = JsonValue::ParseOrNull(lines.back());
        EXPECT_EQ(loaded["belt"].Size(), 1u);
        EXPECT_GE(loaded["teleports"]["discovered"].Number(), 1.0);
    }
}

TEST_F(SavedGames, ASaveThatCannotBeWrittenKeepsTheOldSlotAndSaysSo) {
    const Bytes old = PlayedSave();
    ASSERT_FALSE(old.empty());

    // A full disk: the game may write files of a tenth of a save at most.
    {
        // Passing the file size limit raises SIGXFSZ, which ends a process by default. Ignored, it
        // turns into an ordinary failed write, and a started program inherits both the ignored
        // signal and the limit.
        struct sigaction ignore {};
        struct sigaction previous {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &previous);
        rlimit before{};
        getrlimit(RLIMIT_FSIZE, &before);
        // Only the soft limit is lowered. The hard limit stays, since an ordinary process could
        // not raise it again afterwards.
        const rlimit small{old.size() / 10, before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
        const GameRun run = RunScript("3 clock 60000\n4 save 5\n", 6);
        // Limit and signal are put back before the first ASSERT, which leaves the test at once
        // when it fails and would otherwise leave the small limit to all later tests.
        setrlimit(RLIMIT_FSIZE, &before);
        sigaction(SIGXFSZ, &previous, nullptr);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(Count(run.errors, "Could't save game!"), 1u) << run.errors;
    }
    // The run never loads slot 5, so a save that got through would put a different game there and
    // show up in this comparison.
    EXPECT_EQ(ReadBytes("Save/SaveGame05"), old);

    // A slot name taken by a folder cannot be replaced; the others are untouched.
    std::filesystem::create_directory("Save/SaveGame06");
    GameRun run = RunScript("3 save 6\n", 5);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(Count(run.errors, "Could't save game!"), 1u) << run.errors;
    EXPECT_TRUE(std::filesystem::is_directory("Save/SaveGame06"));
    EXPECT_EQ(ReadBytes("Save/SaveGame05"), old);
    // The iterator does not report the "." and ".." entries, so any name that begins with a dot is
    // a leftover of an unfinished save.
    for (const auto& entry : std::filesystem::directory_iterator("Save"))
        EXPECT_NE(entry.path().filename().string().front(), '.') << "temporary file left: " << entry.path();
}

TEST_F(SavedGames, AReadOnlySaveFolderKeepsTheOldSlot) {
    const Bytes old = PlayedSave();
    ASSERT_FALSE(old.empty());
    // Without the write permission the existing slots can still be read, but no file can be
    // created, renamed or removed in the folder.
    std::filesystem::permissions("Save", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (access("Save", W_OK) == 0) {
        std::filesystem::permissions("Save", std::filesystem::perms::owner_all);
        GTEST_SKIP() << "this user writes into read-only folders (root): the full-disk case covers the failure";
    }
    const GameRun run = RunScript("3 save 5\n", 5);
    // Given back before the checks, as in the skipped case above, so that the folder can be
    // cleared whatever their result.
    std::filesystem::permissions("Save", std::filesystem::perms::owner_all);
    EXPECT_EQ(Count(run.errors, "Could't save game!"), 1u) << run.errors;
    EXPECT_EQ(ReadBytes("Save/SaveGame05"), old);
}

TEST_F(SavedGames, SlotNumbersComeFromTheFileNamesAndTheLoadedSlotIsSavedAgain) {
    const Bytes played = PlayedSave();
    ASSERT_FALSE(played.empty());
    // Also drops the slot 05 that PlayedSave has just written, so that the taken numbers are
    // exactly 00, 02 and 07.
    std::filesystem::remove_all("Save");
    std::filesystem::create_directory("Save");
    // Written out of order, with gaps and with names that are no slots.
    for (const char* name : {"SaveGame07", "SaveGame00", "SaveGame02"})
        WriteBytes(std::string("Save/") + name, played);
    for (const char* name : {"SaveGame1", "SaveGame003", "SaveGame01.bak1", ".SaveGame01.tmp", "savegame01"})
        WriteTextFile(std::string("Save/") + name, "not a slot");

    // A new game takes the lowest free number (01); a save with no slot named goes there. After
    // loading 07 the game's slot is 07: the next save without a number rewrites it.
    const GameRun run = RunScript("2 save\n"
                                  "3 load 7\n"
                                  "4 clock 77000\n"
                                  "4 save\n",
                                  6);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors.find("Could't"), std::string::npos) << run.errors;
    EXPECT_TRUE(std::filesystem::exists("Save/SaveGame01"));
    EXPECT_EQ(ReadTextFile("Save/SaveGame01.bak1"), "not a slot");
    const Bytes seven = ReadBytes("Save/SaveGame07");
    // The size is checked first, so that the read of the clock at byte 44 stays within the file.
    ASSERT_EQ(seven.size(), played.size());
    EXPECT_EQ(static_cast<uint32_t>(GetInt(seven, 28 + 16)), 77000u); // the game clock of the timer record
    EXPECT_EQ(ReadBytes("Save/SaveGame00"), played);
    EXPECT_EQ(ReadBytes("Save/SaveGame02"), played);
    // Slot 03 would appear if one of the names that are no slots had been taken for 01, and slot
    // 08 if the number after the highest were used or the loaded slot were not kept.
    for (const char* name : {"SaveGame03", "SaveGame08"})
        EXPECT_FALSE(std::filesystem::exists(std::string("Save/") + name)) << name;
}

TEST_F(SavedGames, RestoreSaveStartsFromTheSlotOrItsNewestGoodBackup) {
    const Bytes played = PlayedSave();
    ASSERT_FALSE(played.empty());
    WriteBytes("Save/SaveGame05.bak1", played);
    // A cut at 1000 bytes ends far before the teleports at 65596, so the slot itself cannot be
    // loaded and the backup has to be used.
    WriteBytes("Save/SaveGame05", Bytes(played.begin(), played.begin() + 1000));
    GameRun run = RunScript("1 state s.txt\n", 3, {"--restore-save", "5"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("restored from SaveGame05.bak1"), std::string::npos) << run.errors;
    // The backup is not only played from: its bytes are also back in the slot file.
    EXPECT_EQ(ReadBytes("Save/SaveGame05"), played);
    const std::vector<JsonValue> lines = ReadJsonLines("s.txt");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["belt"].Size(), 1u); // the played game, not a new one
    EXPECT_GE(lines[0]["teleports"]["discovered"].Number(), 1.0);

    // Slot names have two digits, so 100 is no slot; the program ends with code 2 and starts no
    // game in its place.
    run = RunScript("", 2, {"--restore-save", "100"});
    EXPECT_EQ(run.exitCode, 2);
}

} // namespace
