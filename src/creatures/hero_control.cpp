// The player's control of the hero: the mouse picks of the game cursor (made in the frame before)
// become walking, attacking, talking and taking orders; a standing hero strikes back at a monster at
// his side; and the handlers of taking an item and walking up to talk to an NPC.
#include "app/game_timer.h"
#include "app/globals.h"
#include "app/input_state.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "creatures/creature_hooks.h"
#include "creatures/hero_statistics.h"
#include "formats/landscape_data.h"
#include "items/belt.h"
#include "items/item.h"
#include "items/item_manager.h"
#include "items/trade.h"
#include "ui/game_screen.h"

#include <algorithm>

namespace {

// Any monster nearer than this is a candidate for striking back.
constexpr float kRetaliationSearch = 100000.0f;
// A death marker is cleared once the hero comes this near it.
constexpr float kMarkerReached = 5.0f;
// Items are taken from this near; the hero talks standing this far in front of the NPC.
constexpr float kTakeReach = 2.0f;
constexpr float kTalkDistance = 1.5f;

// A standing hero attacks the nearest monster at his side, or, with a bow, the nearest attacking
// monster in view.
void Retaliate(CAliveObject& hero) {
    CAliveObject* monster =
        g_AliveObjectManager.FindNearest(hero.position, GTYPE_MASK_MONSTERS, nullptr, kRetaliationSearch);
    if (monster == nullptr) return;
    const float distance = Distance(monster->position, hero.position);
    if (hero.weaponType == WEAPON_TYPE_BOW) {
        if (distance < hero.viewRange && monster->currentAction == ACTION_ATTACK)
            hero.SetAction(ACTION_ATTACK, monster);
    } else if (distance < 2.0f * (hero.creatureRadius + monster->creatureRadius)) {
        hero.SetAction(ACTION_ATTACK, monster);
    }
}

// Only a standing hero turns towards the ground point.
void Face(CAliveObject& hero, const Vector3& point) {
    if (hero.currentAction != ACTION_STAY) return;
    hero.waypoint = point;
    hero.targetPosition = point;
}

void DropFirstPathPoint(CAliveObject& c) {
    if (c.pathLength <= 0) return;
    std::copy(c.path.begin() + 1, c.path.begin() + c.pathLength, c.path.begin());
    --c.pathLength;
}

} // namespace

void ControlHero(CAliveObject& hero, float) {
    if (hero.playerControlled == 0 || hero.IsDead() || hero.IsDamaged()) return;
    if (hero.currentAction == ACTION_STAY) Retaliate(hero);

    const CGameCursor& cursor = g_GameScreen.Cursor();
    if (cursor.Kind() == CURSOR_INTERFACE) return;
    if (hero.markerPosition != Vector3{} && Distance(hero.position, hero.markerPosition) < kMarkerReached)
        hero.markerPosition = {};
    const Vector3 ground = cursor.TerrainPoint();

    if (g_Input.rightButton != 0) {
        // Stop, and face the cursor.
        if (hero.currentAction != ACTION_STAY) {
            hero.SetAction(ACTION_STAY, ground);
            return;
        }
        Face(hero, ground);
        return;
    }
    if (g_Input.leftButton == 0) return;

    CGameObject* object = cursor.Object();
    if (object == nullptr || object == &hero) {
        if (g_Input.controlHeld != 0) {
            hero.SetAction(ACTION_ATTACK, nullptr, &ground); // a swing at the ground
            return;
        }
        if (CItem* item = cursor.Item()) {
            hero.currentAction = ACTION_NONE;
            const Vector3 at = item->centre;
            hero.SetAction(ACTION_TAKE, nullptr, &at, item);
            g_Input.leftButton = 0; // one order per click
            return;
        }
        if (cursor.TerrainFlag() != kWayPointBlocked) {
            // Holding the button keeps re-targeting: the hero follows the cursor.
            if (hero.currentAction == ACTION_MOVE) {
                hero.targetPosition = ground;
            } else {
                hero.currentAction = ACTION_NONE;
                hero.SetAction(ACTION_MOVE, ground);
            }
            return;
        }
        Face(hero, ground);
        return;
    }
    if (object->objectClass == GCLASS_ALIVE) {
        CAliveObject* creature = static_cast<CAliveObject*>(object);
        if ((creature->objectType & GTYPE_MASK_TALKING_NPCS) != 0)
            hero.SetAction(ACTION_TALK, creature);
        else if ((creature->objectType & GTYPE_MASK_MONSTERS) != 0)
            hero.SetAction(ACTION_ATTACK, creature);
        return;
    }
    Face(hero, ground);
}

void TakeItem(CAliveObject& hero, float dt) {
    CItem* item = hero.targetItem;
    if (item == nullptr || !g_ItemManager.Contains(item)) {
        hero.SetAction(ACTION_STAY);
        return;
    }
    if (Distance(item->centre, hero.position) > kTakeReach) {
        WalkCreature(hero, dt);
        // Arrived without reaching it (it lies where no path leads): the order ends there.
        if (hero.currentAction == ACTION_TAKE) return;
        if (Distance(item->centre, hero.position) > kTakeReach) return;
        hero.currentAction = ACTION_TAKE;
    }
    // Too heavy or a full inventory: it stays where it lies, and the hero stands by it.
    PickUpItem(item, hero.inventory, g_Belt, g_HeroStatistics.money);
    hero.targetItem = nullptr;
    hero.SetAction(ACTION_STAY);
}

void TalkTo(CAliveObject& hero, float dt) {
    CAliveObject* npc = hero.targetCreature;
    if (npc == nullptr) {
        hero.SetAction(ACTION_STAY);
        return;
    }
    switch (hero.phase) {
    case 0: {
        hero.replanStamp = g_GameTimer.GameClock();
        hero.targetPosition = npc->position + npc->Forward() * kTalkDistance;
        if (FindCreaturePath(hero, hero.targetPosition)) {
            DropFirstPathPoint(hero);
        } else if (Distance(hero.position, hero.targetPosition) >= kTalkDistance) {
            const Vector3 point = hero.targetPosition;
            hero.SetAction(ACTION_STAY, point);
            return;
        } else {
            hero.path[0] = hero.position;
            hero.pathLength = 1;
        }
        hero.waypoint = hero.pathLength > 0 ? hero.path[0] : hero.position;
        hero.phase = 1;
        break;
    }
    case 1:
        WalkCreature(hero, dt);
        if (hero.currentAction != ACTION_STAY) return;
        // Arrived: face the NPC. The dialog window opens here once it exists.
        hero.currentAction = ACTION_TALK;
        hero.targetCreature = npc;
        hero.waypoint = npc->position;
        hero.targetPosition = npc->position;
        hero.phase = 2;
        break;
    default:
        hero.Stay(dt);
        break;
    }
}
