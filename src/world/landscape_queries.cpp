// The world collision and picking queries of CLandscape: what a line through the world meets first.
#include "app/input_state.h"
#include "creatures/enumerations.h"
#include "creatures/game_object.h"
#include "math/intersect.h"
#include "platform/collide/collision_model.h"
#include "render/camera.h"
#include "world/landscape.h"

#include <algorithm>
#include <cmath>

namespace {

// The terrain is marched over at most this much of any line.
constexpr float kLongestTerrainMarch = 2000.0f;
// Extra reach past the ground plane point, so terrain a little lower along the view line is still
// met.
constexpr float kPickBeyondGround = 10.0f;

float SquaredDistance(const Vector3& a, const Vector3& b) {
    const Vector3 d = a - b;
    return Dot(d, d);
}

// The hit kept by a query that wants the nearest one.
struct KeptHit {
    // Null means that no hit is kept yet; the point and the distance mean something only once it
    // is set.
    CGameObject* object = nullptr;
    Vector3 point;
    float squaredDistance = 0.0f;

    // Keeps the first hit, and later ones only when strictly nearer.
    void Offer(CGameObject* candidate, const Vector3& at, const Vector3& origin) {
        const float d = SquaredDistance(at, origin);
        if (object && d >= squaredDistance) return;
        object = candidate;
        point = at;
        squaredDistance = d;
    }
};

} // namespace

// The point reported is the creature's centre, not where the line enters the sphere, so
// SegmentQuery ranks creatures by their centres. The end gives only a direction; the length of the
// line is not passed to the sphere test.
bool CreatureRayHit(const Vector3& centre, float radius, const Vector3& origin, const Vector3& end, Vector3& point) {
    Vector3 entry;
    if (!SphereRayCollision(centre, kCreatureHitShare * radius, origin, Normalise(end - origin), entry)) return false;
    point = centre;
    return true;
}

// The class and type are kept beside the pointer, so a caller can tell what was hit without
// reaching into the object.
void CLandscape::RecordLastHit(CGameObject& object) {
    lastHit_ = {&object, object.objectClass, object.objectType};
}

namespace {

// Trees have no case here because the queries check filters_.trees before they walk the tree
// lists. Types without a switch of their own pass.
bool PassesFilters(const QueryFilters& filters, const CGameObject& object) {
    if (object.objectType == GTYPE_STONE) return filters.stones;
    if (object.objectType == GTYPE_BUILDING || object.objectType == GTYPE_BRIDGE) return filters.buildings;
    return true;
}

} // namespace

// Creatures are tried first, then the static parts, and the terrain only when no object was hit,
// so an object wins even over nearer ground. With `nearest` 0 the first hit ends the query;
// otherwise hits compete in `kept`. On 0 neither the point nor the last hit has changed.
int CLandscape::SegmentQuery(const Vector3& origin, const Vector3& end, Vector3& point, int nearest) {
    KeptHit kept;
    if (filters_.creatures && creatureSource_) {
        // True when the creature in `slot` is hit and the query is over.
        auto testCreature = [&](int slot) {
            CGameObject* creature = creatureSource_->LivingCreature(slot);
            Vector3 at;
            if (!creature || !CreatureRayHit(creature->centre, creature->radius, origin, end, at)) return false;
            if (nearest) {
                kept.Offer(creature, at, origin);
                // The hit is already kept; answering false lets the loop go on to the remaining
                // slots.
                return false;
            }
            point = at;
            RecordLastHit(*creature);
            return true;
        };
        const int count = creatureSource_->QueryCreatureCount();
        for (int slot = 1; slot < count; ++slot)
            if (testCreature(slot)) return 1;
        // The hero is tested only when no other creature was hit.
        if (count > 0 && !kept.object && testCreature(0)) return 1;
    }
    if (staticSource_) {
        for (int part = 0; part < staticSource_->QueryPartCount(); ++part) {
            // The first object of the part that is hit stands for the part.
            CGameObject* partObject = nullptr;
            Vector3 at;
            if (filters_.trees)
                for (int i = 0; !partObject && i < staticSource_->QueryTreeCount(part); ++i) {
                    IQueryShape* tree = staticSource_->QueryTree(part, i);
                    if (tree && tree->RayHit(origin, end, at, nearest != 0)) partObject = &tree->QueryObject();
                }
            // A tree hit in this part keeps this loop from starting, so within a part a tree wins
            // over the other objects whatever their distance. The nearest hit is chosen between
            // parts, not inside one.
            for (int i = 0; !partObject && i < staticSource_->QueryObjectCount(part); ++i) {
                IQueryShape* shape = staticSource_->QueryObject(part, i);
                if (shape && PassesFilters(filters_, shape->QueryObject()) &&
                    shape->RayHit(origin, end, at, nearest != 0))
                    partObject = &shape->QueryObject();
            }
            if (!partObject) continue;
            if (!nearest) {
                point = at;
                RecordLastHit(*partObject);
                return 1;
            }
            kept.Offer(partObject, at, origin);
        }
    }
    if (!kept.object) return CoarseTerrainHit(origin, end, point);
    point = kept.point;
    RecordLastHit(*kept.object);
    return 1;
}

// Returns the first hit in part order, not the nearest, and does not test creatures. Within a part
// trees come before objects, and the terrain is marched only after every part has missed.
int CLandscape::RayQuery(const Vector3& origin, const Vector3& end, float maxDistance, Vector3& point) {
    if (staticSource_) {
        for (int part = 0; part < staticSource_->QueryPartCount(); ++part) {
            Vector3 at;
            auto test = [&](IQueryShape* shape) {
                if (!shape || !shape->SegmentHit(origin, end, maxDistance, at)) return false;
                // The caller's point is written only after a hit, so failed tests leave it as it
                // was.
                point = at;
                RecordLastHit(shape->QueryObject());
                return true;
            };
            if (filters_.trees)
                for (int i = 0; i < staticSource_->QueryTreeCount(part); ++i)
                    if (test(staticSource_->QueryTree(part, i))) return 1;
            for (int i = 0; i < staticSource_->QueryObjectCount(part); ++i) {
                IQueryShape* shape = staticSource_->QueryObject(part, i);
                if (shape && PassesFilters(filters_, shape->QueryObject()) && test(shape)) return 1;
            }
        }
    }
    return FineTerrainHit(origin, end, maxDistance, point);
}

// Both terrain marches start here. A NaN or infinite coordinate would spoil the direction and
// every sample derived from it, so such lines miss.
bool CLandscape::TerrainTestable(const Vector3& origin, const Vector3& end) const {
    return sizeMetres_ != 0.0f && filters_.terrain && std::isfinite(origin.x) && std::isfinite(origin.y) &&
           std::isfinite(origin.z) && std::isfinite(end.x) && std::isfinite(end.y) && std::isfinite(end.z);
}

// Steps half a pixel at a time until a sample lies on the other side of the ground than the
// origin, which also works for a line that starts below. The reported height is the ground at that
// sample, not the exact crossing. With a pixel size of 2 and a line of 10, samples lie at 1 to 9;
// the end itself is not sampled.
int CLandscape::CoarseTerrainHit(const Vector3& origin, const Vector3& end, Vector3& point) {
    if (!TerrainTestable(origin, end)) return 0;
    const float length = std::min(Distance(origin, end), kLongestTerrainMarch);
    const Vector3 direction = Normalise(end - origin);
    const bool startsBelow = GetHeight(origin) > origin.y;
    const float step = parameters_.pixelSize / 2.0f;
    // Written so that a NaN length marches nothing.
    for (int k = 1; static_cast<float>(k) * step < length; ++k) {
        const Vector3 p = origin + direction * (static_cast<float>(k) * step);
        const float ground = GetCellHeight(p);
        if ((ground > p.y) != startsBelow) {
            point = {p.x, ground, p.z};
            // Only the class is written for terrain; the object and type keep what an earlier hit
            // left there, so the class has to be read first.
            lastHit_.objectClass = GCLASS_LANDSCAPE;
            return 1;
        }
    }
    return 0;
}

// Marches in fifths of a pixel to find the crossed pixel, then cuts the line with that pixel's two
// triangles for the precise point. If both triangles are missed, the sampled point on the ground
// stands.
int CLandscape::FineTerrainHit(const Vector3& origin, const Vector3& end, float maxDistance, Vector3& point) {
    if (!TerrainTestable(origin, end)) return 0;
    const float pixel = parameters_.pixelSize;
    // At least one pixel is marched, even for a shorter reach; NaN marches one pixel too.
    const float reach = std::min(maxDistance > pixel ? maxDistance : pixel, kLongestTerrainMarch);
    const Vector3 direction = Normalise(end - origin);
    const bool startsBelow = GetHeight(origin) > origin.y;
    const float step = pixel / 5.0f;
    Vector3 p;
    bool crossed = false;
    for (int k = 1; !crossed && static_cast<float>(k) * step < reach; ++k) {
        p = origin + direction * (static_cast<float>(k) * step);
        crossed = (GetCellHeight(p) > p.y) != startsBelow;
    }
    if (!crossed) return 0;

    // Refine on the two triangles of the crossed pixel. Pixel edges are whole multiples of the pixel
    // size from the origin, which the validated landscapes (whole-metre pixels, centred) keep.
    p.y = GetCellHeight(p);
    // These are the corner heights for the triangles below: h0 at (x0, z0), h1 at (x0, z1), h2 at
    // (x1, z0) and h3 at (x1, z1).
    const float h0 = GetCellHeight({p.x, 0, p.z}), h1 = GetCellHeight({p.x, 0, p.z - pixel});
    const float h2 = GetCellHeight({p.x + pixel, 0, p.z}), h3 = GetCellHeight({p.x + pixel, 0, p.z - pixel});
    const int wholePixel = static_cast<int>(pixel);
    float x0 = static_cast<float>(static_cast<int>(p.x) / wholePixel * wholePixel);
    float z0 = static_cast<float>(static_cast<int>(p.z) / wholePixel * wholePixel);
    // Integer division rounds toward zero, so negative x and positive z end up one edge short.
    // With a pixel of 2, x = -3.5 gives -2 and is moved to -4, so x0 to x1 spans -4 to -2; z = 3.5
    // gives 2 and is moved to 4.
    if (p.x < 0.0f) x0 -= pixel;
    if (p.z > 0.0f) z0 += pixel;
    const float x1 = x0 + pixel, z1 = z0 - pixel;
    TriangleHit first, second;
    const bool hitFirst = IntersectTri({x0, h0, z0}, {x0, h1, z1}, {x1, h2, z0}, origin, direction, first);
    const bool hitSecond = IntersectTri({x1, h2, z0}, {x0, h1, z1}, {x1, h3, z1}, origin, direction, second);
    Vector3 hit = p;
    // When the line meets both triangles, the smaller distance is the point it reaches first.
    if (hitFirst && hitSecond)
        hit = origin + direction * std::min(first.distance, second.distance);
    else if (hitFirst)
        hit = origin + direction * first.distance;
    else if (hitSecond)
        hit = origin + direction * second.distance;
    // The march may run past a short limit, so the limit is applied to the refined hit. With a
    // pixel of 2 and a limit of 1, a hit at 1.6 is refused here. The negated test also refuses
    // NaN.
    if (!(Distance(hit, origin) <= maxDistance)) return 0;
    point = hit;
    lastHit_.objectClass = GCLASS_LANDSCAPE;
    return 1;
}

// A coordinate of -1 stands for the current mouse position, each axis on its own. If the view line
// misses the ground plane, no terrain is tried.
int CLandscape::PickTerrainUnderCursor(const CCamera& camera, Vector3& point, float x, float y) {
    if (x == -1.0f) x = static_cast<float>(g_Input.mouseX);
    if (y == -1.0f) y = static_cast<float>(g_Input.mouseY);
    Vector3 ground;
    if (!PickGroundPlane(camera, x, y, ground)) return 0;
    const Vector3 eye = camera.Eye();
    return FineTerrainHit(eye, ground, Distance(eye, ground) + kPickBeyondGround, point);
}

CGameObject* CLandscape::PickObjectUnderCursor(const CCamera& camera, Vector3& point) {
    Vector3 far;
    camera.ScreenToWorld(static_cast<float>(g_Input.mouseX), static_cast<float>(g_Input.mouseY), far);
    const bool terrain = filters_.terrain;
    // With terrain off, a hit can only come from an object, so lastHit_.object belongs to this
    // query. The caller's setting is put back right after; the other filters stay in force.
    filters_.terrain = false;
    const int hit = SegmentQuery(camera.Eye(), far, point, 1);
    filters_.terrain = terrain;
    return hit ? lastHit_.object : nullptr;
}
