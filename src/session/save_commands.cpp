/*
 * Both handlers parse the slot first and return false only for arguments they cannot accept;
 * whether the save or load then succeeded is not returned. With a null context they stop after
 * that check and leave the game alone.
 */
#include "session/save_commands.h"

#include "platform/fs/save_slots.h"
#include "session/game_session.h"

namespace {

bool ParseSlot(std::string_view arguments, bool optional, int32_t& slot, std::string& error) {
    const std::string_view word = NextWord(arguments);
    slot = -1;
    if (word.empty() && optional) return true;
    // A second word is refused too, so "3 4" fails where "3" gives slot 3.
    if (!ParseScriptInteger(word, 0, platform::kSaveSlotCount - 1, slot) || !NextWord(arguments).empty()) {
        error = optional ? "wants nothing or a slot 0..99" : "wants a slot 0..99";
        return false;
    }
    return true;
}

} // namespace

bool SaveCommand(std::string_view arguments, ScriptContext* context, std::string& error) {
    int32_t slot = -1;
    if (!ParseSlot(arguments, true, slot, error)) return false;
    // A refused save or load has said why on stderr and in its message; the run goes on.
    if (context != nullptr) g_GameSession.SaveGame(slot);
    return true;
}

bool LoadCommand(std::string_view arguments, ScriptContext* context, std::string& error) {
    int32_t slot = -1;
    if (!ParseSlot(arguments, false, slot, error)) return false;
    if (context != nullptr) g_GameSession.LoadGame(slot);
    return true;
}
