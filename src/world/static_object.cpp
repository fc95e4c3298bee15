/*
 * Loads a static world object from the pack files, places it, updates it each frame, draws it and
 * tests lines against it. Load sets the class, type, mesh, textures and effect components; Place
 * builds the world matrix and its inverse; UpdateObject derives the world sphere and visibility
 * from that matrix. Drawing relies on the last UpdateObject, while the hit tests need only a mesh
 * and a placement. The three hit tests share ModelHit and differ in the collision effect they use
 * and in their reach.
 */
#include "world/static_object.h"

#include "app/debug_log.h"
#include "app/globals.h"
#include "formats/static_object_file.h"
#include "math/intersect.h"
#include "math/matrix.h"
#include "platform/collide/collision_model.h"
#include "render/camera.h"
#include "render/d3d_render.h"
#include "render/effect_component.h"
#include "render/mesh_container.h"
#include "resources/pack_line_reader.h"
#include "resources/pack_manager.h"
#include "world/teleport_table.h"
#include "world/world_hero.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr const char* kRestorerSound = "Data/Audio/Hro/Tlprt_On.wav";
// The hint of the hero's phrase 6 (3 visible lines) says what the restorer did.
constexpr int32_t kHintKind = 3;
constexpr int32_t kRestorerHintPhrase = 6;
constexpr int32_t kRestorerHintLines = 3;
// A texture asks for at most a full mip chain; larger counts from a damaged file mean the same.
constexpr int32_t kMaxMipLevels = 16;
constexpr float kNoLimit = std::numeric_limits<float>::max();

} // namespace

CStaticObject::CStaticObject() {
    objectClass = GCLASS_STATIC;
}

CStaticObject::~CStaticObject() {
    Release();
}

// For stones the serial number must be set before this call, since it picks the texture. If the
// file cannot be opened, only the source path has changed.
void CStaticObject::Load(const char* path) {
    SetSourcePath(path);
    const int32_t file = g_PackManager.OpenFile(sourcePath, PACK_OBJECTS);
    if (file == kNoFile) {
        ShowMessage("Create static object error!", "CStaticObject error!", MB_OK | MB_ICONERROR);
        return;
    }
    CPackLineReader lines(g_PackManager, file);
    const StaticObjectDescription description = ReadStaticObjectDescription(lines, ParseEffectKind);
    g_PackManager.Close(file);

    objectClass = ParseObjectClass(description.className);
    objectType = ParseObjectType(description.typeName);
    LoadMesh(description.mesh.c_str(), MESH_KIND_NORMAL_TEXTURED, kMeshManaged);
    if (objectType == GTYPE_STONE) {
        // Stones share twelve textures, picked by the serial number the land part gave them.
        char name[64];
        // Serial 11 gives Stone12 and serial 12 starts again at Stone01. The unsigned cast keeps a
        // negative serial from producing a negative remainder.
        std::snprintf(name, sizeof name, "Data/Static/Stones/Stone%02u.bmp",
                      static_cast<uint32_t>(serialNumber) % kStoneTextures + 1);
        LoadTexture(0, name, 0);
    } else if (!description.texture.empty()) {
        LoadTexture(0, description.texture.c_str(), std::clamp(description.mipLevels, 0, kMaxMipLevels));
        if (description.texture.find(".dds") != std::string::npos) alphaTexture = 1;
    }

    for (const EffectBlock& block : description.effects) {
        std::unique_ptr<CEffectComponent> component = CreateEffectComponent(block.kind, this);
        if (!component) continue;
        // A non-zero result means the block could not be used; the new component is dropped and an
        // effect already held for that kind stays.
        if (component->Read(block) != 0) {
            component->Release();
            continue;
        }
        // A second block of one kind replaces the first, which is released rather than lost.
        if (CEffectComponent* previous = Effect(block.kind)) {
            previous->Release();
            delete previous;
        }
        // Ownership passes from the unique_ptr to the object here, which is why the previous
        // component had to be deleted first.
        SetEffect(block.kind, component.release());
    }
    material = {};
    material.diffuse = {1, 1, 1, 1};
    material.ambient = {1, 1, 1, 1};
}

// Also run by the destructor, so it may follow an explicit call. The effects go first, while the
// mesh and textures of their owner still exist.
void CStaticObject::Release() {
    ReleaseEffectComponents(*this);
    ReleaseMesh();
    ReleaseTextures();
    alphaTexture = 0;
    visible = 0;
}

// Turns the object's z axis toward the target and writes the axes as matrix rows. A target
// straight above or below, or a direction that is not finite, would leave no usable side axis, so
// z falls back to (0, 0, 1), which gives x (1, 0, 0) and y (0, 1, 0). Scale is not part of this
// matrix.
void CStaticObject::Place(const Vector3& position, const Vector3& target) {
    Vector3 z = target - position;
    if (!std::isfinite(z.x) || !std::isfinite(z.y) || !std::isfinite(z.z) || Length(Vector3{z.x, 0, z.z}) < 1e-6f)
        z = {0, 0, 1};
    z = Normalise(z);
    const Vector3 x = Normalise(Cross({0, 1, 0}, z));
    const Vector3 y = Normalise(Cross(z, x));
    worldMatrix = MatrixIdentity();
    worldMatrix.m[0][0] = x.x, worldMatrix.m[0][1] = x.y, worldMatrix.m[0][2] = x.z;
    worldMatrix.m[1][0] = y.x, worldMatrix.m[1][1] = y.y, worldMatrix.m[1][2] = y.z;
    worldMatrix.m[2][0] = z.x, worldMatrix.m[2][1] = z.y, worldMatrix.m[2][2] = z.z;
    worldMatrix.m[3][0] = position.x, worldMatrix.m[3][1] = position.y, worldMatrix.m[3][2] = position.z;
    // The inverse is kept so that ModelHit need not compute it for each line; if there is none,
    // every hit test misses.
    placedInvertibly_ = MatrixInverse(worldMatrix, objectFromWorld_);
}

void CStaticObject::UpdateObject(const StaticObjectFrame& frame) {
    if (mesh == nullptr || frame.camera == nullptr) {
        visible = 0;
        return;
    }
    centre = TransformCoord(sphereCentre, worldMatrix);
    // Distances run to the surface of the sphere: a centre 50 away with radius 8 gives 42, and a
    // camera inside the sphere gives a negative value. The centre must be refreshed first.
    cameraDistance = Distance(centre, frame.camera->Eye()) - radius;
    secondDistance = Distance(centre, frame.shadowFocus) - radius;
    visible = cameraDistance <= frame.viewDistance && frame.camera->SphereVisible(centre, radius) != 0 ? 1 : 0;
    if (teleport != 0 && frame.teleports != nullptr) {
        // The flame of a teleport follows whether its place has been discovered. The cast gives
        // null when the object has no such effect.
        auto* flame = dynamic_cast<CFlameComponent*>(Effect(GEFFECT_SIMPLE_FLAME));
        if (flame != nullptr) flame->SetLit(frame.teleports->DiscoveredAt(PlacementPosition()));
    }
    // Effects are updated even when the object is out of view.
    for (CEffectComponent* component : effects)
        if (component != nullptr) component->Update();
    if (objectType == GTYPE_RESTORER) UpdateRestorer(frame);
}

// Once the wait is over the flame is lit each frame, as the sign that the restorer is ready. It
// stays so until a living, player-controlled hero is within reach; only then is the use time set
// and the flame put out.
void CStaticObject::UpdateRestorer(const StaticObjectFrame& frame) {
    // The wait counts from 0 for a new object, and the clock starts at 10 s: a restorer first works
    // 110 s into a game, and again 120 s after each use. Reloading its part makes it new.
    if (frame.gameClock - lastUseTime <= kRestorerWaitMs) return;
    auto* flame = dynamic_cast<CFlameComponent*>(Effect(GEFFECT_SIMPLE_FLAME));
    if (flame != nullptr) flame->SetLit(true);
    IWorldHero* hero = frame.hero;
    if (hero == nullptr || hero->IsDead() || !hero->IsPlayerControlled() ||
        Distance(hero->Position(), PlacementPosition()) > kRestorerReach)
        return;
    lastUseTime = frame.gameClock;
    hero->RefillHealthAndVigour();
    hero->PlayHeroSound(kRestorerSound);
    hero->ShowHint(kHintKind, kRestorerHintPhrase, kRestorerHintLines);
    if (flame != nullptr) flame->SetLit(false);
}

// The main view uses the visibility found by UpdateObject. A shadow view tests its own volume
// instead, because an object off the screen can still cast a shadow into it.
bool CStaticObject::DrawnIn(const CCamera* shadowView) const {
    if (mesh == nullptr) return false;
    if (shadowView == nullptr) return visible != 0;
    return CastsShadow() && shadowView->SphereVisible(centre, radius) != 0;
}

void CStaticObject::AddShadowBounds(const Matrix& viewProjection, ClipBounds& bounds) const {
    AddDrawnBounds(viewProjection, bounds);
}

void CStaticObject::DrawObject(const CCamera* shadowView) {
    if (!DrawnIn(shadowView)) return;
    // Shadow views draw the mesh without binding the object's texture.
    if (shadowView == nullptr) g_Render.SetTextureById(textureIds[0], alphaTexture);
    DrawFixed();
}

void CStaticObject::DrawObjectEffects() {
    // The light-map and self-illumination overlays are drawn by their effects; objects without them
    // have nothing to add here.
}

// Cheap refusals come first: no mesh, no direction, no inverse, a missed box. Only then is the
// collision model asked. An object without the requested collision effect is never hit, and the
// point is written only on a hit.
bool CStaticObject::ModelHit(int32_t effectKind, const Vector3& origin, const Vector3& end, float maxDistance,
                             bool closest, Vector3& point) {
    if (mesh == nullptr) return false;
    const Vector3 line = end - origin;
    // Negated so that a NaN length is refused along with a zero one.
    if (!(Length(line) > 0.0f)) return false;
    const Vector3 direction = Normalise(line);
    // The mesh's box, probed in object space, rejects most rays before the triangles are tried. The
    // object's scale is undone after the kept inverse of its matrix.
    if (!placedInvertibly_ || scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) return false;
    // The box is in mesh units: with a scale of 2, an object-space x of 6 becomes 3. The zero test
    // above keeps these divisions defined.
    const auto unscale = [this](const Vector3& v) { return Vector3{v.x / scale.x, v.y / scale.y, v.z / scale.z}; };
    if (!BoxBoundProbe(mesh->boxMin, mesh->boxMax, unscale(TransformCoord(origin, objectFromWorld_)),
                       unscale(TransformNormal(direction, objectFromWorld_))))
        return false;
    auto* component = dynamic_cast<CCollisionComponent*>(Effect(effectKind));
    CollisionModel3D* model = component != nullptr ? component->PlacedModel() : nullptr;
    // The collision model takes the line in world space, unlike the box probe. The direction has
    // unit length, so the limit is a world distance.
    if (model == nullptr || !model->rayCollision(origin, direction, closest, 0.0f, maxDistance)) return false;
    model->getCollisionPoint(point);
    return true;
}

// The end sets only the direction; the reach is unlimited, so an object beyond the end can be hit
// too.
bool CStaticObject::RayHit(const Vector3& origin, const Vector3& end, Vector3& point, bool closest) {
    return ModelHit(GEFFECT_COLLISION_MODEL, origin, end, kNoLimit, closest, point);
}

// Works as RayHit does, but against the object's second collision model.
bool CStaticObject::RayHitPicking(const Vector3& origin, const Vector3& end, Vector3& point, bool closest) {
    return ModelHit(GEFFECT_COLLISION_MODEL_2, origin, end, kNoLimit, closest, point);
}

bool CStaticObject::SegmentHit(const Vector3& origin, const Vector3& end, float maxDistance, Vector3& point) {
    // Skips objects whose sphere is out of reach: with radius 3 and a limit of 10, a sphere centre
    // 13 or more away is refused. The centre is worked out from the matrix here, so the test does
    // not depend on UpdateObject having run.
    if (mesh == nullptr || Distance(origin, TransformCoord(sphereCentre, worldMatrix)) >= radius + maxDistance)
        return false;
    return ModelHit(GEFFECT_COLLISION_MODEL, origin, end, maxDistance, true, point);
}
