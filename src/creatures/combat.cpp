// Combat: the attack handler (approach, aim, swing, the blow or the arrow at the hit frame, the
// pause before the next swing), the two bosses' fire, and the death handler (loot, the fall, the
// corpse that lies, sinks and fades, the hero's losses).
#include "app/game_timer.h"
#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "creatures/combat_rules.h"
#include "creatures/creature_hits.h"
#include "creatures/creature_hooks.h"
#include "creatures/hero_sounds.h"
#include "creatures/hero_statistics.h"
#include "creatures/spawn_points.h"
#include "items/arrow_manager.h"
#include "items/inventory.h"
#include "items/item.h"
#include "items/item_manager.h"
#include "items/item_owner.h"
#include "items/loot.h"
#include "math/game_random.h"
#include "math/matrix.h"
#include "render/mesh_container.h"
#include "session/game_session.h"
#include "session/screen_events.h"
#include "world/blood_manager.h"
#include "world/flame_system.h"
#include "world/landscape.h"

#include <algorithm>
#include <cmath>

namespace {

// Variants count from 0, so a creature needs more than four attack variants to have this one.
constexpr int32_t kSpecialVariant = 4;
// Reach: the approach stops inside 0.8 of both radii, or at 1.2 when no path leads nearer; a blow
// lands within 1.5.
constexpr float kApproachShare = 0.8f;
constexpr float kStandOffShare = 1.2f;
constexpr float kBlowReachShare = 1.5f;
// In front: z >= 0 and |x| <= z / 5 in the creature's own frame.
constexpr float kFrontSlope = 5.0f;
// Read in two places that must agree: Approach picks the special variant by it, and LayFireField
// refuses to fire by it.
constexpr float kFireFieldPause = 10.0f;
constexpr float kLaunchPause = 0.1f;
constexpr int32_t kAttachmentTrack = 3;
// A swing may run half a frame past its last frame before it ends; AttackHandler allows the same
// margin when it checks that a swing's frame is still valid.
constexpr float kAnimationTail = 0.5f;
constexpr float kCorpseLyingSeconds = 15.0f;
constexpr float kCorpseSinkingSeconds = 5.0f;
constexpr float kBleedInterval = 0.1f;
constexpr float kBlueFlameInterval = 0.2f;

// Both bosses have the same object type; only the current area tells them apart.
bool IsFinalBoss(const CAliveObject& creature) {
    return creature.objectType == GTYPE_ALIVE_MONSTER_BOSS && g_GameSession.CurrentArea() == 3;
}

bool IsFirstBoss(const CAliveObject& creature) {
    return creature.objectType == GTYPE_ALIVE_MONSTER_BOSS && g_GameSession.CurrentArea() == 1;
}

// At z = 5 a sideways offset of up to 1 still counts. A point exactly at the creature's own
// position counts too, since 0 <= 0 holds.
bool InFront(const CAliveObject& creature, const Vector3& point) {
    const Vector3 local = creature.ToOwnFrame(point);
    return local.z >= 0.0f && std::fabs(local.x) <= local.z / kFrontSlope;
}

// The test for the blow itself leaves out the edges that InFront accepts: at z = 5 an offset of
// exactly 1 fails, and so does a point at the creature's own position.
bool StrictlyInFront(const CAliveObject& creature, const Vector3& point) {
    const Vector3 local = creature.ToOwnFrame(point);
    return local.z > 0.0f && local.z / kFrontSlope > std::fabs(local.x);
}

float BothRadii(const CAliveObject& a, const CAliveObject& b) {
    return a.creatureRadius + b.creatureRadius;
}

// Arrows, fire breath and the fire field all stamp the same lastSpecial, so each of them restarts
// the pause that the others read.
float SecondsSinceSpecial(const CAliveObject& creature) {
    return g_GameTimer.SecondsSinceGame(creature.lastSpecial);
}

// The attachment point of the current frame in world space; false when the mesh has none.
bool AttachmentPoint(const CAliveObject& creature, Vector3& point) {
    // On false the point is left unset, so callers must test the result before using it. The point
    // belongs to currentFrame, which is why Swing updates that field before it launches anything.
    if (creature.mesh == nullptr) return false;
    const Vector3* local = creature.mesh->TrackPoint(kAttachmentTrack, creature.currentFrame);
    if (local == nullptr) return false;
    point = TransformCoord(*local, creature.worldMatrix);
    return true;
}

// A blood colour of pure black marks a creature that does not bleed.
bool Bleeds(const CAliveObject& creature) {
    return creature.bloodColour.r != 0.0f || creature.bloodColour.g != 0.0f || creature.bloodColour.b != 0.0f;
}

// The staying handler uses the creature's variant for its idle; an attack keeps its own.
void StandDuringAttack(CAliveObject& creature, float dt) {
    const int32_t attackVariant = creature.variant;
    creature.Stay(dt);
    creature.variant = attackVariant;
}

// The hero's swing speed: his weapon skills and agility.
float SwingSpeedFactor(const CAliveObject& creature) {
    if (!creature.IsHero()) return 1.0f;
    float factor = 1.0f;
    const CItem* weapon = creature.inventory.WornIn(EQUIP_SLOT_WEAPON);
    if (weapon != nullptr) {
        const bool bow = creature.weaponType == WEAPON_TYPE_BOW;
        const int skill = bow ? SKILL_THROWING_WEAPON : (weapon->heavy != 0 ? SKILL_HEAVY_WEAPON : SKILL_LIGHT_WEAPON);
        // The skill counts as held or not: several points in it, or points from both sources,
        // still add 0.2 once.
        if (creature.skills[skill] + creature.itemSkillBonus[skill] >= 1) factor += 0.2f;
    }
    const float agility =
        static_cast<float>(creature.parameters[PARAM_AGILITY] + creature.itemParameterBonus[PARAM_AGILITY]);
    // The agility share reaches its cap at 30. With the weapon's skill and 20 agility the factor
    // is 1.2 + 0.2 = 1.4; the highest is 1.5.
    return factor + std::min(0.3f, agility / 100.0f);
}

// Swing calls this in every update that shows the hit frame; the stamp in lastSpecial holds back a
// second arrow for the next 0.1 seconds. Without a target the arrow flies straight ahead.
void LaunchArrow(CAliveObject& creature) {
    Vector3 launch;
    if (SecondsSinceSpecial(creature) <= kLaunchPause || !AttachmentPoint(creature, launch)) return;
    Vector3 direction = creature.Forward();
    if (creature.targetCreature != nullptr) {
        const Vector3 ground = creature.targetCreature->position;
        // The arrow aims as high above the target's ground as it starts above its own. Launched at
        // height 12 over ground at 10, towards a target on ground at 15, it aims at 17.
        const float launchHeight = launch.y - g_Landscape.GetHeight(launch);
        const Vector3 aim{ground.x, g_Landscape.GetHeight(ground) + launchHeight, ground.z};
        // A zero distance has no direction to normalise, so the forward direction stays.
        if (Distance(aim, launch) > 0.0f) direction = Normalise(aim - launch);
    }
    const CItem* weapon = creature.inventory.WornIn(EQUIP_SLOT_WEAPON);
    const int32_t kind = weapon != nullptr ? weapon->arrowKind : 0;
    const float damage = weapon != nullptr ? static_cast<float>(weapon->damage) : creature.baseDamage;
    // A negative arrow kind is fired as kind 0.
    g_ArrowManager.Fire(std::max(kind, 0), launch, direction, damage, &creature);
    creature.lastSpecial = g_GameTimer.GameClock();
}

// Called in each update from the hit frame to the end of the swing, so the pause spaces the flames
// more than 0.1 seconds apart and makes their number independent of the update rate.
void BreatheFire(CAliveObject& creature) {
    Vector3 mouth;
    if (SecondsSinceSpecial(creature) <= kLaunchPause || !AttachmentPoint(creature, mouth)) return;
    Vector3 outwards{mouth.x - creature.position.x, 0.0f, mouth.z - creature.position.z};
    // The flame leaves horizontally, away from the body's axis. A mouth straight above the
    // position gives a zero vector, and the forward direction takes its place.
    outwards = Length(outwards) > 0.0f ? Normalise(outwards) : creature.Forward();
    g_FlameSystem.SpawnFlame(mouth, outwards * 2.0f, 0.35f, 4.0f, 0.0f, 0.5f, {1.0f, 0.2f, 0.0f, 1.0f}, 0, 10.0f,
                             &creature);
    creature.lastSpecial = g_GameTimer.GameClock();
}

void LayFireField(CAliveObject& creature) {
    if (SecondsSinceSpecial(creature) <= kFireFieldPause) return;
    // The field lies where the target stands at the hit frame, not where it stood when the swing
    // began; the waypoint serves only when the target is gone.
    const Vector3 centre = creature.targetCreature != nullptr ? creature.targetCreature->position : creature.waypoint;
    g_FlameSystem.AddFireDisc(centre, 3.0f, 5.0f, {}, 1.5f, 2.0f, 2.0f, -0.2f, {1.0f, 0.2f, 0.0f, 1.0f}, 1, 3.0f,
                              &creature);
    creature.lastSpecial = g_GameTimer.GameClock();
}

// Phase 0: walk up to the target and turn to it; the swing starts once it is in front and the
// pause since the last swing is over. Returns false when the frame ends with the approach.
void Approach(CAliveObject& creature, float dt) {
    CAliveObject* target = creature.targetCreature;
    bool straightToAim = false;
    if (target != nullptr) {
        const Vector3 targetPosition = target->position;
        const float dist = Distance(creature.position, targetPosition);
        const float radii = BothRadii(creature, *target);
        bool approach = true;
        if (IsFinalBoss(creature)) {
            // For ten seconds after a special attack the final boss fights with variant 0. After
            // that, a target beyond 1.2 of both radii makes it attack from where it stands:
            // straightToAim skips both the bow test and the walk.
            if (SecondsSinceSpecial(creature) < kFireFieldPause) {
                creature.variant = 0;
            } else if (dist > kStandOffShare * radii && creature.variantCount[ACTION_ATTACK] > kSpecialVariant) {
                creature.variant = kSpecialVariant;
                creature.waypoint = targetPosition;
                straightToAim = true;
            }
        }
        // An archer with a target within view range and a ray query result of 0 stops approaching
        // and shoots from its place; otherwise it walks like the others.
        if (!straightToAim && creature.weaponType == WEAPON_TYPE_BOW && dist < creature.viewRange) {
            Vector3 blocked;
            if (g_Landscape.RayQuery(creature.centre, target->centre, dist, blocked) == 0) approach = false;
        }
        // With radii adding up to 2 the creature walks on while the distance is at least 1.6, but
        // an empty path already lets it stop below 2.4, so that it does not push for ever towards
        // a target it cannot reach.
        if (!straightToAim && approach && dist >= kApproachShare * radii &&
            !(creature.pathLength == 0 && dist < kStandOffShare * radii)) {
            // The target's own cells are let go while walking, so the path may end at it.
            ReleaseWayPoints(*target);
            creature.waypoint = targetPosition;
            WalkCreature(creature, dt);
            // The claim has to be restored straight after the step, or the target's cells would
            // stay free for others.
            ClaimWayPoints(*target);
            // The pause is drawn anew in each walking update, so on arrival a creature waits
            // between 0 and 0.5 seconds, a boss at most 0.25.
            const float pause = static_cast<float>(GameRand() % 51) / 100.0f;
            creature.actionTimer = creature.objectType == GTYPE_ALIVE_MONSTER_BOSS ? pause / 2.0f : pause;
            return;
        }
        if (!straightToAim) creature.waypoint = targetPosition;
    } else {
        creature.waypoint = creature.targetPosition;
    }

    creature.actionTimer = std::max(0.0f, creature.actionTimer - dt);
    if (InFront(creature, creature.waypoint)) {
        // The hero strikes as soon as he faces the point; other creatures must also wait out their
        // pause.
        if (creature.IsHero() || creature.actionTimer <= 0.0f) {
            creature.frame = static_cast<float>(creature.StartFrame(ACTION_ATTACK, creature.variant));
            creature.currentFrame = static_cast<int>(creature.frame);
            // Cleared at the start of each swing; left set, it would stop StrikeAtHitFrame from
            // landing another blow.
            creature.swingStruck = 0;
            creature.PlayActionSound(ACTION_ATTACK);
            creature.phase = 1;
        } else {
            StandDuringAttack(creature, dt);
        }
    } else {
        StandDuringAttack(creature, dt);
        // Having to turn cancels the rest of the pause, so the swing starts in the first update
        // that finds the point in front.
        creature.actionTimer = 0.0f;
    }
}

void StrikeAtHitFrame(CAliveObject& creature) {
    CAliveObject* target = creature.targetCreature;
    // One blow per swing, however many updates the hit frame lasts.
    if (creature.swingStruck != 0 || target == nullptr || !target->IsAlive() || target->IsDamaged()) return;
    // With radii adding up to 2 the blow needs a distance below 3. A target out of reach does not
    // use up the swing, so one that steps in while the hit frame lasts can still be struck.
    if (Distance(creature.position, target->position) >= kBlowReachShare * BothRadii(creature, *target) ||
        !StrictlyInFront(creature, target->position))
        return;
    // Set before the roll, so a missed roll uses up the swing as well and is not repeated in the
    // next update.
    creature.swingStruck = 1;
    if (!RollMeleeHit(creature.attackRating, target->defenceRating)) return;
    // The larger of the two damages is the maximum for the roll; they are not added.
    const float damage = RollDamage(std::max(creature.baseDamage, creature.weaponDamage));
    ApplyHit(&creature, *target, damage, HitKind::Melee);
}

void EndSwing(CAliveObject& creature) {
    creature.frame = static_cast<float>(creature.StartFrame(ACTION_ATTACK, creature.variant));
    // The hero pays when the swing is over, whether or not it struck. The cost depends on the
    // weapon worn at this moment.
    if (creature.IsHero()) AddVigour(creature, -AttackCostOf(creature));
    CAliveObject* target = creature.targetCreature;
    if (target != nullptr && target->IsAlive()) {
        // The clamp keeps the variant a valid index, and gives 0 when the creature has no attack
        // variants.
        creature.variant =
            std::clamp(ChooseAttackVariant(creature), 0, std::max(0, creature.variantCount[ACTION_ATTACK] - 1));
        creature.phase = 0;
    } else {
        creature.currentAction = ACTION_NONE;
        creature.SetAction(ACTION_STAY);
    }
    // Between 0.15 and 2.00 seconds. Approach counts it down, but replaces it with a shorter pause
    // if the creature has to walk again.
    creature.actionTimer = 0.15f + static_cast<float>(GameRand() % 186) / 100.0f;
}

// The frame advances as a fraction and may pass the last frame by the tail, so the shown frame is
// clamped separately. The hit test uses the truncated value: hit frame 12 matches from 12.0 up to
// just below 13.0.
void Swing(CAliveObject& creature, float dt) {
    const int32_t v = creature.variant;
    creature.frame += dt * kActionFrameRate * creature.animationSpeed[ACTION_ATTACK][v] * SwingSpeedFactor(creature);
    const int shown = std::clamp(static_cast<int>(creature.frame), creature.StartFrame(ACTION_ATTACK, v),
                                 creature.EndFrame(ACTION_ATTACK, v));
    creature.currentFrame = shown;
    const int truncated = static_cast<int>(creature.frame);
    const bool atHitFrame = truncated == creature.hitFrame[v];
    if (v != kSpecialVariant && creature.weaponType != WEAPON_TYPE_BOW) {
        if (atHitFrame) StrikeAtHitFrame(creature);
    } else if (v != kSpecialVariant) {
        if (atHitFrame) LaunchArrow(creature);
    } else if (IsFirstBoss(creature)) {
        // Breath lasts from the hit frame to the end of the swing, unlike the other attacks, which
        // act on the hit frame alone.
        if (truncated >= creature.hitFrame[v]) BreatheFire(creature);
    } else if (IsFinalBoss(creature)) {
        if (atHitFrame) LayFireField(creature);
    }
    // With a last frame of 20 the swing ends once the frame is above 20.5. This comes last because
    // EndSwing resets the frame and may choose another variant.
    if (creature.frame > static_cast<float>(creature.EndFrame(ACTION_ATTACK, v)) + kAnimationTail) EndSwing(creature);
}

// Each carried item falls with a chance of 51 in 101; a potion takes its whole stack with it.
void DropInventoryAtDeath(CAliveObject& hero) {
    CInventory& inventory = hero.inventory;
    // Counting down keeps the indices still to visit valid when an item is removed.
    for (int i = inventory.Count() - 1; i >= 0; --i) {
        CItem* item = inventory.ItemAt(i);
        if (item == nullptr || GameRand() % 101 >= 51) continue;
        const int32_t stack = item->count;
        if (item->IsPotion()) item->count = 1;
        if (!inventory.Remove(item)) continue;
        // The full stack size is put back before the drop, so the item on the ground carries all
        // of it.
        item->count = stack;
        g_ItemManager.Drop(item, ItemDropPoint(hero));
    }
    FollowWieldedWeapon(hero);
}

// The hero's losses: his items may fall, a quarter of his money is gone and half the rest falls.
void DropHeroBelongings(CAliveObject& hero) {
    DropInventoryAtDeath(hero);
    int32_t& money = g_HeroStatistics.money;
    if (money <= 0) return;
    // The fraction is cut off: of 101 coins 75 remain, 37 of them fall and he keeps 38. With 2
    // coins, 1 remains and falls, leaving none; a single coin is simply lost.
    money = static_cast<int32_t>(static_cast<float>(money) * 0.75f);
    if (money <= 0) return;
    const int32_t dropped = money < 2 ? 1 : money / 2;
    money -= dropped;
    DropMoney(dropped, hero.position);
}

// Runs in one update only, since it moves on to phase 1 itself; run twice, it would drop the loot
// again. A boss killed before area 3 is reported here, the final boss only once its fall has
// ended.
void FirstDeathUpdate(CAliveObject& creature) {
    if (creature.IsHero()) {
        creature.markerPosition = creature.position;
        DropHeroBelongings(creature);
    } else {
        DropDeathLoot(creature, g_GameSession.CurrentArea());
        if (creature.objectType == GTYPE_ALIVE_MONSTER_BOSS && g_GameSession.CurrentArea() < 3)
            RaiseScreenEvent(SCREEN_EVENT_BOSS_KILLED);
    }
    if (creature.spawnPoint != nullptr) creature.spawnPoint->dead = 1;
    creature.phase = 1;
}

void Dying(CAliveObject& creature, float dt) {
    const int32_t v = creature.variant;
    const bool fallen =
        creature.AnimateForward(ACTION_DEAD, v, dt * kActionFrameRate * creature.animationSpeed[ACTION_DEAD][v]);
    // The timer counts up while the creature falls, to space the flames or the blood, and is then
    // set to 15 as the countdown of the lying corpse.
    creature.actionTimer += dt;
    if (IsFinalBoss(creature)) {
        if (creature.actionTimer > kBlueFlameInterval) {
            g_FlameSystem.SpawnFlame(creature.position, {}, 2.5f, 6.0f, 2.0f, -0.1f, {0.0f, 0.39f, 1.0f, 1.0f}, 0, 0.0f,
                                     nullptr);
            creature.actionTimer = 0.0f;
        }
    } else if (creature.actionTimer > kBleedInterval && Bleeds(creature)) {
        g_BloodManager.SpawnBlood(creature.centre, creature.bloodColour);
        creature.actionTimer = 0.0f;
    }
    if (!fallen) return;
    // The cells are given up only when the fall is complete, so until then the body still holds
    // its place.
    ReleaseWayPoints(creature);
    creature.actionTimer = kCorpseLyingSeconds;
    PlayHeroSound(HERO_SOUND_BODY_FALL, &creature.position);
    // DeadHandler does nothing in phase 4, so the hero's body neither sinks nor fades nor is
    // marked for removal here.
    creature.phase = creature.IsHero() ? 4 : 2;
    if (IsFinalBoss(creature)) RaiseScreenEvent(SCREEN_EVENT_GAME_WON);
}

// The final boss returns before the countdown: it stays in this phase, sinking a fifth of a unit
// per second, and never reaches the fading. The 15 left in its timer by Dying makes the first
// flame appear at once.
void Lying(CAliveObject& creature, float dt) {
    if (IsFinalBoss(creature)) {
        creature.position.y -= dt / 5.0f;
        creature.UpdateWorldMatrix();
        creature.actionTimer += dt;
        if (creature.actionTimer > kBlueFlameInterval) {
            // The flames take the height of the ground, because the body's own position sinks
            // below it.
            const Vector3 ground{creature.position.x, g_Landscape.GetHeight(creature.position), creature.position.z};
            g_FlameSystem.SpawnFlame(ground, {}, 2.5f, 6.0f, 2.0f, -0.1f, {0.0f, 0.39f, 1.0f, 1.0f}, 0, 0.0f, nullptr);
            creature.actionTimer = 0.0f;
        }
        return;
    }
    creature.actionTimer = std::max(0.0f, creature.actionTimer - dt);
    if (creature.actionTimer <= 0.0f) {
        creature.actionTimer = kCorpseSinkingSeconds;
        creature.phase = 3;
    }
}

// Over the five seconds the corpse sinks by half its radius, 1 unit for a radius of 2, while its
// opacity follows the timer: 0.5 with 2.5 seconds left.
void Sinking(CAliveObject& creature, float dt) {
    creature.actionTimer = std::max(0.0f, creature.actionTimer - dt);
    creature.position.y -= dt * (creature.creatureRadius * 0.5f) / kCorpseSinkingSeconds;
    // The position changed directly, so the matrix must be rebuilt for the corpse to be seen
    // moving.
    creature.UpdateWorldMatrix();
    creature.material.diffuse.a = creature.actionTimer / kCorpseSinkingSeconds;
    if (creature.actionTimer <= 0.0f) {
        // This only asks for removal; phase 4 keeps the corpse idle until that happens.
        creature.removeRequest = 1;
        creature.phase = 4;
    }
}

} // namespace

int32_t ChooseAttackVariant(CAliveObject& creature) {
    const int32_t count = creature.variantCount[ACTION_ATTACK];
    if (creature.IsHero()) return ChooseHeroAttackVariant(count, creature.weaponType);
    // ChooseCreatureAttackVariant takes an array of exactly five, so kMaxActionVariants has to
    // stay 5 unless both change together.
    std::array<int32_t, kMaxActionVariants> hitFrames{};
    std::copy(std::begin(creature.hitFrame), std::end(creature.hitFrame), hitFrames.begin());
    return ChooseCreatureAttackVariant(count, hitFrames);
}

void AttackHandler(CAliveObject& creature, float dt) {
    if (creature.IsHero() && creature.targetCreature != nullptr && creature.HasVariants(ACTION_TIRED)) {
        // Checked in every update, even in mid-swing: a hero short of vigour stops where he is, in
        // the tired stance, until he has at least the cost of one swing.
        if (AttackCostOf(creature) > creature.vigour) {
            int32_t tired = 0;
            creature.AnimatePingPong(ACTION_TIRED, tired,
                                     dt * kIdleFrameRate * creature.animationSpeed[ACTION_TIRED][0], false);
            return;
        }
        // The tired stance may have left the frame outside every swing: the attack starts again.
        const int32_t last = creature.variantCount[ACTION_ATTACK] - 1;
        // The range runs from the start of variant 0 to the end of the last variant, which relies
        // on the attack variants lying in ascending frame order.
        if (creature.phase == 1 &&
            (creature.frame < static_cast<float>(creature.StartFrame(ACTION_ATTACK, 0)) ||
             creature.frame > static_cast<float>(creature.EndFrame(ACTION_ATTACK, last)) + kAnimationTail)) {
            CAliveObject* target = creature.targetCreature;
            creature.currentAction = ACTION_NONE;
            creature.SetAction(ACTION_ATTACK, target);
            return;
        }
    }
    if (creature.phase == 0)
        Approach(creature, dt);
    else
        Swing(creature, dt);
}

// Each phase sets the next one itself, and only one runs per update: 0, 1, 2, 3, 4 for an ordinary
// creature, 0, 1, 4 for the hero, while the final boss stays in 2.
void DeadHandler(CAliveObject& creature, float dt) {
    switch (creature.phase) {
    case 0:
        FirstDeathUpdate(creature);
        break;
    case 1:
        Dying(creature, dt);
        break;
    case 2:
        Lying(creature, dt);
        break;
    case 3:
        Sinking(creature, dt);
        break;
    default:
        break;
    }
}

void HeroDied(CAliveObject&) {
    RaiseScreenEvent(SCREEN_EVENT_HERO_DIED);
}
