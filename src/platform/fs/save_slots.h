// The save slots in a folder: files named "SaveGame" and two digits, without an extension. A slot's
// number always comes from its file name, never from its place in a listing, so a gap or an odd
// directory order cannot send one game's saves over another's.
#pragma once

#include <string>
#include <vector>

namespace platform {

constexpr int kSaveSlotCount = 100;

// The slot number a file name denotes: 0..99 for "SaveGame00".."SaveGame99", -1 for anything else
// (other lengths, extensions, signs such as "SaveGame-1").
int SaveSlotFromName(const char* fileName);

// "SaveGame%02d" for a slot 0..99; an empty text for any other number.
std::string SaveSlotName(int slot);

// The slot numbers with a regular file in `folder`, ascending. Empty when the folder is missing.
std::vector<int> ListSaveSlots(const std::string& folder);

// The lowest slot number 0..99 without a file in `folder`; -1 when all hundred are taken.
int LowestFreeSaveSlot(const std::string& folder);

} // namespace platform
