// The creature generator: the hero, the people, the monsters, bosses and animals, and the NPC list of every area (the
// hero first, then the people of the area's plan around its village or camp, each facing the village centre).
#include "creatures/monsters.h"
#include "creatures/people.h"
#include "formats/object_list.h"
#include "formats/text.h"
#include "landscape/area_plan.h"

#include <cstdio>
#include <vector>

namespace {

void WriteNpcList(DataTree& tree, int area) {
    const area_plan::AreaPlan& plan = area_plan::PlanOf(area);
    std::vector<ObjectListRecord> records(1);
    BoundedCopy(records[0].path, area_plan::kHeroDescription);
    records[0].position = {plan.heroStart.x, 0.0f, plan.heroStart.z};
    records[0].target = {plan.heroFacing.x, 0.0f, plan.heroFacing.z};
    for (size_t i = 0; i < plan.people.size(); ++i) {
        const area_plan::Place& person = plan.people[i];
        ObjectListRecord r;
        BoundedCopy(r.path, PersonDescription(area, person.name));
        r.position = {person.at.x, 0.0f, person.at.z};
        const area_plan::Point look = area_plan::PersonFacing(plan, i);
        r.target = {look.x, 0.0f, look.z};
        records.push_back(r);
    }
    char path[64];
    std::snprintf(path, sizeof path, "Data/Landscape/Area%02d/NPCObjectsList.obj", area);
    tree.WriteText(path, WriteObjectList(records, "NPC objects list"));
}

} // namespace

void GenerateCreatures(DataTree& tree) {
    WriteHero(tree);
    WritePeople(tree);
    WriteMonsters(tree);
    WriteBosses(tree);
    WriteAnimals(tree);
    for (int area = 1; area <= area_plan::kAreaCount; ++area)
        WriteNpcList(tree, area);
}
