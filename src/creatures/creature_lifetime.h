// What happens to the references to a creature or an item when it leaves the world. A creature is deleted only
// by the creature manager (Remove, ReleaseAll, Detach, ReplaceHero); each of those calls
// ForgetCreature first, which clears every reference the rest of the game keeps to it:
// - other creatures' target and saved target (an attacker or talker whose target vanished stands,
//   as when a target dies; a flinch that would resume against it resumes standing),
// - the game cursor's object pick,
// - the area's NPC table.
// Whoever adds a new place that keeps a creature reference beyond one call (labels, effect
// sources, arrows' shooters) clears it here, in creature_lifetime.cpp, so the rule stays in one
// place: after ForgetCreature returns, nothing but the manager names the creature.
//
// Items: CItemManager calls ForgetItem whenever an item leaves the world (taken, deleted, the world
// emptied): the creatures' target and saved target items and the cursor's item pick are cleared.
#pragma once

class CAliveObject;
class CItem;

void ForgetCreature(const CAliveObject& leaving);
void ForgetItem(const CItem& leaving);
