/*
 * Carries a landed hit through to its consequences. ApplyHit notes the target's health, lowers it
 * through AddHealth, then branches on what is left: at zero AwardKill may pass experience to
 * AddExperience, above zero the target may flinch or strike back. AddExperience writes the hero's
 * record and g_HeroStatistics side by side, so the two agree on experience after each gain.
 */
#include "creatures/creature_hits.h"

#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "creatures/character_formulas.h"
#include "creatures/combat_rules.h"
#include "creatures/hero_sounds.h"
#include "creatures/hero_statistics.h"
#include "math/game_random.h"
#include "world/blood_manager.h"

#include <algorithm>
#include <climits>

namespace {

// Black, all three channels zero, marks a creature without blood; one non-zero channel is enough
// to bleed.
bool Bleeds(const CAliveObject& creature) {
    return creature.bloodColour.r != 0.0f || creature.bloodColour.g != 0.0f || creature.bloodColour.b != 0.0f;
}

void SprayBlood(const CAliveObject& target) {
    if (!Bleeds(target)) return;
    // The remainder is 0 to 2, so a hit sheds 2 to 4 drops.
    const int drops = 2 + GameRand() % 3;
    for (int i = 0; i < drops; ++i)
        g_BloodManager.SpawnBlood(target.centre, target.bloodColour);
}

// Experience is granted only by the hit that takes health from above 0 to 0, so a corpse that is
// hit again (or hit twice in one frame) gives nothing more.
void AwardKill(CAliveObject* attacker, const CAliveObject& target, float healthBefore) {
    if (attacker == nullptr || !attacker->IsHero() || target.IsHero()) return;
    if (healthBefore > 0.0f && target.health <= 0.0f) AddExperience(target.experience);
}

} // namespace

void AddHealth(CAliveObject& creature, float amount) {
    // With 20 of 50 health, -30 stops at 0 and +40 stops at 50. The inner max keeps the upper
    // bound from going below 0, which std::clamp does not allow.
    creature.health = std::clamp(creature.health + amount, 0.0f, std::max(0.0f, creature.maxHealth));
}

void AddVigour(CAliveObject& creature, float amount) {
    creature.vigour = std::clamp(creature.vigour + amount, 0.0f, std::max(0.0f, creature.maxVigour));
}

void ApplyHit(CAliveObject* attacker, CAliveObject& target, float damage, HitKind kind, float arrowDamage) {
    // Must be read before the damage: AwardKill compares it with the health left to recognise the
    // killing hit.
    const float healthBefore = target.health;
    if (kind == HitKind::Melee) {
        PlayHeroSound(HERO_SOUND_HIT, &target.centre);
        SprayBlood(target);
        if (target.IsHero()) PlayHeroSound(HERO_SOUND_PAIN, &target.position);
        // Scripted scenes take the hero out of the player's hands; blows do him no harm then.
        if (!(target.IsHero() && target.playerControlled == 0)) AddHealth(target, -damage);
    } else {
        // Arrows have no exemption for scripted scenes, so they lower the hero's health there too.
        AddHealth(target, -damage);
    }

    if (target.health <= 0.0f) {
        AwardKill(attacker, target, healthBefore);
        if (kind == HitKind::Melee && attacker != nullptr) attacker->actionTimer = 0.0f;
    } else if (kind == HitKind::Melee) {
        if (!target.IsHero() || HeroFlinchesFrom(damage, target.maxHealth)) target.SetAction(ACTION_DAMAGE);
    } else {
        // A creature shot by the hero turns on him, unless it is fighting already.
        if (attacker != nullptr && attacker->IsHero() && !target.IsHero() && target.GetAction() != ACTION_ATTACK)
            target.SetAction(ACTION_ATTACK, attacker);
        // Measured by the arrow's maximum, not the rolled damage, so the roll does not decide
        // whether the hero flinches. It follows the attack order above, making the flinch the last
        // action requested.
        if (!target.IsHero() || HeroFlinchesFrom(arrowDamage, target.maxHealth)) target.SetAction(ACTION_DAMAGE);
    }
    if (kind == HitKind::Arrow) {
        SprayBlood(target);
        PlayHeroSound(HERO_SOUND_HIT, &target.centre);
    }
}

void AddExperience(int32_t amount) {
    if (g_Hero == nullptr || amount <= 0) return;
    // Added in 64 bits and capped: 2147483600 + 100 becomes 2147483647 instead of overflowing.
    const int64_t total = std::min<int64_t>(int64_t{g_Hero->experience} + amount, INT32_MAX);
    g_Hero->experience = static_cast<int32_t>(total);
    g_HeroStatistics.experience = g_Hero->experience;
    // One large award can pass several levels; the points come summed, while the sound below is
    // requested once per level.
    const LevelGain gain = GainLevels(total, g_Hero->level);
    if (gain.levelsGained == 0) return;
    g_Hero->level = gain.level;
    g_HeroStatistics.freeParameterPoints += gain.parameterPoints;
    g_HeroStatistics.freeSkillPoints += gain.skillPoints;
    for (int i = 0; i < gain.levelsGained; ++i)
        PlayHeroSound(HERO_SOUND_LEVEL_UP);
}
