// Saving and loading the game: the session asks each subsystem for its record in the file's
// order and writes the whole file through the save folder's atomic replace; a load reads the whole
// file and checks every row, the hero and every item before the world is emptied, so a refused
// file leaves the game exactly as it was.
#include "session/game_session.h"

#include "app/app_state.h"
#include "app/debug_log.h"
#include "app/game_timer.h"
#include "app/globals.h"
#include "audio/audio_manager.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "creatures/creature_hooks.h"
#include "creatures/enumerations.h"
#include "creatures/game_object_paths.h"
#include "creatures/hero_statistics.h"
#include "formats/creature_file.h"
#include "formats/item_record.h"
#include "formats/object_list.h"
#include "formats/saved_game_file.h"
#include "items/belt.h"
#include "items/item.h"
#include "items/item_manager.h"
#include "platform/fs/save_slots.h"
#include "resources/pack_line_reader.h"
#include "resources/pack_manager.h"
#include "session/save_folder.h"
#include "world/landscape.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {

constexpr float kLoadFadeSeconds = 4.0f;

bool IsDialogNpc(const CAliveObject& creature) {
    return (creature.objectType & GTYPE_MASK_TALKING_NPCS) != 0;
}

// The NPC bosses and merchants the area's NPC list creates: row 10 of a save holds one dialog
// state for each, and has no count of its own. -1 when the list cannot be opened.
int DialogNpcCountOfArea(int32_t area) {
    char path[320];
    std::snprintf(path, sizeof path, "Data/Landscape/Area%02d/NPCObjectsList.obj", area);
    const int32_t list = g_PackManager.OpenFile(path, PACK_OBJECTS);
    if (list == kNoFile) return -1;
    CPackLineReader lines(g_PackManager, list);
    ObjectListReader reader(lines);
    ObjectListRecord record;
    int count = 0;
    // The same bound as the landscape's loader of the list.
    for (int created = 0; created < CLandscape::kMaxNpcs && reader.Next(record); ++created) {
        char creaturePath[256];
        NormaliseObjectPath(record.path, creaturePath);
        const int32_t file = g_PackManager.OpenFile(creaturePath, PACK_OBJECTS);
        if (file == kNoFile) continue;
        CPackLineReader creatureLines(g_PackManager, file);
        const CreatureFileData data = ReadCreatureFile(creatureLines);
        g_PackManager.Close(file);
        if ((ParseObjectType(data.objectType) & GTYPE_MASK_TALKING_NPCS) != 0) ++count;
    }
    g_PackManager.Close(list);
    return count;
}

// The same, read once per area: the area data does not change while the game runs.
int CachedDialogNpcCount(int32_t area) {
    static std::array<int, 4> counts = {-2, -2, -2, -2};
    if (area < 1 || area > 3) return -1;
    int& count = counts[static_cast<size_t>(area)];
    if (count == -2) count = DialogNpcCountOfArea(area);
    return count;
}

void CaptureItems(const CInventory& inventory, std::vector<SavedItemRecord>& out) {
    for (int i = 0; i < inventory.Count(); ++i)
        out.push_back(ToSavedItem(inventory.ItemAt(i)->Record()));
}

// The hero's record through the file's own parser, so the save holds only what a load accepts.
bool CaptureHero(const CAliveObject& hero, SavedHero& saved) {
    std::vector<uint8_t> record;
    hero.SaveHero(record);
    std::string reason;
    if (!ParseSavedHeroRecord(record, saved, reason)) {
        DebugLog(("SaveGame: hero record: " + reason).c_str());
        std::fprintf(stderr, "save: hero record: %s\n", reason.c_str());
        return false;
    }
    CaptureItems(hero.inventory, saved.inventory);
    return true;
}

// The hero record's bytes as the creature reads them back (the inventory follows it separately).
std::vector<uint8_t> HeroRecordBytes(const SavedHero& hero) {
    CSaveWriter writer;
    WriteSavedHeroRecord(hero, writer);
    return writer.Data();
}

// Every item record of a parsed file through the items' own reader; false on the first it refuses.
bool CheckItems(const std::vector<SavedItemRecord>& saved, std::vector<ItemRecord>& records, std::string& reason) {
    records.resize(saved.size());
    for (size_t i = 0; i < saved.size(); ++i) {
        std::string error;
        if (!FromSavedItem(saved[i], records[i], &error)) {
            reason = "item " + std::to_string(i) + ": " + error;
            return false;
        }
    }
    return true;
}

void SaveFailed(const std::string& reason) {
    DebugLog(("SaveGame: " + reason).c_str());
    std::fprintf(stderr, "save: %s\n", reason.c_str());
    ShowMessage("Could't save game!", "SaveGame() error!", MB_OK | MB_ICONERROR);
}

void LoadFailed(const std::string& what, const std::string& reason) {
    DebugLog(("LoadGame: " + what + ": " + reason).c_str());
    std::fprintf(stderr, "load: %s: %s\n", what.c_str(), reason.c_str());
    ShowMessage("Could't load saved game!", "LoadGame() error!", MB_OK | MB_ICONERROR);
}

// The slot's file name; empty, with the failure shown, for a slot that does not exist.
std::string SlotToLoad(int32_t slot) {
    std::string name = platform::SaveSlotName(slot);
    if (name.empty()) LoadFailed("slot " + std::to_string(slot), "no such slot");
    return name;
}

} // namespace

// Everything a load applies, checked whole before the world is touched.
struct CheckedSavedGame {
    SavedGameFile file;
    std::vector<ItemRecord> inventory;
    std::vector<ItemRecord> belt;
};

bool CGameSession::CaptureGame(SavedGameFile& game) const {
    if (currentArea == 0 || g_Hero == nullptr || activeCamera == nullptr) return false;
    std::memcpy(game.heroName.data(), heroName, sizeof heroName);
    game.heroName.back() = '\0';
    game.area = currentArea;
    game.worldSeed = worldSeed;
    game.bossDefeated = bossDefeated;
    unsigned char timer[kSavedTimerSize];
    g_GameTimer.SaveRecord(timer);
    std::memcpy(game.timer.data(), timer, sizeof timer);
    // No location map exists yet: the map is saved as all unexplored.
    game.locationMap.assign(kSavedLocationMapSize, 0);
    game.teleports = g_Landscape.Teleports().Record();
    game.progress = {g_HeroStatistics.money, g_HeroStatistics.experience, g_HeroStatistics.freeParameterPoints,
                     g_HeroStatistics.freeSkillPoints};
    if (!CaptureHero(*g_Hero, game.hero)) return false;
    for (int i = 0; i < g_AliveObjectManager.Count(); ++i) {
        const CAliveObject* creature = g_AliveObjectManager.At(i);
        if (!IsDialogNpc(*creature)) continue;
        auto& state = game.npcDialogStates.emplace_back();
        std::memcpy(state.data(), creature->dialogState, state.size());
    }
    // The file has no count for these: a load expects one per NPC boss and merchant of the area's
    // list. Should one of them be gone, the row is filled up (or cut) to that number, so the file
    // stays loadable rather than being refused for good.
    const int expected = CachedDialogNpcCount(currentArea);
    if (expected >= 0) game.npcDialogStates.resize(static_cast<size_t>(expected));
    for (int slot = 0; slot < g_Belt.Count(); ++slot)
        game.belt.push_back(ToSavedItem(g_Belt.At(slot)->Record()));
    game.spawnPoints = g_AliveObjectManager.SaveSpawnPoints();
    const CameraSaveRecord camera = activeCamera->SaveRecord();
    game.camera = {camera.eye.x,    camera.eye.y,    camera.eye.z,           camera.target.x,
                   camera.target.y, camera.target.z, camera.heroViewDistance};
    return true;
}

bool CGameSession::WriteGame(int32_t slot, bool autosave) {
    SavedGameFile game;
    if (!CaptureGame(game)) {
        // The automatic save waits for a game; asked for, a save without one is an error.
        if (!autosave) SaveFailed("no game to save");
        return false;
    }
    CSaveWriter writer;
    WriteSavedGame(game, writer);
    std::string error;
    if (!WriteSaveSlot(kSaveFolder, slot, writer.Data(), autosave, error)) {
        SaveFailed(error);
        return false;
    }
    g_currentSaveSlot = slot;
    return true;
}

bool CGameSession::SaveGame(int32_t slot) {
    if (slot < 0) slot = g_currentSaveSlot >= 0 ? g_currentSaveSlot : platform::LowestFreeSaveSlot(kSaveFolder);
    if (slot < 0 || slot >= platform::kSaveSlotCount) {
        SaveFailed("no free slot");
        return false;
    }
    return WriteGame(slot, false);
}

bool CGameSession::LoadGame(int32_t slot) {
    const std::string name = SlotToLoad(slot);
    if (name.empty()) return false;
    std::string reason;
    CheckedSavedGame checked;
    if (!ReadCheckedGame(name, checked, reason)) {
        LoadFailed(name, reason);
        return false;
    }
    ApplyGame(checked);
    g_currentSaveSlot = slot;
    return true;
}

bool CGameSession::ReadCheckedGame(const std::string& fileName, CheckedSavedGame& checked, std::string& reason) {
    std::vector<unsigned char> bytes;
    if (!ReadSaveFile(kSaveFolder, fileName, bytes)) {
        reason = "cannot be read";
        return false;
    }
    int npcCount = -1;
    const NpcDialogCount dialogCount = [&npcCount](int32_t area) { return npcCount = CachedDialogNpcCount(area); };
    if (!ParseSavedGame(bytes, dialogCount, checked.file, reason)) {
        if (npcCount < 0 && reason == "dialog states") reason = "the area's NPC list cannot be read";
        return false;
    }
    const SavedGameFile& file = checked.file;
    if (!CAliveObject::IsValidHeroRecord(HeroRecordBytes(file.hero))) {
        reason = "hero record";
        return false;
    }
    if (file.spawnPoints.size() > CSpawnList::kMaxSpawnPoints) {
        reason = "spawn point count";
        return false;
    }
    return CheckItems(file.hero.inventory, checked.inventory, reason) && CheckItems(file.belt, checked.belt, reason);
}

void CGameSession::ApplyGame(const CheckedSavedGame& checked) {
    const SavedGameFile& file = checked.file;
    ReleaseArea();
    g_GameTimer.StartGame();
    std::memcpy(heroName, file.heroName.data(), sizeof heroName);
    currentArea = file.area;
    worldSeed = file.worldSeed;
    bossDefeated = file.bossDefeated;
    autosaveTimer = 0.0f;
    g_Landscape.LoadArea(currentArea);
    g_Landscape.LoadNpcList();

    unsigned char timer[kSavedTimerSize];
    std::memcpy(timer, file.timer.data(), sizeof timer);
    g_GameTimer.LoadRecord(timer);
    g_Landscape.Teleports().Restore(file.teleports);
    g_HeroStatistics.money = file.progress.money;
    g_HeroStatistics.experience = file.progress.totalExperience;
    g_HeroStatistics.freeParameterPoints = file.progress.freeParameterPoints;
    g_HeroStatistics.freeSkillPoints = file.progress.freeSkillPoints;
    if (g_Hero != nullptr) {
        // The items first, so the hero's values are worked out with what he wears.
        g_Hero->inventory.Bind(g_Hero, g_GameTimer.GameClock());
        for (const ItemRecord& record : checked.inventory)
            if (!g_Hero->inventory.AddRestored(RestoreItem(record))) break;
        g_Hero->RestoreHero(HeroRecordBytes(file.hero));
    }
    size_t npc = 0;
    for (int i = 0; i < g_AliveObjectManager.Count() && npc < file.npcDialogStates.size(); ++i) {
        CAliveObject* creature = g_AliveObjectManager.At(i);
        if (!IsDialogNpc(*creature)) continue;
        std::memcpy(creature->dialogState, file.npcDialogStates[npc++].data(), sizeof creature->dialogState);
    }
    g_Belt.Clear();
    for (const ItemRecord& record : checked.belt) {
        CItem* potion = RestoreItem(record);
        potion->owner = g_Hero;
        if (!g_Belt.AddRestored(potion)) DeleteItem(potion);
    }
    g_AliveObjectManager.LoadSpawnPoints(file.spawnPoints);
    mainCamera.Init({0, 50, 40}, {0, 0, 0}, kMainFieldOfView, kMainAspect, kNearDistance, kFarDistance);
    activeCamera->LoadRecord({{file.camera[0], file.camera[1], file.camera[2]},
                              {file.camera[3], file.camera[4], file.camera[5]},
                              file.camera[6]});
    activeCamera->SetMode(CAMERA_MODE_HERO_VIEW);
    activeCamera->StartFadeIn(kLoadFadeSeconds, 1);
    g_AudioManager.LoadAmbientData(currentArea);
    g_gameRunning = 1;
}

bool CGameSession::RestoreGame(int32_t slot) {
    const std::string name = SlotToLoad(slot);
    if (name.empty()) return false;
    std::string reason;
    CheckedSavedGame checked;
    if (!ReadCheckedGame(name, checked, reason)) {
        std::string backupReason;
        int generation = 1;
        for (; generation <= kSaveBackupGenerations; ++generation)
            if (ReadCheckedGame(SaveBackupName(slot, generation), checked, backupReason)) break;
        if (generation > kSaveBackupGenerations) {
            LoadFailed(name, reason + "; no backup loads either");
            return false;
        }
        // The backup becomes the slot again, so the next start finds a good file there.
        std::vector<unsigned char> bytes;
        std::string error;
        if (!ReadSaveFile(kSaveFolder, SaveBackupName(slot, generation), bytes) ||
            !WriteSaveSlot(kSaveFolder, slot, bytes, false, error))
            std::fprintf(stderr, "restore: %s not written back: %s\n", name.c_str(), error.c_str());
        std::fprintf(stderr, "restore: %s: %s; restored from %s\n", name.c_str(), reason.c_str(),
                     SaveBackupName(slot, generation).c_str());
    }
    ApplyGame(checked);
    g_currentSaveSlot = slot;
    return true;
}
