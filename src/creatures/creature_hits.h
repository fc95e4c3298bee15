// What a landed blow or arrow does to its target: health, blood, sounds, the flinch, and the
// experience of the kill. Shared by the melee swing and the arrows so both follow the same rules;
// the differences between them (who may be hurt, when the hero flinches, who strikes back) are the
// `HitKind`'s.
#pragma once

#include <cstdint>

class CAliveObject;

enum class HitKind { Melee, Arrow };

// Health or vigour += amount, kept inside [0, max].
void AddHealth(CAliveObject& creature, float amount);
void AddVigour(CAliveObject& creature, float amount);

// Applies a hit of `damage` (already rolled) from `attacker` (null: nobody, such as a fire).
// `arrowDamage` is the arrow's maximum damage, against which the hero's flinch is measured.
void ApplyHit(CAliveObject* attacker, CAliveObject& target, float damage, HitKind kind, float arrowDamage = 0.0f);

// The hero gains `amount` experience: the statistics block and the hero's own field together, then
// every level passed with its points and its sound.
void AddExperience(int32_t amount);
