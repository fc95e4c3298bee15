// What the camera controller reads of the world around it each frame: the hero it follows, the
// held camera keys, the terrain height under the eye and the ground points under screen points.
// The game session installs the game's implementation on its main camera; tests install a fake.
// Keeping these behind one small interface lets the camera stay in the render folder without
// reaching into the creature and landscape code.
#pragma once

#include "math/vector.h"

#include <cstdint>

class CCamera;

// The hero as the controller sees it.
struct CameraHero {
    Vector3 position;
    Vector3 centre;          // the middle of the body, where its sounds come from
    Vector3 facing{0, 0, 1}; // unit, horizontal
    int32_t playerControlled = 0;
    int32_t talking = 0;     // the hero's action is ACTION_TALK and it has a partner
    Vector3 partnerPosition; // the talk partner, when talking
    Vector3 partnerFacing{0, 0, 1};
};

// The held arrow keys and the auto-camera toggle of the input state.
struct CameraKeys {
    int32_t left = 0, right = 0, up = 0, down = 0;
    int32_t autoCamera = 0;
};

class CCameraSurroundings {
public:
    virtual ~CCameraSurroundings() = default;
    // false when there is no hero (no area loaded).
    virtual bool Hero(CameraHero& hero) const = 0;
    virtual CameraKeys Keys() const = 0;
    // Terrain height at (x, z); 0 where there is no terrain.
    virtual float TerrainHeight(float x, float z) const = 0;
    // The ground point under the virtual screen point (x, y) seen through `camera`; leaves `point`
    // unchanged when nothing is hit.
    virtual void PickGround(const CCamera& camera, float x, float y, Vector3& point) const = 0;
};
