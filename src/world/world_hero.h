// What the world's static objects and teleports need of the hero and of the sequences around him,
// kept to an interface so that the world does not depend on the creature, interface and scene
// code. The creature manager registers the hero with CLandscape::SetHero while he exists and
// clears it before he goes away; the session registers the teleport sequence. While nothing is
// registered, restorers and teleports wait (nothing is used, nothing discovered).
#pragma once

#include "math/vector.h"

#include <cstdint>

class IWorldHero {
public:
    virtual ~IWorldHero() = default;
    virtual Vector3 Position() const = 0;
    virtual bool IsDead() const = 0;
    virtual bool IsPlayerControlled() const = 0;
    // Adds the maximum health to the health and the maximum vigour to the vigour, each clamped to
    // its maximum (so both are full afterwards).
    virtual void RefillHealthAndVigour() = 0;
    // A sound of the hero's, such as "Data/Audio/Hro/Tlprt_On.wav".
    virtual void PlayHeroSound(const char* path) = 0;
    // The window system's hint over the hero: kind, the hero's phrase and its visible lines.
    virtual void ShowHint(int32_t kind, int32_t phrase, int32_t lines) = 0;
};

// The teleport menu's side of the teleports: standing on one opens it (scene sequence 10), walking
// off closes it (sequence 0, the map and the dialog closed, the camera's automatic turn stopped).
class ITeleportSequence {
public:
    virtual ~ITeleportSequence() = default;
    virtual void OpenTeleportMenu() = 0;
    virtual void CloseTeleportMenu() = 0;
};
