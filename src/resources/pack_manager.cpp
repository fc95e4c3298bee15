#include "resources/pack_manager.h"

#include "app/configuration.h"
#include "formats/line_reader.h"
#include "formats/pack_archives.h"
#include "formats/text.h"
#include "platform/fs/folders.h"

#include <cstring>

namespace {
// The length of an open stream, which is left at its start; 0 when it cannot be told.
uint32_t StreamLength(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return 0;
    const long length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    return length > 0 && static_cast<unsigned long>(length) <= UINT32_MAX ? static_cast<uint32_t>(length) : 0;
}

std::vector<uint8_t> ReadWholeFile(std::FILE* file) {
    std::vector<uint8_t> bytes(StreamLength(file));
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) bytes.clear();
    return bytes;
}
} // namespace

int CPackManager::ArchiveIndex(int32_t archiveId) {
    const auto archives = PackArchives();
    for (size_t i = 0; i < archives.size(); ++i)
        if (archives[i].id == archiveId) return static_cast<int>(i);
    return -1;
}

void CPackManager::Open() {
    Open(g_Config.fileManager == 0);
}

void CPackManager::Open(bool looseMode) {
    Shutdown();
    looseMode_ = looseMode;
    if (looseMode_) return;
    for (size_t i = 0; i < PackArchives().size(); ++i)
        LoadIndex(i);
}

void CPackManager::LoadIndex(size_t archive) {
    const PackArchive& info = PackArchives()[archive];
    std::vector<Entry>& entries = entries_[archive];
    entries.clear();
    std::FILE* index = std::fopen(info.indexPath, "rb");
    if (index == nullptr) return;
    std::FILE* pack = std::fopen(info.packPath, "rb");
    if (pack == nullptr && info.contentsInMemory) {
        std::fclose(index);
        return;
    }
    const std::vector<uint8_t> indexBytes = ReadWholeFile(index);
    std::fclose(index);
    // Without its pack a world, texture or sound archive keeps no entry either: every open of
    // one would fail anyway.
    const uint64_t packSize = pack != nullptr ? StreamLength(pack) : 0;
    std::vector<PackIndexEntry> parsed = ReadPackIndex(indexBytes, packSize);
    if (info.contentsInMemory) {
        if (parsed.size() > kMaxObjectsEntries) parsed.resize(kMaxObjectsEntries);
        objectsBytes_ = ReadWholeFile(pack);
        Unscramble(objectsBytes_);
    }
    entries.resize(parsed.size());
    for (size_t i = 0; i < parsed.size(); ++i) {
        Entry& entry = entries[i];
        BoundedCopy(entry.name, parsed[i].name);
        entry.size = parsed[i].size;
        entry.offset = parsed[i].offset;
        if (!info.contentsInMemory) continue;
        // The index was checked against the pack's length; a pack that could not be read whole
        // leaves its entries empty.
        if (uint64_t{entry.offset} + entry.size <= objectsBytes_.size())
            entry.data = std::span<const uint8_t>(objectsBytes_).subspan(entry.offset, entry.size);
        else
            entry.size = 0;
    }
    if (pack != nullptr) std::fclose(pack);
}

int32_t CPackManager::FreeSlot() const {
    for (int32_t i = 0; i < kSlotCount; ++i)
        if (slots_[i].file == nullptr) return i;
    return kNoFile;
}

int32_t CPackManager::OpenLoose(const char* name, const char* mode, uint32_t* size) {
    const int32_t slot = FreeSlot();
    if (slot == kNoFile) return kNoFile;
    std::FILE* file = std::fopen(name, mode);
    if (file == nullptr) return kNoFile;
    slots_[slot] = {file, 0};
    if (size != nullptr) *size = StreamLength(file);
    return slot;
}

int32_t CPackManager::OpenFile(const char* name, int32_t archiveId, uint32_t* size) {
    if (name == nullptr || FreeSlot() == kNoFile) return kNoFile;
    if (archiveId == PACK_LOOSE_TEXT || archiveId == PACK_LOOSE_BINARY)
        return OpenLoose(name, archiveId == PACK_LOOSE_TEXT ? "rt" : "rb", size);
    const int archive = ArchiveIndex(archiveId);
    if (archive < 0) return kNoFile;
    if (looseMode_) return OpenLoose(name, archiveId == PACK_OBJECTS ? "rt" : "rb", size);

    const std::vector<Entry>& entries = entries_[archive];
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!SameName(FixedText(entries[i].name), name)) continue;
        if (archiveId == PACK_OBJECTS) {
            if (size != nullptr) *size = entries[i].size;
            return PACK_OBJECTS + static_cast<int32_t>(i);
        }
        const int32_t slot = FreeSlot();
        std::FILE* pack = std::fopen(PackArchives()[archive].packPath, "rb");
        if (pack == nullptr) return kNoFile;
        if (std::fseek(pack, static_cast<long>(entries[i].offset), SEEK_SET) != 0) {
            std::fclose(pack);
            return kNoFile;
        }
        slots_[slot] = {pack, archiveId, entries[i].size};
        if (size != nullptr) *size = entries[i].size;
        return archiveId + slot;
    }
    return kNoFile;
}

int32_t CPackManager::CreateFile(const char* name, int32_t binary) {
    if (name == nullptr || (binary != 0 && binary != 1)) return kNoFile;
    const int32_t slot = FreeSlot();
    if (slot == kNoFile) return kNoFile;
    std::FILE* file = std::fopen(name, binary == 0 ? "wt" : "wb");
    if (file == nullptr) return kNoFile;
    slots_[slot] = {file, 0};
    return slot;
}

CPackManager::Slot* CPackManager::StreamOf(int32_t handle) {
    int32_t base = 0;
    if (handle >= PACK_WORLD) base = handle - handle % 1000;
    const int32_t slot = handle - base;
    if (handle < 0 || slot >= kSlotCount) return nullptr;
    if (base != 0 && ArchiveIndex(base) < 0) return nullptr;
    Slot& s = slots_[slot];
    // A stale handle of another kind must not reach the file that now holds its slot.
    return s.file != nullptr && s.base == base ? &s : nullptr;
}

CPackManager::Entry* CPackManager::ObjectsEntryOf(int32_t handle) {
    if (handle < PACK_OBJECTS || handle >= PACK_WORLD) return nullptr;
    std::vector<Entry>& entries = entries_[0];
    const size_t i = static_cast<size_t>(handle - PACK_OBJECTS);
    return i < entries.size() ? &entries[i] : nullptr;
}

size_t CPackManager::Read(void* target, size_t elementSize, size_t count, int32_t handle) {
    Slot* slot = StreamOf(handle);
    if (slot == nullptr || target == nullptr || elementSize == 0) return 0;
    if (slot->base == 0) return std::fread(target, elementSize, count, slot->file);
    // A damaged header of one entry must not make its reader run on into the next entries.
    if (count > slot->remaining / elementSize) count = slot->remaining / elementSize;
    const size_t read = std::fread(target, elementSize, count, slot->file);
    slot->remaining -= static_cast<uint32_t>(read * elementSize);
    return read;
}

int CPackManager::ReadCharacter(Slot& slot) {
    if (slot.base == 0) return std::fgetc(slot.file);
    if (slot.remaining == 0) return EOF;
    const int c = std::fgetc(slot.file);
    if (c != EOF) --slot.remaining;
    return c;
}

size_t CPackManager::ReadLine(char* target, size_t maximumLength, int32_t handle) {
    if (target == nullptr || maximumLength == 0) return 0;
    target[0] = '\0';
    if (Entry* entry = ObjectsEntryOf(handle)) {
        size_t stored = 0;
        if (!entry->data.empty())
            entry->cursor = static_cast<uint32_t>(ScanLine(entry->data, entry->cursor, target, maximumLength, stored));
        return stored;
    }
    Slot* slot = StreamOf(handle);
    if (slot == nullptr) return 0;
    // Up to and including a line feed, which is removed. A CR directly before the LF belongs to the
    // line end, as in a text-mode stream on the system the data was written for, so CR LF files
    // give the same lines and the same field splits as LF files.
    size_t length = 0;
    while (length + 1 < maximumLength) {
        int c = ReadCharacter(*slot);
        if (c == EOF) break;
        if (c == '\r') {
            const int next = ReadCharacter(*slot);
            if (next == '\n') {
                c = '\n';
            } else if (next != EOF) {
                std::ungetc(next, slot->file);
                if (slot->base != 0) ++slot->remaining;
            }
        }
        if (c == '\n') break;
        target[length++] = static_cast<char>(c);
    }
    target[length] = '\0';
    return length;
}

bool CPackManager::AtEnd(int32_t handle) {
    if (const Entry* entry = ObjectsEntryOf(handle)) return entry->cursor >= entry->data.size();
    Slot* slot = StreamOf(handle);
    if (slot == nullptr || (slot->base != 0 && slot->remaining == 0)) return true;
    const int c = std::fgetc(slot->file);
    if (c == EOF) return true;
    std::ungetc(c, slot->file);
    return false;
}

size_t CPackManager::Write(const void* source, size_t elementSize, size_t count, int32_t handle) {
    if (handle < 0 || handle >= kSlotCount || source == nullptr || elementSize == 0) return 0;
    Slot* slot = StreamOf(handle);
    return slot != nullptr ? std::fwrite(source, elementSize, count, slot->file) : 0;
}

void CPackManager::WriteText(const char* text, int32_t handle) {
    if (handle < 0 || handle >= kSlotCount || text == nullptr) return;
    if (Slot* slot = StreamOf(handle)) std::fputs(text, slot->file);
}

uint32_t CPackManager::FileSize(int32_t handle) {
    if (handle < 0 || handle >= kSlotCount) return 0;
    Slot* slot = StreamOf(handle);
    return slot != nullptr ? StreamLength(slot->file) : 0;
}

void CPackManager::Close(int32_t handle) {
    if (Entry* entry = ObjectsEntryOf(handle)) {
        entry->cursor = 0;
        return;
    }
    if (Slot* slot = StreamOf(handle)) {
        std::fclose(slot->file);
        *slot = {};
    }
}

void CPackManager::CreateFolder(const char* path) {
    if (path != nullptr) platform::CreateFolder(path);
}

size_t CPackManager::EntryCount(int32_t archiveId) const {
    const int archive = ArchiveIndex(archiveId);
    return archive >= 0 ? entries_[archive].size() : 0;
}

void CPackManager::Shutdown() {
    for (std::vector<Entry>& entries : entries_)
        entries.clear();
    objectsBytes_.clear();
    for (Slot& slot : slots_) {
        if (slot.file != nullptr) std::fclose(slot.file);
        slot = {};
    }
}
