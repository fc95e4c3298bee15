#include "platform/fs/save_slots.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace platform {
namespace {

constexpr char kSlotPrefix[] = "SaveGame";
constexpr size_t kSlotPrefixLength = sizeof(kSlotPrefix) - 1;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

int SaveSlotFromName(const char* fileName) {
    if (fileName == nullptr || std::strncmp(fileName, kSlotPrefix, kSlotPrefixLength) != 0) return -1;
    const char* digits = fileName + kSlotPrefixLength;
    if (!IsDigit(digits[0]) || !IsDigit(digits[1]) || digits[2] != '\0') return -1;
    return (digits[0] - '0') * 10 + (digits[1] - '0');
}

std::string SaveSlotName(int slot) {
    if (slot < 0 || slot >= kSaveSlotCount) return {};
    char name[16];
    std::snprintf(name, sizeof(name), "%s%02d", kSlotPrefix, slot);
    return name;
}

std::vector<int> ListSaveSlots(const std::string& folder) {
    std::vector<int> slots;
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) return slots;
    while (const dirent* entry = readdir(directory)) {
        const int slot = SaveSlotFromName(entry->d_name);
        if (slot < 0) continue;
        struct stat info {};
        const std::string path = folder + "/" + entry->d_name;
        if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) slots.push_back(slot);
    }
    closedir(directory);
    std::sort(slots.begin(), slots.end());
    return slots;
}

int LowestFreeSaveSlot(const std::string& folder) {
    const std::vector<int> taken = ListSaveSlots(folder);
    int candidate = 0;
    for (const int slot : taken) {
        if (slot != candidate) break;
        ++candidate;
    }
    return candidate < kSaveSlotCount ? candidate : -1;
}

} // namespace platform
