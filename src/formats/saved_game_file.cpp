#include "formats/saved_game_file.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int kExtraTextIndex = 2; // the only item text that is not a file path
constexpr size_t kTimerSpeedOffset = 28;

void WriteFloats(CSaveWriter& writer, std::span<const float> values) {
    for (const float value : values)
        writer.Float(value);
}

void WriteItem(CSaveWriter& writer, const SavedItemRecord& item) {
    writer.Bytes(item.block.data(), item.block.size());
    for (const auto& text : item.texts)
        writer.Text(text.data(), text.size());
    writer.Int32(item.arrowKind);
    WriteFloats(writer, item.material);
}

void WriteItems(CSaveWriter& writer, const std::vector<SavedItemRecord>& items) {
    writer.Int32(static_cast<int32_t>(items.size()));
    for (const SavedItemRecord& item : items)
        WriteItem(writer, item);
}

// Parsing: each function reads one row or record and returns false (with a reason) on the first
// bad field; the reader itself also stays failed.
class RowParser {
public:
    RowParser(std::span<const unsigned char> bytes, std::string& reason) : reader(bytes), reason(reason) {}

    bool Check(bool condition, const char* what) {
        if (!condition || !reader.Ok()) {
            if (reason.empty()) reason = what;
            reader.Fail();
            return false;
        }
        return true;
    }

    bool Floats(std::span<float> values, const char* what) {
        for (float& value : values)
            if (!Check(reader.Float(value), what)) return false;
        return true;
    }

    bool Int(int32_t& value, int32_t minimum, int32_t maximum, const char* what) {
        return Check(reader.Int32InRange(value, minimum, maximum), what);
    }

    // A count whose records of `recordSize` bytes must still fit in the file.
    bool Count(int32_t& count, int32_t maximum, size_t recordSize, const char* what) {
        if (!Int(count, 0, maximum, what)) return false;
        return Check(static_cast<size_t>(count) * recordSize <= reader.Remaining(), what);
    }

    bool Item(SavedItemRecord& item) {
        if (!Check(reader.Bytes(item.block.data(), item.block.size()), "item block")) return false;
        for (size_t i = 0; i < item.texts.size(); ++i) {
            if (!Check(reader.Text(item.texts[i].data(), item.texts[i].size()), "item text")) return false;
            if (static_cast<int>(i) != kExtraTextIndex && !Check(IsSafeSavedPath(item.texts[i].data()), "item path"))
                return false;
        }
        return Int(item.arrowKind, -1, 0, "item arrow kind") && Floats(item.material, "item material");
    }

    bool Items(std::vector<SavedItemRecord>& items, int32_t capacity, const char* what) {
        int32_t count = 0;
        if (!Count(count, capacity, kSavedItemRecordSize, what)) return false;
        items.resize(static_cast<size_t>(count));
        for (SavedItemRecord& item : items)
            if (!Item(item)) return false;
        return true;
    }

    bool Header(SavedGameFile& game) {
        if (!Check(reader.Bytes(game.heroName.data(), game.heroName.size()), "hero name")) return false;
        game.heroName.back() = '\0';
        return Int(game.area, 1, 3, "area") && Check(reader.Int32(game.worldSeed), "world seed") &&
               Int(game.bossDefeated, 0, 1, "boss defeated");
    }

    bool Timer(SavedGameFile& game) {
        if (!Check(reader.Bytes(game.timer.data(), game.timer.size()), "game timer")) return false;
        // A save made while the game stood still (speed 0) would never move again.
        float speed = 0;
        std::memcpy(&speed, game.timer.data() + kTimerSpeedOffset, sizeof(speed));
        if (!std::isfinite(speed) || speed <= 0.0f) {
            speed = 1.0f;
            std::memcpy(game.timer.data() + kTimerSpeedOffset, &speed, sizeof(speed));
        }
        return true;
    }

    bool Teleports(SavedTeleports& teleports) {
        if (!Int(teleports.count, 0, kSavedTeleportCapacity, "teleport count") ||
            !Int(teleports.discovered, 0, teleports.count, "discovered teleport count"))
            return false;
        for (auto& position : teleports.positions)
            if (!Floats(position, "teleport position")) return false;
        for (int32_t& flag : teleports.discoveredFlags)
            if (!Int(flag, 0, 1, "teleport flag")) return false;
        return true;
    }

    bool Progress(SavedHeroProgress& progress) {
        int32_t reserved = 0;
        for (int i = 0; i < 4; ++i)
            if (!Check(reader.Int32(reserved), "hero progress")) return false;
        return Int(progress.money, 0, INT32_MAX, "money") &&
               Int(progress.totalExperience, 0, INT32_MAX, "total experience") &&
               Int(progress.freeParameterPoints, 0, kSavedMaximumPoints, "free parameter points") &&
               Int(progress.freeSkillPoints, 0, kSavedMaximumPoints, "free skill points");
    }

    // The hero's own values, up to the inventory.
    bool HeroRecord(SavedHero& hero) {
        if (!Floats(hero.startPosition, "hero position") || !Floats(hero.rotation, "hero rotation") ||
            !Check(reader.Bytes(hero.dialogState.data(), hero.dialogState.size()), "hero dialog state") ||
            !Int(hero.experience, 0, INT32_MAX, "hero experience") ||
            !Int(hero.level, 0, kSavedMaximumLevel, "hero level"))
            return false;
        for (int32_t& parameter : hero.parameters)
            if (!Int(parameter, 0, kSavedMaximumPoints, "hero parameter")) return false;
        for (int32_t& skill : hero.skills)
            if (!Int(skill, 0, kSavedMaximumPoints, "hero skill")) return false;
        return Int(hero.weaponType, 0, 6, "hero weapon type");
    }

    bool Hero(SavedHero& hero) {
        return HeroRecord(hero) && Items(hero.inventory, kSavedInventoryCapacity, "inventory count");
    }

    bool DialogStates(std::vector<std::array<unsigned char, kSavedDialogStateSize>>& states, int count) {
        if (!Check(count >= 0 && static_cast<size_t>(count) * kSavedDialogStateSize <= reader.Remaining(),
                   "dialog states"))
            return false;
        states.resize(static_cast<size_t>(count));
        for (auto& state : states)
            if (!Check(reader.Bytes(state.data(), state.size()), "dialog state")) return false;
        return true;
    }

    bool SpawnPoints(std::vector<SavedSpawnPoint>& points) {
        int32_t count = 0;
        if (!Count(count, INT32_MAX, kSavedSpawnPointSize, "spawn point count")) return false;
        points.resize(static_cast<size_t>(count));
        for (SavedSpawnPoint& point : points) {
            if (!Int(point.code, 1, kSavedMaximumSpawnCode, "spawn code") ||
                !Check(reader.Int32(point.id), "spawn id") || !Floats(point.position, "spawn position") ||
                !Check(reader.Reference(), "spawn creature") ||
                !Check(reader.Text(point.model.data(), point.model.size()), "spawn model") ||
                !Check(IsSafeSavedPath(point.model.data()), "spawn model path") ||
                !Check(reader.Int32(point.seed), "spawn seed") || !Int(point.dead, 0, 1, "spawn dead") ||
                !Check(reader.Reference(), "spawn leader") || !Int(point.leaderId, -1, INT32_MAX, "spawn leader id") ||
                !Check(reader.Reference(), "spawn next"))
                return false;
        }
        return true;
    }

    CSaveReader reader;
    std::string& reason;
};

} // namespace

void WriteSavedHeroRecord(const SavedHero& hero, CSaveWriter& writer) {
    WriteFloats(writer, hero.startPosition);
    WriteFloats(writer, hero.rotation);
    writer.Bytes(hero.dialogState.data(), hero.dialogState.size());
    writer.Int32(hero.experience);
    writer.Int32(hero.level);
    for (const int32_t parameter : hero.parameters)
        writer.Int32(parameter);
    for (const int32_t skill : hero.skills)
        writer.Int32(skill);
    writer.Int32(hero.weaponType);
}

bool ParseSavedHeroRecord(std::span<const unsigned char> bytes, SavedHero& hero, std::string& reason) {
    reason.clear();
    RowParser parser(bytes, reason);
    return parser.HeroRecord(hero) && parser.Check(parser.reader.Finished(), "bytes after the hero record");
}

void WriteSavedGame(const SavedGameFile& game, CSaveWriter& writer) {
    std::array<char, kSavedHeroNameSize> name = game.heroName;
    name.back() = '\0';
    writer.Bytes(name.data(), name.size());
    writer.Int32(game.area);
    writer.Int32(game.worldSeed);
    writer.Int32(game.bossDefeated);
    writer.Bytes(game.timer.data(), game.timer.size());
    std::vector<unsigned char> map = game.locationMap;
    map.resize(kSavedLocationMapSize);
    writer.Bytes(map.data(), map.size());

    writer.Int32(game.teleports.count);
    writer.Int32(game.teleports.discovered);
    for (const auto& position : game.teleports.positions)
        WriteFloats(writer, position);
    for (const int32_t flag : game.teleports.discoveredFlags)
        writer.Int32(flag);

    for (int i = 0; i < 4; ++i)
        writer.Int32(0);
    writer.Int32(game.progress.money);
    writer.Int32(game.progress.totalExperience);
    writer.Int32(game.progress.freeParameterPoints);
    writer.Int32(game.progress.freeSkillPoints);

    WriteSavedHeroRecord(game.hero, writer);
    WriteItems(writer, game.hero.inventory);

    for (const auto& state : game.npcDialogStates)
        writer.Bytes(state.data(), state.size());
    WriteItems(writer, game.belt);

    writer.Int32(static_cast<int32_t>(game.spawnPoints.size()));
    for (const SavedSpawnPoint& point : game.spawnPoints) {
        writer.Int32(point.code);
        writer.Int32(point.id);
        WriteFloats(writer, point.position);
        writer.Reference();
        writer.Text(point.model.data(), point.model.size());
        writer.Int32(point.seed);
        writer.Int32(point.dead);
        writer.Reference();
        writer.Int32(point.leaderId);
        writer.Reference();
    }
    WriteFloats(writer, game.camera);
}

bool ParseSavedGame(std::span<const unsigned char> bytes, const NpcDialogCount& npcDialogCount, SavedGameFile& game,
                    std::string& reason) {
    reason.clear();
    RowParser parser(bytes, reason);
    if (!parser.Header(game) || !parser.Timer(game)) return false;
    game.locationMap.assign(kSavedLocationMapSize, 0);
    if (!parser.Check(parser.reader.Bytes(game.locationMap.data(), game.locationMap.size()), "location map") ||
        !parser.Teleports(game.teleports) || !parser.Progress(game.progress) || !parser.Hero(game.hero) ||
        !parser.DialogStates(game.npcDialogStates, npcDialogCount ? npcDialogCount(game.area) : 0) ||
        !parser.Items(game.belt, kSavedBeltSlots, "belt count") || !parser.SpawnPoints(game.spawnPoints) ||
        !parser.Floats(game.camera, "camera"))
        return false;
    return parser.Check(parser.reader.Finished(), "bytes after the last row");
}

bool IsSafeSavedPath(const char* path) {
    if (path == nullptr || path[0] == '\0') return true;
    const auto isSeparator = [](char c) { return c == '/' || c == '\\'; };
    if (std::strncmp(path, "Data", 4) != 0 || !isSeparator(path[4])) return false;
    if (std::strchr(path, ':') != nullptr) return false;
    // No ".." as a whole path element, and no empty elements that would read as a root.
    const char* element = path;
    while (*element != '\0') {
        const char* end = element;
        while (*end != '\0' && !isSeparator(*end))
            ++end;
        const size_t length = static_cast<size_t>(end - element);
        if (length == 0 || (length == 2 && element[0] == '.' && element[1] == '.')) return false;
        element = *end == '\0' ? end : end + 1;
    }
    return !isSeparator(path[std::strlen(path) - 1]);
}
