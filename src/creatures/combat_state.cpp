/*
 * Writes a snapshot of the fight as JSON fields, reading the global managers without changing
 * them. In area 0 it writes nothing, and without a hero the two point fields are absent, so a
 * reader must accept missing keys. The caller must have an object open.
 */
#include "creatures/combat_state.h"

#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "creatures/hero_statistics.h"
#include "items/arrow_manager.h"
#include "session/game_session.h"
#include "session/screen_events.h"
#include "world/blood_manager.h"
#include "world/flame_system.h"

void WriteCombatState(JsonWriter& json) {
    if (g_GameSession.CurrentArea() == 0) return;
    json.Field("screenEvent", LastScreenEvent());
    if (g_Hero != nullptr) {
        json.Field("freeParameterPoints", g_HeroStatistics.freeParameterPoints);
        json.Field("freeSkillPoints", g_HeroStatistics.freeSkillPoints);
    }
    json.Key("arrows");
    json.BeginArray();
    for (int i = 0; i < CArrowManager::kPoolSize; ++i) {
        const CArrow& arrow = g_ArrowManager.At(i);
        if (arrow.active == 0) continue;
        json.BeginObject();
        json.Field("position", arrow.position);
        // An arrow without a shooter is written as -1.
        json.Field("shooter", arrow.shooter != nullptr ? arrow.shooter->serialNumber : -1);
        json.EndObject();
    }
    json.EndArray();
    json.Field("bloodDrops", g_BloodManager.ActiveCount());
    json.Field("flames", g_FlameSystem.ActiveParticles());
}
