// CPackManager: every data file of the game, addressed by its relative path and an archive id,
// resolved to an entry of one of the four pack archives or, in loose mode, to a loose file.
// One global instance (g_PackManager); Open once at start-up, Shutdown once at exit.
// Handles: -1 none; 0..127 loose file slots; 1000 + i objects entry i (held in memory, no slot);
// 4000/5000/6000 + slot for world, texture and sound entries (a reopened pack file in a slot).
// Every operation on -1 or on a handle that is not open does nothing and returns 0. Damaged
// archives give fewer entries, never a read outside the data.
#pragma once

#include "formats/pack_index.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

enum : int32_t {
    PACK_LOOSE_TEXT = 0,
    PACK_LOOSE_BINARY = 1,
    PACK_OBJECTS = 1000,
    PACK_WORLD = 4000,
    PACK_TEXTURES = 5000,
    PACK_SOUNDS = 6000,
};

constexpr int32_t kNoFile = -1;

class CPackManager {
public:
    // Loose mode when Misc/"File manager" is 0; otherwise loads the four indexes (1000 with contents).
    void Open();
    // The same with the mode given (tests and tools); paths are relative to the current directory.
    void Open(bool looseMode);
    // Returns a handle or -1; stores the contents length in *size when given and found.
    int32_t OpenFile(const char* name, int32_t archiveId, uint32_t* size = nullptr);
    // Opens a loose file for writing: binary 0 "wt", 1 "wb", anything else fails. Returns a slot or -1.
    int32_t CreateFile(const char* name, int32_t binary);
    // Binary read; returns the number of elements read (0 for objects entries and for -1). Reads of
    // pack-backed entries end at the end of the entry, whole elements only.
    size_t Read(void* target, size_t elementSize, size_t count, int32_t handle);
    // One line without its line end, at most maximumLength - 1 characters, always terminated;
    // returns how many characters it stored.
    size_t ReadLine(char* target, size_t maximumLength, int32_t handle);
    // True when nothing is left to read from the handle (and for -1), so that a parser waiting for
    // an end marker stops on a damaged file that lacks it.
    bool AtEnd(int32_t handle);
    size_t Write(const void* source, size_t elementSize, size_t count, int32_t handle);
    void WriteText(const char* text, int32_t handle);
    // Loose slot handles only: the file's length; leaves it positioned at its start.
    uint32_t FileSize(int32_t handle);
    void Close(int32_t handle);
    // Creates one folder; no error when it exists.
    void CreateFolder(const char* path);
    void Shutdown();

    bool LooseMode() const { return looseMode_; }
    // Entries of an archive (0 for an unknown id or in loose mode).
    size_t EntryCount(int32_t archiveId) const;

    static constexpr int kSlotCount = 128;
    // Objects handles stay below the world handles.
    static constexpr size_t kMaxObjectsEntries = PACK_WORLD - PACK_OBJECTS;

private:
    struct Entry {
        char name[kPackNameCapacity] = {};
        uint32_t size = 0;
        uint32_t offset = 0;
        std::span<const uint8_t> data; // objects archive only: a view into objectsBytes_
        uint32_t cursor = 0;           // objects archive only
    };
    struct Slot {
        std::FILE* file = nullptr;
        int32_t base = 0;       // 0 for a loose file, else the archive id of the pack it reads
        uint32_t remaining = 0; // pack-backed only: bytes of the entry not read yet
    };

    void LoadIndex(size_t archive);
    int32_t FreeSlot() const;
    int ReadCharacter(Slot& slot);
    int32_t OpenLoose(const char* name, const char* mode, uint32_t* size);
    Slot* StreamOf(int32_t handle);
    Entry* ObjectsEntryOf(int32_t handle);
    static int ArchiveIndex(int32_t archiveId);

    std::vector<Entry> entries_[4]; // in archive order 1000, 4000, 5000, 6000
    // The objects pack, read and unscrambled once; entries view into it, so entries that overlap
    // (a damaged index) cost no memory of their own.
    std::vector<uint8_t> objectsBytes_;
    bool looseMode_ = false;
    Slot slots_[kSlotCount];
};
