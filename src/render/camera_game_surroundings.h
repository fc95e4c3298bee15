// The surroundings the game's main camera reads, held by the game session: the held arrows and the
// auto-camera toggle of the input state, the landscape's height and ground-plane picks, and the hero
// of the creature manager; while there is none the hero-view step leaves the view where it is.
#pragma once

#include "render/camera_surroundings.h"

class CGameCameraSurroundings final : public CCameraSurroundings {
public:
    bool Hero(CameraHero& hero) const override;
    CameraKeys Keys() const override;
    float TerrainHeight(float x, float z) const override;
    void PickGround(const CCamera& camera, float x, float y, Vector3& point) const override;
};
