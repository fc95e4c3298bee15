// The save folder's writing of slots: a process killed at any moment of a loop of saves leaves the
// slot as the old file or the new one, byte for byte, and loadable; a write that fails keeps the old
// slot and leaves no temporary file; automatic saves keep two backup generations.
#include "formats/saved_game_file.h"
#include "platform/fs/save_slots.h"
#include "session/save_folder.h"

#include "../platform/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<unsigned char>;

// A small valid saved game whose money tells the versions apart.
Bytes SavedGameBytes(int32_t money, int inventory) {
    SavedGameFile game;
    game.progress.money = money;
    const float speed = 1.0f;
    std::memcpy(game.timer.data() + 28, &speed, 4);
    game.hero.inventory.resize(static_cast<size_t>(inventory));
    game.camera = {0, 50, 40, 0, 0, 0, 40};
    CSaveWriter writer;
    WriteSavedGame(game, writer);
    return writer.Data();
}

bool Loads(const Bytes& bytes) {
    SavedGameFile game;
    std::string reason;
    return ParseSavedGame(
        bytes, [](int32_t) { return 0; }, game, reason);
}

Bytes Read(const std::string& path) {
    const std::string text = ReadTextFile(path);
    return {text.begin(), text.end()};
}

TEST(SaveSlotWriting, AKilledSaveLeavesTheOldOrTheNewFileAndItLoads) {
    TempFolder folder;
    // Two versions of different sizes, so a half-written mix could not pass for either.
    const Bytes versions[2] = {SavedGameBytes(100, 0), SavedGameBytes(200, 3)};
    ASSERT_TRUE(Loads(versions[0]) && Loads(versions[1]));
    std::string error;
    ASSERT_TRUE(WriteSaveSlot(kSaveFolder, 3, versions[0], false, error)) << error;

    std::mt19937 random(18);
    int killedWhileWriting = 0;
    for (int round = 0; round < 200; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves as the game does, automatic saves with their backups, as fast as it can.
            for (int i = 0;; ++i) {
                std::string ignored;
                WriteSaveSlot(kSaveFolder, 3, versions[i % 2], true, ignored);
            }
        }
        usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const Bytes slot = Read("Save/SaveGame03");
        ASSERT_TRUE(slot == versions[0] || slot == versions[1]) << "kill " << round << ": " << slot.size() << " bytes";
        ASSERT_TRUE(Loads(slot)) << "kill " << round;
        for (int generation = 1; generation <= kSaveBackupGenerations; ++generation) {
            const std::string backup = "Save/" + SaveBackupName(3, generation);
            if (!std::filesystem::exists(backup)) continue;
            const Bytes kept = Read(backup);
            ASSERT_TRUE(kept == versions[0] || kept == versions[1]) << "kill " << round << ": " << backup;
        }
        // A leftover temporary file is never taken for a slot.
        for (const auto& entry : std::filesystem::directory_iterator("Save"))
            if (entry.path().filename().string().front() == '.') ++killedWhileWriting;
        EXPECT_EQ(platform::ListSaveSlots(kSaveFolder), std::vector<int>{3});
    }
    // The loop really did stop saves in the middle (a test that never did would prove nothing).
    EXPECT_GT(killedWhileWriting, 0);
}

TEST(SaveSlotWriting, AutomaticSavesKeepTheTwoPreviousGenerations) {
    TempFolder folder;
    std::string error;
    const Bytes versions[4] = {SavedGameBytes(1, 0), SavedGameBytes(2, 0), SavedGameBytes(3, 0), SavedGameBytes(4, 0)};
    ASSERT_TRUE(WriteSaveSlot(kSaveFolder, 7, versions[0], true, error)) << error;
    EXPECT_FALSE(std::filesystem::exists("Save/SaveGame07.bak1"));
    ASSERT_TRUE(WriteSaveSlot(kSaveFolder, 7, versions[1], true, error)) << error;
    ASSERT_TRUE(WriteSaveSlot(kSaveFolder, 7, versions[2], true, error)) << error;
    ASSERT_TRUE(WriteSaveSlot(kSaveFolder, 7, versions[3], true, error)) << error;
    EXPECT_EQ(Read("Save/SaveGame07"), versions[3]);
    EXPECT_EQ(Read("Save/SaveGame07.bak1"), versions[2]);
    EXPECT_EQ(Read("Save/SaveGame07.bak2"), versions[1]);
    // A save asked for replaces the slot alone.
    ASSERT_TRUE(WriteSaveSlot(kSaveFolder, 7, versions[0], false, error)) << error;
    EXPECT_EQ(Read("Save/SaveGame07.bak1"), versions[2]);
    EXPECT_EQ(platform::ListSaveSlots(kSaveFolder), std::vector<int>{7});
    EXPECT_EQ(SaveBackupName(7, 3), "");
    EXPECT_EQ(SaveBackupName(100, 1), "");
}

TEST(SaveSlotWriting, AWriteThatFailsKeepsTheOldSlotAndItsBackups) {
    TempFolder folder;
    std::string error;
    const Bytes old = SavedGameBytes(1, 0);
    ASSERT_TRUE(WriteSaveSlot(kSaveFolder, 2, old, true, error)) << error;
    ASSERT_TRUE(WriteSaveSlot(kSaveFolder, 2, old, true, error)) << error;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A disk with room for a tenth of the new file.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{old.size() / 10, old.size() / 10};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string failure;
        _exit(WriteSaveSlot(kSaveFolder, 2, SavedGameBytes(2, 5), true, failure) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save did not report the failure";
    EXPECT_EQ(Read("Save/SaveGame02"), old);
    EXPECT_EQ(Read("Save/SaveGame02.bak1"), old);
    for (const auto& entry : std::filesystem::directory_iterator("Save"))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();

    // Where the folder cannot be made, nothing is written and the reason says so.
    std::filesystem::remove_all("Save");
    WriteTextFile("Save", "a file where the folder should be");
    EXPECT_FALSE(WriteSaveSlot(kSaveFolder, 2, old, false, error));
    EXPECT_NE(error.find("Save"), std::string::npos) << error;
}

} // namespace
