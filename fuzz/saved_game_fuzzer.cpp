// Feeds arbitrary bytes to the saved-game parser: it must stay inside the input, never allocate
// for counts the file cannot hold, and whatever it accepts must write back to the same bytes
// (apart from the fields it repairs: the timer speed and the name's zero). Every accepted item then
// goes through the items' own record reader, as a load does before it empties the world.
#include "formats/item_record.h"
#include "formats/saved_game_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int npcCount = size > 0 ? data[0] % 4 : 0;
    SavedGameFile game;
    std::string reason;
    if (!ParseSavedGame(
            {data, size}, [npcCount](int32_t) { return npcCount; }, game, reason))
        return 0;
    CSaveWriter writer;
    WriteSavedGame(game, writer);
    SavedGameFile again;
    if (writer.Size() != size || !ParseSavedGame(
                                     writer.Data(), [npcCount](int32_t) { return npcCount; }, again, reason))
        __builtin_trap();
    ItemRecord record;
    for (const auto* items : {&game.hero.inventory, &game.belt})
        for (const SavedItemRecord& item : *items)
            FromSavedItem(item, record, nullptr);
    return 0;
}
