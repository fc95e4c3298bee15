/*
 * Answers the camera controller's questions from the game's globals: the hero object, the input
 * state and the landscape. Nothing is cached here, so each call reads the current state.
 */
#include "render/camera_game_surroundings.h"

#include "app/globals.h"
#include "app/input_state.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "world/landscape.h"

bool CGameCameraSurroundings::Hero(CameraHero& hero) const {
    if (g_Hero == nullptr) return false;
    hero.position = g_Hero->position;
    hero.centre = g_Hero->centre;
    hero.facing = g_Hero->Forward();
    hero.playerControlled = g_Hero->playerControlled;
    const CAliveObject* partner = g_Hero->targetCreature;
    // A talk action without a target creature counts as not talking, so partner is dereferenced
    // below only when it is not null.
    hero.talking = g_Hero->GetAction() == ACTION_TALK && partner != nullptr ? 1 : 0;
    if (hero.talking != 0) {
        hero.partnerPosition = partner->position;
        hero.partnerFacing = partner->Forward();
    }
    return true;
}

CameraKeys CGameCameraSurroundings::Keys() const {
    // The order must follow the fields of CameraKeys: left, right, up, down, autoCamera.
    return {g_Input.leftHeld, g_Input.rightHeld, g_Input.upHeld, g_Input.downHeld, g_Input.autoCamera};
}

float CGameCameraSurroundings::TerrainHeight(float x, float z) const {
    return g_Landscape.GetHeight({x, 0.0f, z});
}

void CGameCameraSurroundings::PickGround(const CCamera& camera, float x, float y, Vector3& point) const {
    g_Landscape.PickGroundPlane(camera, x, y, point);
}
