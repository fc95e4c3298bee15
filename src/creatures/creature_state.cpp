// The hero's and the creatures' keys of the state line (docs/app.md).
#include "creatures/creature_state.h"

#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "creatures/spawn_points.h"
#include "world/landscape.h"

#include <cmath>

namespace {

int32_t IdOf(const CAliveObject* creature) {
    return creature != nullptr ? creature->serialNumber : -1;
}

// The keys the hero and every other creature share.
void WriteCommon(JsonWriter& json, const CAliveObject& c) {
    json.Field("id", c.serialNumber);
    json.Field("file", c.SourcePath());
    json.Field("type", c.objectType);
    json.Field("position", c.position);
    json.Field("heading", c.rotation.y);
    json.Field("action", c.currentAction);
    json.Field("speed", std::hypot(c.velocity.x, c.velocity.z));
    json.Field("health", c.health);
    json.Field("target", IdOf(c.targetCreature));
    json.Field("goal", c.targetPosition);
    json.Field("name", c.name[1]);
    json.Field("ground", g_Landscape.GetHeight(c.position));
    json.Field("variant", c.variant);
    json.Field("frame", c.currentFrame);
    json.Field("maxHealth", c.maxHealth);
    json.Field("experienceValue", c.experience);
    json.Field("attackRating", c.attackRating);
    json.Field("defenceRating", c.defenceRating);
    json.Field("phase", c.phase);
}

} // namespace

void WriteHeroState(JsonWriter& json) {
    if (g_Hero == nullptr) return;
    const CAliveObject& hero = *g_Hero;
    json.Key("hero");
    json.BeginObject();
    WriteCommon(json, hero);
    json.Field("vigour", hero.vigour);
    json.Field("maxVigour", hero.maxVigour);
    json.Field("level", hero.level);
    json.Field("experience", hero.experience);
    json.EndObject();
}

void WriteCreaturesState(JsonWriter& json) {
    if (g_Landscape.SizeMetres() == 0.0f) return;
    json.Key("creatures");
    json.BeginArray();
    for (int i = 0; i < g_AliveObjectManager.Count(); ++i) {
        const CAliveObject& c = *g_AliveObjectManager.At(i);
        if (&c == g_Hero) continue;
        json.BeginObject();
        WriteCommon(json, c);
        json.Field("home", CreatureHome(c));
        json.Field("spawnPoint", c.spawnPoint != nullptr ? c.spawnPoint->id : -1);
        json.EndObject();
    }
    json.EndArray();
}
