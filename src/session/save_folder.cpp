/*
 * Turns slot numbers into file names and leaves the file work to the platform layer. A write ages
 * the backups, if asked, before it replaces the slot, because backup 1 must take the old content.
 * A bad slot or a folder that cannot be created ends it before any save file changes.
 */
#include "session/save_folder.h"

#include "formats/saved_game_file.h"
#include "platform/fs/atomic_file.h"
#include "platform/fs/folders.h"
#include "platform/fs/save_slots.h"

std::string SaveBackupName(int slot, int generation) {
    const std::string slotName = platform::SaveSlotName(slot);
    if (slotName.empty() || generation < 1 || generation > kSaveBackupGenerations) return {};
    return slotName + ".bak" + std::to_string(generation);
}

bool WriteSaveSlot(const std::string& folder, int slot, std::span<const unsigned char> bytes, bool keepBackups,
                   std::string& error) {
    const std::string slotName = platform::SaveSlotName(slot);
    if (slotName.empty()) {
        error = "no slot " + std::to_string(slot);
        return false;
    }
    if (!platform::CreateFolder(folder.c_str())) {
        error = "cannot create the folder " + folder;
        return false;
    }
    // With two generations the loop runs once: backup 1 is renamed to backup 2, which frees its
    // name for the copy below.
    if (keepBackups) {
        // Oldest first: each move leaves every newer generation, and the slot, where it was. A
        // missing generation (the first saves of a slot) is simply not moved.
        for (int generation = kSaveBackupGenerations; generation > 1; --generation)
            platform::RenameInFolder(folder, SaveBackupName(slot, generation - 1), SaveBackupName(slot, generation));
        // A copy rather than a rename, so the slot still has its file if the replace fails.
        platform::KeepCopy(folder, slotName, SaveBackupName(slot, 1));
    }
    return platform::ReplaceFile(folder, slotName, bytes.data(), bytes.size(), &error);
}

bool ReadSaveFile(const std::string& folder, const std::string& fileName, std::vector<unsigned char>& bytes) {
    return platform::ReadWholeFile(folder + "/" + fileName, kSavedGameSizeLimit, bytes);
}
