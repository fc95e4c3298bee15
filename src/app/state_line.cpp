/*
 * Builds the line on a single JsonWriter that is handed from step to step. StateLine opens the
 * object and writes the frame, each entry of kStateWriters then adds its keys, and closing the
 * object comes last, so a writer must leave the nesting as it found it.
 */
#include "app/state_line.h"

#include "app/game_timer.h"
#include "app/globals.h"
#include "creatures/combat_state.h"
#include "creatures/creature_state.h"
#include "items/item_state.h"
#include "session/game_session.h"
#include "ui/cursor_state.h"
#include "world/world_state.h"

namespace {

void WriteSessionState(JsonWriter& json) {
    json.Field("gameTime", g_GameTimer.GameClock());
    json.Field("realTime", g_GameTimer.RealClock());
    json.Field("area", g_GameSession.CurrentArea());
}

void WriteCameraState(JsonWriter& json) {
    const CCamera* camera = g_GameSession.ActiveCamera();
    // With no active camera the key is missing from the line, so a reader must not expect it.
    if (camera == nullptr) return;
    json.Key("camera");
    json.BeginObject();
    json.Field("eye", camera->Eye());
    json.Field("target", camera->Target());
    json.EndObject();
}

// The subsystems' writers, in the order their keys appear on the line.
using StateWriter = void (*)(JsonWriter& json);
constexpr StateWriter kStateWriters[] = {
    WriteSessionState, WriteCameraState, WriteHeroState,     WriteCreaturesState, WriteCursorState,
    WriteItemState,    WriteCombatState, WriteTeleportState, WriteRestorerState,
};

} // namespace

std::string StateLine(int32_t frame) {
    JsonWriter json;
    json.BeginObject();
    json.Field("frame", frame);
    for (const StateWriter writer : kStateWriters)
        writer(json);
    json.EndObject();
    return json.Text();
}
