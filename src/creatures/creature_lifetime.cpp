/*
 * Clears pointers to a departing creature or item by comparing addresses across the creature list,
 * then tells the other holders to drop theirs. Creatures that were acting on a departed creature
 * are also put into a standing action, while a lost item only leaves a null target.
 */
#include "creatures/creature_lifetime.h"

#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "items/arrow_manager.h"
#include "ui/game_screen.h"
#include "world/flame_system.h"
#include "world/landscape.h"

namespace {

bool AimsAtCreature(int32_t action) {
    return action == ACTION_ATTACK || action == ACTION_TALK;
}

void ForgetInCreature(CAliveObject& creature, const CAliveObject& leaving) {
    if (creature.savedTargetCreature == &leaving) {
        creature.savedTargetCreature = nullptr;
        // The interrupted action is not running, so it is simply overwritten; SetAction would
        // disturb the current one.
        if (AimsAtCreature(creature.interruptedAction)) creature.interruptedAction = ACTION_STAY;
    }
    if (creature.targetCreature != &leaving) return;
    // Cleared before SetAction, so the change to standing no longer sees the departing creature as
    // target.
    creature.targetCreature = nullptr;
    if (AimsAtCreature(creature.currentAction)) {
        creature.currentAction = ACTION_NONE;
        creature.SetAction(ACTION_STAY);
    }
}

} // namespace

void ForgetCreature(const CAliveObject& leaving) {
    for (int i = 0; i < g_AliveObjectManager.Count(); ++i) {
        CAliveObject* creature = g_AliveObjectManager.At(i);
        if (creature != &leaving) ForgetInCreature(*creature, leaving);
    }
    g_GameScreen.Cursor().Forget(&leaving);
    g_Landscape.ReplaceNpc(&leaving, nullptr);
    g_ArrowManager.ForgetShooter(leaving);
    g_FlameSystem.ForgetSource(leaving);
}

void ForgetItem(const CItem& leaving) {
    for (int i = 0; i < g_AliveObjectManager.Count(); ++i) {
        CAliveObject& creature = *g_AliveObjectManager.At(i);
        // The action itself is kept, so code handling it must accept a null item.
        if (creature.savedTargetItem == &leaving) creature.savedTargetItem = nullptr;
        if (creature.targetItem == &leaving) creature.targetItem = nullptr;
    }
    g_GameScreen.Cursor().Forget(&leaving);
}
