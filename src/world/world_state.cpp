#include "world/world_state.h"

#include "app/globals.h"
#include "creatures/enumerations.h"
#include "render/effect_component.h"
#include "world/land_part.h"
#include "world/landscape.h"

void WriteTeleportState(JsonWriter& json) {
    if (g_Landscape.SizeMetres() == 0.0f) return;
    const CTeleportTable& table = g_Landscape.Teleports();
    json.Key("teleports");
    json.BeginObject();
    json.Field("discovered", table.DiscoveredCount());
    json.Field("current", table.Current());
    json.Key("list");
    json.BeginArray();
    for (uint32_t i = 0; i < table.Count(); ++i) {
        json.BeginObject();
        json.Field("position", table.Position(i));
        json.Field("discovered", table.Discovered(i) ? 1 : 0);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

void WriteRestorerState(JsonWriter& json) {
    if (g_Landscape.SizeMetres() == 0.0f) return;
    json.Key("restorers");
    json.BeginArray();
    for (uint32_t p = 0; p < g_Landscape.InnerPartCount(); ++p) {
        const CLandPart& part = *g_Landscape.InnerPart(p);
        for (uint32_t i = 0; i < part.staticCount; ++i) {
            const CStaticObject& object = *part.staticObjects[i];
            if (object.objectType != GTYPE_RESTORER) continue;
            const auto* flame = dynamic_cast<const CFlameComponent*>(object.Effect(GEFFECT_SIMPLE_FLAME));
            json.BeginObject();
            json.Field("position", object.PlacementPosition());
            json.Field("lastUse", object.lastUseTime);
            json.Field("lit", flame != nullptr && flame->Lit() ? 1 : 0);
            json.EndObject();
        }
    }
    json.EndArray();
}
