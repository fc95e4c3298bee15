// The dice of a fight: the hit roll of melee blows and arrows, the damage share, the attack-variant
// choice and the hero's flinch threshold. They draw from the game's random generator in a fixed
// order, so a seeded game fights the same way on every run.
#pragma once

#include <array>
#include <cstdint>

// Ratings below 1 count as 1: such an attacker's roll is always 0, so it never lands a melee blow
// (0 > rd is false) while its arrows always hit (0 >= 0). Kept: it is how weak archers work.
bool RollMeleeHit(float attackRating, float defenceRating);
bool RollArrowHit(float attackRating, float defenceRating);

// A uniform amount from a quarter of `maximumDamage` up to all of it, in steps of 0.01.
float RollDamage(float maximumDamage);

// The hero's attack variant among `variantCount` by the wielded weapon type; limited to
// variantCount - 1 (and 0 when there are none).
int32_t ChooseHeroAttackVariant(int32_t variantCount, int32_t weaponType);
// Another creature's variant: the k-th of the variants whose hit frame is not 0, k drawn among
// `variantCount`; variant 0 when fewer variants have a hit frame than k needs.
int32_t ChooseCreatureAttackVariant(int32_t variantCount, const std::array<int32_t, 5>& hitFrames);

// The hero flinches only from a blow larger than a tenth of his max health.
bool HeroFlinchesFrom(float damage, float maxHealth);
