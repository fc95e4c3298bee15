#include "items/item_state.h"

#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "creatures/hero_statistics.h"
#include "formats/json_writer.h"
#include "formats/text.h"
#include "items/belt.h"
#include "items/item_manager.h"

namespace {
// One item: `index` is its place in the list the commands address (-1 for none).
void WriteItem(JsonWriter& json, const CItem& item, int index) {
    json.BeginObject();
    if (index >= 0) json.Field("index", index);
    json.Field("class", item.itemClass);
    json.Field("subKind", item.subKind);
    json.Field("heavy", item.heavy);
    json.Field("name", FixedText(item.extraText)); // the generator keeps the English name there
    json.Field("count", item.count);
    json.Field("weight", item.weight);
    json.Field("damage", item.damage);
    json.Field("value", item.value);
    json.Field("price", item.price);
    json.EndObject();
}

void WriteInventory(JsonWriter& json, const char* key, const CInventory& inventory, bool worn) {
    json.Key(key);
    json.BeginArray();
    for (int i = 0; i < inventory.Count(); ++i) {
        const CItem& item = *inventory.ItemAt(i);
        if ((item.place == ITEM_PLACE_WORN) == worn) WriteItem(json, item, i);
    }
    json.EndArray();
}

void WriteStock(JsonWriter& json, const char* key, int32_t type) {
    for (int i = 0; i < g_AliveObjectManager.Count(); ++i) {
        const CAliveObject* creature = g_AliveObjectManager.At(i);
        if (creature->objectType != type) continue;
        WriteInventory(json, key, creature->inventory, false);
        return;
    }
}
} // namespace

void WriteItemState(JsonWriter& json) {
    if (g_Hero != nullptr) {
        json.Field("money", g_HeroStatistics.money);
        json.Field("carriedWeight", g_Hero->inventory.CarriedWeight());
        json.Field("weightLimit", g_Hero->inventory.WeightLimit());
        WriteInventory(json, "worn", g_Hero->inventory, true);
        WriteInventory(json, "bag", g_Hero->inventory, false);
        json.Key("belt");
        json.BeginArray();
        for (int slot = 0; slot < g_Belt.Count(); ++slot)
            WriteItem(json, *g_Belt.At(slot), slot);
        json.EndArray();
    }
    WriteStock(json, "bossStock", GTYPE_ALIVE_NPC_BOSS);
    WriteStock(json, "merchantStock", GTYPE_ALIVE_NPC_MERCHANT);
    json.Key("ground");
    json.BeginArray();
    for (int i = 0; i < g_ItemManager.Count(); ++i) {
        const CItem& item = *g_ItemManager.ItemAt(i);
        json.BeginObject();
        json.Field("index", i);
        json.Field("class", item.itemClass);
        json.Field("subKind", item.subKind);
        json.Field("heavy", item.heavy);
        json.Field("name", FixedText(item.extraText));
        json.Field("centre", item.centre);
        json.Field("landed", item.landed);
        json.EndObject();
    }
    json.EndArray();
}
