// Combat: until the combat rules exist an attack only plays its animation and the creature then
// stands; the dying fall and lie still; the hero's death raises nothing.
#include "creatures/alive_object.h"
#include "creatures/creature_hooks.h"

int32_t ChooseAttackVariant(CAliveObject&) {
    return 0;
}

void AttackHandler(CAliveObject& creature, float dt) {
    const int32_t v = creature.variant;
    if (!creature.AnimateForward(ACTION_ATTACK, v, dt * kActionFrameRate * creature.animationSpeed[ACTION_ATTACK][v]))
        return;
    creature.currentAction = ACTION_NONE;
    creature.SetAction(ACTION_STAY);
}

void DeadHandler(CAliveObject& creature, float dt) {
    const int32_t v = creature.variant;
    creature.AnimateForward(ACTION_DEAD, v, dt * kActionFrameRate * creature.animationSpeed[ACTION_DEAD][v]);
}

void HeroDied(CAliveObject&) {}
