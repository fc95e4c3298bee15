/*
 * Parses the words of an item command, looks up the hero, trader or item they name, and hands
 * these to the rule function that does the work. Helpers consume words from the front of
 * `arguments`, and a bad word fills `error` and returns false before any game state is touched.
 * Once the words are good the result is true, even when the action is refused. Commands on the
 * hero's list share OnHeroItem and differ in their lambda; the trading ones go through OpenTrader,
 * whose non-null result also vouches for g_Hero.
 */
#include "items/item_commands.h"

#include "app/game_timer.h"
#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "creatures/hero_statistics.h"
#include "formats/item_catalogue.h"
#include "items/belt.h"
#include "items/item_manager.h"
#include "items/trade.h"
#include "session/game_session.h"

#include <cstdio>

namespace {
// A bound for parsing alone: an index that passes here may still lie beyond the list, so callers
// test the looked-up item for null.
constexpr int32_t kLargestIndex = 1000;

// Takes the view by value, so the test leaves the caller's words unconsumed; it must come after
// the expected words have been read.
bool NoMoreWords(std::string_view arguments, std::string& error) {
    if (NextWord(arguments).empty()) return true;
    error = "too many arguments";
    return false;
}

// Consumes one word even when it is not a good number; `what` completes the message, as in "wants
// an item index of the hero's list".
bool Index(std::string_view& arguments, int32_t& index, std::string& error, const char* what) {
    if (ParseScriptInteger(NextWord(arguments), 0, kLargestIndex, index)) return true;
    error = std::string("wants ") + what;
    return false;
}

// "boss" or "merchant": the first creature of that kind in the area.
bool Trader(std::string_view& arguments, int32_t& type, std::string& error) {
    const std::string_view word = NextWord(arguments);
    type = word == "boss" ? GTYPE_ALIVE_NPC_BOSS : word == "merchant" ? GTYPE_ALIVE_NPC_MERCHANT : 0;
    if (type != 0) return true;
    error = "wants a trader: boss or merchant";
    return false;
}

CAliveObject* FindTrader(int32_t type) {
    for (int i = 0; i < g_AliveObjectManager.Count(); ++i)
        if (CAliveObject* creature = g_AliveObjectManager.At(i); creature->objectType == type) return creature;
    return nullptr;
}

// The trader of `type` with its stock opened to the hero, or a report and null.
CAliveObject* OpenTrader(const char* command, int32_t type) {
    // Both pointers are tested here, so a caller that gets a trader may use g_Hero without its own
    // check.
    CAliveObject* trader = FindTrader(type);
    if (trader == nullptr || g_Hero == nullptr) {
        std::fprintf(stderr, "%s: no trader or no hero\n", command);
        return nullptr;
    }
    OpenTrade(trader->inventory, g_GameSession.CurrentArea(), g_GameTimer.GameClock());
    return trader;
}

void Report(const char* command, TradeResult result) {
    if (result != TradeResult::Done) std::fprintf(stderr, "%s: %s\n", command, TradeResultName(result));
}

// The hero and his item at `index` of his list, or a report and null.
CItem* HeroItem(const char* command, int32_t index) {
    // A non-null result implies a hero, which is what lets OnHeroItem dereference g_Hero.
    if (g_Hero == nullptr) {
        std::fprintf(stderr, "%s: no hero\n", command);
        return nullptr;
    }
    CItem* item = g_Hero->inventory.ItemAt(index);
    if (item == nullptr) std::fprintf(stderr, "%s: no item %d\n", command, index);
    return item;
}

// A command that applies one rule to the hero's item at an index.
template <typename Rule>
bool OnHeroItem(const char* command, std::string_view arguments, ScriptContext* context, std::string& error,
                Rule rule) {
    int32_t index = 0;
    if (!Index(arguments, index, error, "an item index of the hero's list") || !NoMoreWords(arguments, error))
        return false;
    // A check-only call ends here, before the hero or his list is looked at.
    if (context == nullptr) return true;
    if (CItem* item = HeroItem(command, index)) Report(command, rule(*g_Hero, item));
    return true;
}
} // namespace

bool GiveCommand(std::string_view arguments, ScriptContext* context, std::string& error) {
    int32_t itemClass = 0, subKind = 0, heavy = 0;
    // The || chain reads the words in order and stops at the first bad one, so IsCatalogueEntry
    // sees three numbers already in range. The ranges alone are not enough, since a combination
    // within them may not be in the catalogue.
    if (!ParseScriptInteger(NextWord(arguments), 1, 5, itemClass) ||
        !ParseScriptInteger(NextWord(arguments), 0, 5, subKind) ||
        !ParseScriptInteger(NextWord(arguments), 0, 1, heavy) || !IsCatalogueEntry(itemClass, subKind, heavy)) {
        error = "wants a class, sub-kind and weight class of the catalogue";
        return false;
    }
    if (!NoMoreWords(arguments, error)) return false;
    if (context == nullptr) return true;
    if (g_Hero == nullptr) {
        std::fprintf(stderr, "give: no hero\n");
        return true;
    }
    if (itemClass == ITEM_CLASS_MONEY) {
        // Money is counted, not carried.
        if (CItem* money = CreateItem(itemClass, subKind, heavy, nullptr)) {
            // The temporary item exists to have its value rolled by CItem::Load. With a null owner
            // the roll is the plain range of the description, not a share of a creature's
            // experience.
            g_HeroStatistics.money += money->value;
            DeleteItem(money);
        }
        return true;
    }
    if (g_Hero->inventory.AddNew(itemClass, subKind, heavy, ITEM_PLACE_BAG) == nullptr)
        std::fprintf(stderr, "give: not given\n");
    return true;
}

bool EquipCommand(std::string_view arguments, ScriptContext* context, std::string& error) {
    return OnHeroItem("equip", arguments, context, error,
                      [](CAliveObject& hero, CItem* item) { return EquipItem(hero.inventory, item); });
}

bool UnequipCommand(std::string_view arguments, ScriptContext* context, std::string& error) {
    return OnHeroItem("unequip", arguments, context, error,
                      [](CAliveObject& hero, CItem* item) { return TakeOffItem(hero.inventory, item); });
}

bool ToBeltCommand(std::string_view arguments, ScriptContext* context, std::string& error) {
    return OnHeroItem("to-belt", arguments, context, error,
                      [](CAliveObject& hero, CItem* item) { return PotionToBelt(hero.inventory, g_Belt, item); });
}

bool DrinkCommand(std::string_view arguments, ScriptContext* context, std::string& error) {
    return OnHeroItem("drink", arguments, context, error,
                      [](CAliveObject& hero, CItem* item) { return DrinkFromBag(hero.inventory, item); });
}

bool DropCommand(std::string_view arguments, ScriptContext* context, std::string& error) {
    return OnHeroItem("drop", arguments, context, error,
                      [](CAliveObject& hero, CItem* item) { return DropItem(hero, hero.inventory, &g_Belt, item); });
}

bool BuyCommand(std::string_view arguments, ScriptContext* context, std::string& error) {
    int32_t type = 0, index = 0;
    if (!Trader(arguments, type, error) || !Index(arguments, index, error, "an index of the trader's stock") ||
        !NoMoreWords(arguments, error))
        return false;
    if (context == nullptr) return true;
    // The stock is opened before ItemAt, so the index counts in the stock as OpenTrade leaves it.
    CAliveObject* trader = OpenTrader("buy", type);
    if (trader == nullptr) return true;
    CItem* item = trader->inventory.ItemAt(index);
    Report("buy", item == nullptr
                      ? TradeResult::NotThere
                      : BuyItem(trader->inventory, item, g_Hero->inventory, g_Belt, g_HeroStatistics.money));
    return true;
}

bool SellCommand(std::string_view arguments, ScriptContext* context, std::string& error) {
    int32_t type = 0, index = 0;
    if (!Trader(arguments, type, error)) return false;
    // A copy is used to peek: for `sell boss belt 2` the word belt matches, `arguments` moves past
    // it and the index is 2; for `sell boss 2` the peeked word is the number, so `arguments` is
    // left for Index to read it.
    std::string_view rest = arguments;
    const bool fromBelt = NextWord(rest) == "belt";
    if (fromBelt) arguments = rest;
    if (!Index(arguments, index, error, "an item index of the hero's list, or belt and a slot") ||
        !NoMoreWords(arguments, error))
        return false;
    if (context == nullptr) return true;
    CAliveObject* trader = OpenTrader("sell", type);
    if (trader == nullptr) return true;
    // The belt index is passed on as typed, from 0, while use-slot takes keys from 1: `sell boss
    // belt 0` and `use-slot 1` both pass 0 to the belt.
    CItem* item = fromBelt ? g_Belt.At(index) : g_Hero->inventory.ItemAt(index);
    Report("sell", item == nullptr
                       ? TradeResult::NotThere
                       : SellItem(g_Hero->inventory, g_Belt, item, trader->inventory, type, g_HeroStatistics.money));
    return true;
}

bool UseSlotCommand(std::string_view arguments, ScriptContext* context, std::string& error) {
    int32_t key = 0;
    if (!ParseScriptInteger(NextWord(arguments), 1, CBelt::kSlots, key)) {
        error = "wants a belt key 1 to 8";
        return false;
    }
    if (!NoMoreWords(arguments, error)) return false;
    // Key 1 uses slot 0. The && keeps a check-only call from using the slot.
    if (context != nullptr && !g_Belt.UseSlot(key - 1, g_Hero))
        std::fprintf(stderr, "use-slot: slot %d is empty\n", key);
    return true;
}

bool PickUpCommand(std::string_view arguments, ScriptContext* context, std::string& error) {
    int32_t index = 0;
    if (!Index(arguments, index, error, "an index of the items on the ground") || !NoMoreWords(arguments, error))
        return false;
    if (context == nullptr) return true;
    if (g_Hero == nullptr) {
        std::fprintf(stderr, "pickup: no hero\n");
        return true;
    }
    // The index counts in the world's list, which CItemManager::Update re-sorts by camera distance
    // and Take closes up, so the same number can mean another item a moment later.
    CItem* item = g_ItemManager.ItemAt(index);
    Report("pickup", item == nullptr ? TradeResult::NotThere
                                     : PickUpItem(item, g_Hero->inventory, g_Belt, g_HeroStatistics.money));
    return true;
}
