#include "platform/fs/atomic_file.h"
#include "platform/fs/save_slots.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SaveSlotNames, OnlyTwoDigitNamesWithoutExtensionAreSlots) {
    struct Case {
        const char* name;
        int slot;
    } cases[] = {
        {"SaveGame00", 0},       {"SaveGame07", 7},   {"SaveGame99", 99},     {"SaveGame-1", -1},
        {"SaveGame1", -1},       {"SaveGame100", -1}, {"SaveGame05.tmp", -1}, {".SaveGame05.tmp", -1},
        {"SaveGame05.bak1", -1}, {"savegame05", -1},  {"Autosave", -1},       {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::SaveSlotFromName(c.name), c.slot) << c.name;
    EXPECT_EQ(platform::SaveSlotFromName(nullptr), -1);
    EXPECT_EQ(platform::SaveSlotName(3), "SaveGame03");
    EXPECT_EQ(platform::SaveSlotName(-1), "");
    EXPECT_EQ(platform::SaveSlotName(100), "");
}

TEST(SaveSlotListing, SortedByNumberWithGapsAndNoiseIgnored) {
    TempFolder folder;
    std::filesystem::create_directory("Save");
    for (const char* name : {"SaveGame05", "SaveGame00", "SaveGame02", "SaveGame03.tmp", ".SaveGame01.tmp",
                             "SaveGame-1", "SaveGame04.bak1"})
        WriteTextFile(std::string("Save/") + name, "x");
    std::filesystem::create_directory("Save/SaveGame01"); // a folder is not a slot
    EXPECT_EQ(platform::ListSaveSlots("Save"), (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(platform::LowestFreeSaveSlot("Save"), 1);
    EXPECT_TRUE(platform::ListSaveSlots("Missing").empty());
    EXPECT_EQ(platform::LowestFreeSaveSlot("Missing"), 0);
}

TEST(SaveSlotListing, AllHundredTakenLeavesNoFreeSlot) {
    TempFolder folder;
    std::filesystem::create_directory("Save");
    for (int slot = 0; slot < platform::kSaveSlotCount; ++slot)
        WriteTextFile("Save/" + platform::SaveSlotName(slot), "x");
    EXPECT_EQ(platform::LowestFreeSaveSlot("Save"), -1);
}

TEST(ReplaceFile, ReplacesTheWholeFileAndLeavesNoTemporary) {
    TempFolder folder;
    std::filesystem::create_directory("Save");
    WriteTextFile("Save/SaveGame00", "an older and much longer game that must vanish completely");
    const std::string bytes = "new";
    std::string error;
    ASSERT_TRUE(platform::ReplaceFile("Save", "SaveGame00", bytes.data(), bytes.size(), &error)) << error;
    EXPECT_EQ(ReadTextFile("Save/SaveGame00"), "new");
    EXPECT_EQ(FolderEntries("Save"), (std::vector<std::string>{"SaveGame00"}));
}

TEST(ReplaceFile, MissingFolderFailsWithAReason) {
    TempFolder folder;
    std::string error;
    EXPECT_FALSE(platform::ReplaceFile("Nowhere", "SaveGame00", "x", 1, &error));
    EXPECT_NE(error.find("Nowhere"), std::string::npos) << error;
}

// A write that fails half way (the file-size limit stands in for a full disk) keeps the old slot
// byte for byte and removes the temporary file.
TEST(ReplaceFile, FailedWriteKeepsTheOldFile) {
    TempFolder folder;
    std::filesystem::create_directory("Save");
    const std::string old(5000, 'o');
    WriteTextFile("Save/SaveGame01", old);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::string bytes(100000, 'n');
        _exit(platform::ReplaceFile("Save", "SaveGame01", bytes.data(), bytes.size()) ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(ReadTextFile("Save/SaveGame01"), old);
    EXPECT_EQ(FolderEntries("Save"), (std::vector<std::string>{"SaveGame01"}));
}

TEST(KeepCopy, SecondNameSurvivesReplacingTheFirst) {
    TempFolder folder;
    std::filesystem::create_directory("Save");
    WriteTextFile("Save/SaveGame02", "first");
    ASSERT_TRUE(platform::KeepCopy("Save", "SaveGame02", "SaveGame02.bak1"));
    ASSERT_TRUE(platform::ReplaceFile("Save", "SaveGame02", "second", 6));
    EXPECT_EQ(ReadTextFile("Save/SaveGame02.bak1"), "first");
    EXPECT_EQ(ReadTextFile("Save/SaveGame02"), "second");
    EXPECT_FALSE(platform::KeepCopy("Save", "SaveGame09", "SaveGame09.bak1"));
    EXPECT_TRUE(platform::RenameInFolder("Save", "SaveGame02.bak1", "SaveGame02.bak2"));
    EXPECT_EQ(ReadTextFile("Save/SaveGame02.bak2"), "first");
    EXPECT_FALSE(platform::RenameInFolder("Save", "SaveGame02.bak1", "SaveGame02.bak2"));
}

TEST(ReadWholeFile, RefusesWhatIsNotASmallRegularFile) {
    TempFolder folder;
    std::vector<unsigned char> bytes;
    WriteTextFile("small", "abc");
    ASSERT_TRUE(platform::ReadWholeFile("small", 16, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abc");
    EXPECT_FALSE(platform::ReadWholeFile("small", 2, bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(platform::ReadWholeFile("missing", 16, bytes));
    std::filesystem::create_directory("folder");
    EXPECT_FALSE(platform::ReadWholeFile("folder", 16, bytes));
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    EXPECT_FALSE(platform::ReadWholeFile("fifo", 16, bytes)); // and returns at once
}

} // namespace
