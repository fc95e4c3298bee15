// CStaticObject: everything that stands on the landscape and does not move (stones, buildings,
// bridges, fences, decorations, restorers, teleports; trees are CTreeObject). Its land part creates
// it from the part's object list, Loads it from its description file and places it, updates it
// every frame while the part is visible, draws it in the two static-object passes and releases it
// when the part streams out. An object whose description file is missing stays in the list without
// a mesh: it is never drawn and never hit.
// Restorers (GTYPE_RESTORER) heal a hero who steps on them and then wait 120 s of game time; a
// reload of their part makes them ready again.
// The ray tests (RayHit, RayHitPicking, SegmentHit) are what the world's collision and picking
// queries ask of each object; they test the object's collision models and never record anything.
#pragma once

#include "creatures/game_object.h"
#include "math/matrix.h"
#include "math/vector.h"
#include "world/world_queries.h"

#include <cstdint>

class CCamera;
class IWorldHero;

// What an object's per-frame update reads.
class CTeleportTable;

struct StaticObjectFrame {
    const CCamera* camera = nullptr; // the current camera: eye and view test
    Vector3 shadowFocus;
    float viewDistance = 200.0f;               // objects farther than this are not drawn
    uint32_t gameClock = 0;                    // milliseconds
    IWorldHero* hero = nullptr;                // null: no hero
    const CTeleportTable* teleports = nullptr; // null: no teleport lights up
};

class CStaticObject : public CGameObject, public IQueryShape {
public:
    static constexpr uint32_t kRestorerWaitMs = 120000;
    static constexpr float kRestorerReach = 1.0f;
    static constexpr float kShadowReach = 20.0f; // metres from the shadow focus that still cast shadows
    static constexpr int kStoneTextures = 12;

    CStaticObject();
    virtual ~CStaticObject();
    CStaticObject(const CStaticObject&) = delete;
    CStaticObject& operator=(const CStaticObject&) = delete;

    // Reads the description file at `path` (see NormaliseObjectPath). A missing file shows "Create
    // static object error!" / "CStaticObject error!" and leaves the object without a mesh.
    virtual void Load(const char* path);
    // Effects, mesh and textures; the object may be loaded again afterwards.
    virtual void Release();
    // The world matrix of an object standing at `position` and facing `target` (its z axis points
    // there, up is +y); a target straight above or at the position keeps the z axis north. It is
    // the only setter of a static object's matrix: it also keeps the matrix's inverse for the ray tests.
    void Place(const Vector3& position, const Vector3& target);

    void UpdateObject(const StaticObjectFrame& frame);
    // First pass: the object's mesh. `shadowView` is the light camera in the shadow pass (null in
    // the main pass): there objects near the shadow focus are drawn even when out of view, and
    // objects the light camera cannot see, which would leave no mark, are skipped.
    void DrawObject(const CCamera* shadowView);
    // Second pass: the light-map and self-illumination overlays (none are drawn yet).
    void DrawObjectEffects();
    // Whether the first pass draws the object this frame.
    bool DrawnIn(const CCamera* shadowView) const;
    // Whether the shadow pass draws the object, whatever the light camera sees: in the main view,
    // or near the shadow focus.
    bool CastsShadow() const { return mesh != nullptr && (visible != 0 || secondDistance <= kShadowReach); }
    // Whether CastsShadow differs from what the shadow layers took in at the last MarkShadowCast:
    // layers moved with the light camera keep the shadows the object cast then.
    bool ShadowCastChanged() const { return CastsShadow() != castInLayers_; }
    void MarkShadowCast() { castInLayers_ = CastsShadow(); }
    // What the object draws in the shadow pass, seen through `viewProjection`.
    virtual void AddShadowBounds(const Matrix& viewProjection, ClipBounds& bounds) const;

    // The ray from `origin` towards `end` against the collision model (1060), after a test of the
    // mesh's box; `closest` asks for the nearest triangle. True on a hit, with its world point.
    bool RayHit(const Vector3& origin, const Vector3& end, Vector3& point, bool closest) override;
    // The same against the picking model (1061), for the cursor.
    bool RayHitPicking(const Vector3& origin, const Vector3& end, Vector3& point, bool closest);
    // The nearest hit within `maxDistance` of `origin` along the line towards `end`.
    bool SegmentHit(const Vector3& origin, const Vector3& end, float maxDistance, Vector3& point) override;
    CGameObject& QueryObject() override { return *this; }

    Vector3 PlacementPosition() const { return {worldMatrix.m[3][0], worldMatrix.m[3][1], worldMatrix.m[3][2]}; }
    bool HasMesh() const { return mesh != nullptr; }

    int32_t alphaTexture = 0; // 1 when the texture is a ".dds": bound with alpha
    int32_t teleport = 0;     // 1 for a teleport circle: its flame burns once the teleport is discovered
    uint32_t lastUseTime = 0; // game milliseconds of a restorer's last use

protected:
    void UpdateRestorer(const StaticObjectFrame& frame);

private:
    // Rays are turned into object space for every query (creatures test the ground under them every
    // frame), so the inverse is kept with the matrix; false when the matrix has none.
    Matrix objectFromWorld_ = MatrixIdentity();
    bool placedInvertibly_ = true;
    bool castInLayers_ = false;

    bool ModelHit(int32_t effectKind, const Vector3& origin, const Vector3& end, float maxDistance, bool closest,
                  Vector3& point);
};
