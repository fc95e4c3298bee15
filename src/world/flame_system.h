// CFlameSystem: fire as particles, and the emitters that keep a fire burning. A particle rises,
// grows, turns from bright yellow to its colour and fades over its life; one with damage burns the
// creatures it touches (a monster's fire only the hero, the hero's fire everyone else). Emitters
// spawn five particles a second each until their duration runs out; a fire disc lays emitters on
// every ground pixel within a radius. 512 particles and 200 emitters at most; what finds no free
// slot is not made. Particles are drawn as camera-facing additive quads. One global instance,
// g_FlameSystem, cleared with a new game and updated and drawn by the session.
//
// A particle remembers its source creature only while it exists: the creature manager calls
// ForgetSource before it deletes a creature.
#pragma once

#include "math/vector.h"

#include <array>
#include <cstdint>

class CAliveObject;

class CFlameSystem {
public:
    static constexpr int kParticleCount = 512;
    static constexpr int kEmitterCount = 200;

    void Init();
    void Release();
    void Clear();
    void SpawnFlame(const Vector3& position, const Vector3& velocity, float size, float life, float rise, float growth,
                    const Colour& colour, int32_t colourShift, float damagePerSecond, CAliveObject* source);
    void AddEmitter(const Vector3& position, float duration, const Vector3& velocity, float size, float life,
                    float rise, float growth, const Colour& colour, int32_t colourShift, float damagePerSecond,
                    CAliveObject* source);
    // Replaces the source's emitters by emitters on every ground pixel within `radius` of `centre`.
    void AddFireDisc(const Vector3& centre, float radius, float duration, const Vector3& velocity, float size,
                     float life, float rise, float growth, const Colour& colour, int32_t colourShift,
                     float damagePerSecond, CAliveObject* source);
    void RemoveEmitters(const CAliveObject* source);
    void ForgetSource(const CAliveObject& source);
    void Update();
    void Draw();

    int ActiveParticles() const;
    int EmitterCount() const { return emitterCount_; }

private:
    struct Particle {
        int32_t active = 0;
        CAliveObject* source = nullptr;
        Vector3 position;
        Vector3 velocity;
        float initialLife = 0.0f; // for an emitter: the duration left
        float life = 0.0f;
        float size = 0.0f;
        float rise = 0.0f;
        float growth = 0.0f;
        Colour baseColour;
        Colour colour;
        int32_t colourShift = 0;
        float damagePerSecond = 0.0f;
        int32_t visible = 0;
    };

    static void Start(Particle& particle, const Vector3& position, const Vector3& velocity, float size, float life,
                      float rise, float growth, const Colour& colour, int32_t colourShift, float damagePerSecond,
                      CAliveObject* source);
    void UpdateParticle(Particle& particle, float dt);
    void Burn(const Particle& particle, float dt);
    void UpdateEmitters(float dt);

    std::array<Particle, kParticleCount> particles_{};
    std::array<Particle, kEmitterCount> emitters_{};
    int emitterCount_ = 0;
    float spawnTimer_ = 0.0f;
    int texture_ = -1;
};

extern CFlameSystem g_FlameSystem;
