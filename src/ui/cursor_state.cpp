/*
 * Adds one "cursor" object to the caller's JSON, with -1 for an absent object or item pick, and
 * adds nothing, not even the key, while the landscape has zero size.
 */
#include "ui/cursor_state.h"

#include "app/globals.h"
#include "creatures/game_object.h"
#include "items/item_manager.h"
#include "ui/game_screen.h"
#include "world/landscape.h"

void WriteCursorState(JsonWriter& json) {
    if (g_Landscape.SizeMetres() == 0.0f) return;
    const CGameCursor& cursor = g_GameScreen.Cursor();
    json.Key("cursor");
    json.BeginObject();
    json.Field("kind", cursor.Kind());
    json.Field("object", cursor.Object() != nullptr ? cursor.Object()->serialNumber : -1);
    json.Field("item", cursor.Item() != nullptr ? cursor.Item()->serialNumber : -1);
    json.Field("ground", cursor.TerrainPoint());
    json.Field("blocked", cursor.TerrainFlag());
    json.EndObject();
}
