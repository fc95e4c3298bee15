// The files of the saved games in their folder ("Save" under the current directory for the game):
// a slot is written through the atomic replace, so a crash, a killed process or a full disk leaves
// the slot as it was; an automatic save first keeps the slot's two previous generations as
// "SaveGameNN.bak1" (the newer) and "SaveGameNN.bak2", names the slot listing never matches.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr char kSaveFolder[] = "Save";
constexpr int kSaveBackupGenerations = 2;

// "SaveGameNN.bakG" for a slot 0..99 and a generation 1..2; empty otherwise.
std::string SaveBackupName(int slot, int generation);

// Writes `bytes` as slot `slot` of `folder`, creating the folder. With `keepBackups` the slot's
// previous file becomes backup 1 and backup 1 becomes backup 2 first (each step leaves the slot
// itself in place). False, with the reason in `error`, when the slot could not be replaced; the
// old slot file is then untouched.
bool WriteSaveSlot(const std::string& folder, int slot, std::span<const unsigned char> bytes, bool keepBackups,
                   std::string& error);

// Reads a whole save file of `folder` (a slot or backup name); false when it is missing, not a
// regular file or larger than any saved game can be.
bool ReadSaveFile(const std::string& folder, const std::string& fileName, std::vector<unsigned char>& bytes);
