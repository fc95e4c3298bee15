// Effect attachments of creatures (flames, collision models): until their owners exist none is made.
#include "creatures/creature_hooks.h"

CEffectComponent* CreateCreatureEffect(CAliveObject&, int32_t, std::span<const std::string>) {
    return nullptr;
}

void ReleaseCreatureEffects(CAliveObject&) {}
