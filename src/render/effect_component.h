// CEffectComponent: one render-effect attachment of a game object, created while the object's
// description file is read and stored in the object's slot for its kind. Each is a placed mesh
// instance of its own (mesh, textures, material) with a reference to its owner, whose world matrix it
// takes before every use. The owner releases and deletes its components (ReleaseEffectComponents).
//
// The kinds that have behaviour here: the collision models (1060 and 1061, never drawn) and the
// flame's settings (1050), which a restorer switches off and on. Every other kind the file format
// knows is kept with its lines as read, for the effect that will draw it.
#pragma once

#include "formats/static_object_file.h"
#include "math/vector.h"
#include "platform/collide/collision_model.h"
#include "platform/gfx/gfx_types.h"
#include "render/mesh_object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGameObject;

class CEffectComponent : public CMeshObject {
public:
    CEffectComponent(int32_t kind, CGameObject* owner) : kind(kind), owner(owner) {}
    virtual ~CEffectComponent() = default;
    CEffectComponent(const CEffectComponent&) = delete;
    CEffectComponent& operator=(const CEffectComponent&) = delete;

    // Reads the block's lines: 0 on success, non-zero when the component cannot work (the caller
    // then releases and drops it).
    virtual int Read(const EffectBlock& block) = 0;
    // Once per frame while the owner is updated.
    virtual void Update() {}
    // Mesh and textures.
    void Release();

    const int32_t kind;
    CGameObject* const owner;
};

// 1060 and 1061: a collision mesh, read from one line, loaded as system-memory kind 0 with its
// collision models built. Never drawn.
class CCollisionComponent final : public CEffectComponent {
public:
    using CEffectComponent::CEffectComponent;
    // Fails when the mesh cannot be loaded or has no triangles.
    int Read(const EffectBlock& block) override;
    // The model of the current frame placed at the owner's world matrix; null without one.
    CollisionModel3D* PlacedModel();

private:
    // The last placement, inverted again only when the owner moves or the scale changes.
    CollisionTransform placement_;
};

// 1050: the flame's settings. The emitter and its light use the current colour and light range; a
// restorer sets both to zero while it waits and back to the base values when it is ready again.
class CFlameComponent final : public CEffectComponent {
public:
    using CEffectComponent::CEffectComponent;
    // Fails for a block that is short or holds a value that is not finite.
    int Read(const EffectBlock& block) override;
    void SetLit(bool lit);
    bool Lit() const { return colour == baseColour && lightRange == baseLightRange; }
    // Emits one flame particle every emission interval from the owner's track-3 point while lit and
    // in sight of the camera. The flame's point light waits for the light manager.
    void Update() override;

    float particleSize = 0.0f, life = 0.0f, emissionInterval = 0.0f, riseSpeed = 0.0f, growthRate = 0.0f;
    Colour baseColour, colour;
    int32_t colourShift = 0;
    float baseLightRange = 0.0f, lightRange = 0.0f;
    float lightFactors[2] = {};
    float emissionTimer = 0.0f;
};

// Kinds drawn by effects of their own: the lines are kept for them as read.
class CKeptEffectComponent final : public CEffectComponent {
public:
    using CEffectComponent::CEffectComponent;
    int Read(const EffectBlock& block) override;
    std::vector<std::string> lines;
};

// The component of a kind, or null for a kind without one (such a block is skipped).
std::unique_ptr<CEffectComponent> CreateEffectComponent(int32_t kind, CGameObject* owner);
// Releases and deletes every attached component and clears the slots.
void ReleaseEffectComponents(CGameObject& object);
