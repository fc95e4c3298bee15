// The calls a creature makes into the subsystems that own the rest of its life: way points and
// paths, walking and standing on the ground, monster and animal thinking, hero control, combat, the
// character formulas, the inventory, lights and sounds. CAliveObject calls them at the points its
// state machine and update order fix; each group is defined in the file named beside it and is
// filled in by the subsystem that owns it. A group whose subsystem is not there yet does nothing
// that shows: paths are never found (so creatures stay where they stand), nobody thinks, attacks
// only play their animation, nothing is worn, lit or heard. docs/creatures.md lists them.
#pragma once

#include "math/vector.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

class CAliveObject;
class CEffectComponent;
class CGameSound;
class CMeshObject;

// ---- Effect attachments (creature_effects.cpp) ----
// The flame or collision-model attachment of an effect-list entry, made from its parameter lines;
// null when the kind has none here or its lines are wrong (the entry is then dropped).
CEffectComponent* CreateCreatureEffect(CAliveObject& creature, int32_t kind, std::span<const std::string> lines);
// Releases every attachment the creature holds and empties its slots.
void ReleaseCreatureEffects(CAliveObject& creature);

// ---- Way points and paths (creature_paths.cpp) ----
// Searches a path from the creature's position to `to` with its radius and path option into
// creature.path / pathLength. Returns false when none is found.
bool FindCreaturePath(CAliveObject& creature, const Vector3& to);
// The creature's way-point cells: claimed where it stands, released before it moves or goes.
void ClaimWayPoints(CAliveObject& creature);
void ReleaseWayPoints(CAliveObject& creature);

// ---- Walking and the ground (creature_movement.cpp) ----
// The handler of ACTION_MOVE (also run by attacking, taking and talking to approach their target).
void WalkCreature(CAliveObject& creature, float dt);
// Puts the position on the ground (terrain, or a bridge deck) and into the world matrix.
void StandOnGround(CAliveObject& creature);

// ---- Thinking (creature_behaviour.cpp) ----
void ThinkMonster(CAliveObject& creature, float dt);
void ThinkAnimal(CAliveObject& creature, float dt);
// Empties the creature reference of the spawn point the creature came from.
void LeaveSpawnPoint(CAliveObject& creature);

// ---- The hero and the player (hero_control.cpp) ----
void ControlHero(CAliveObject& hero, float dt);
// The handlers of ACTION_TAKE and ACTION_TALK.
void TakeItem(CAliveObject& creature, float dt);
void TalkTo(CAliveObject& creature, float dt);

// ---- Combat (combat.cpp) ----
// The attack variant for a new attack (0 .. variant count - 1).
int32_t ChooseAttackVariant(CAliveObject& creature);
// The handlers of ACTION_ATTACK and ACTION_DEAD: the hit frame, the end of an attack, the corpse.
void AttackHandler(CAliveObject& creature, float dt);
void DeadHandler(CAliveObject& creature, float dt);
// The hero's health reached 0 (the screen event of the hero's death).
void HeroDied(CAliveObject& hero);

// ---- Character rules (character_rules.cpp) ----
// Health, vigour, ratings and the other derived values from level, parameters, skills and items.
void RefreshDerivedValues(CAliveObject& creature);
// The vigour one swing of the creature's wielded weapon (or its fists) costs.
float AttackCostOf(const CAliveObject& creature);
// What a freshly loaded hero starts with: free points (a skill point in area 1).
void StartHeroStatistics(CAliveObject& hero);
// Experience, level and base values are in the creature record; the rest of the statistics block
// (free points) belongs to the rules.
// Vigour per second the hero spends walking (`runKeys`: the run toggle or Shift is on), and the
// factor of his running speed.
float MovingCostOf(const CAliveObject& hero, bool runKeys);
float RunSpeedFactorOf(const CAliveObject& hero);

// ---- Inventory (creature_inventory.cpp) ----
// Binds the creature's inventory, sets its weight limit, restocks a trader's goods and gives the
// hero his starting equipment.
void BindInventory(CAliveObject& creature);
void ReleaseInventory(CAliveObject& creature);
// Worn items with a mesh follow the hero's matrix and frame; Draw draws them after the hero.
void UpdateWornItems(CAliveObject& hero);
void DrawWornItems(CAliveObject& hero, bool shadowPass);
// Each worn item DrawWornItems draws with a mesh of its own (the rest repaint the hero's mesh).
void ForEachWornMesh(const CAliveObject& hero, const std::function<void(const CMeshObject&)>& visit);

// ---- Lights (creature_lights.cpp) ----
// The creature's own light list for its centre, and setting it on the device before a draw.
void UpdateCreatureLights(CAliveObject& creature);
void ApplyCreatureLights(CAliveObject& creature);
// The hero's torch at night; removed by day and when the hero is released.
void UpdateHeroTorch(CAliveObject& hero);
void RemoveHeroTorch(CAliveObject& hero);

// ---- Sounds (creature_sounds.cpp) ----
// Loads an action sound (positional, 5 / 50 m) or a phrase voice (plain, shared by name, 1 / 10);
// null when there is none.
CGameSound* LoadActionSound(const char* file);
CGameSound* LoadVoice(const char* file);
void PlaySoundAt(CGameSound* sound, const Vector3& position);
void MoveSound(CGameSound* sound, const Vector3& position);
bool IsSoundPlaying(const CGameSound* sound);
void StopSound(CGameSound* sound);
void ReleaseSound(CGameSound* sound);
// 0..32767 from a stream apart from the world's: the pauses between action sounds depend on which
// sounds play, and must not move the random numbers the world draws.
int SoundRandom();
