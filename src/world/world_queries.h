// What the world collision and picking queries of CLandscape (landscape_queries.cpp) ask of the
// rest of the world, and what they leave behind.
// - ICreatureQuerySource: the creature manager's list as the segment query sees it (slot 0 is the
//   hero, tested last). A creature is hit when the line meets the sphere of 0.7 x its radius around
//   its world centre, and the hit point is that centre.
// - IStaticQuerySource and IQueryShape: the trees and static objects of the inner land parts, in
//   part order, each testing its own collision model.
// - QueryFilters: five process-wide switches, all on by default; a caller that turns one off turns it
//   back on before any other query runs.
// - LastHit: the object, class and type of the latest successful object test; a terrain hit sets
//   only the class to GCLASS_LANDSCAPE and leaves the object as it was.
// The landscape holds the sources by pointer; whoever registers one keeps it alive while it is
// registered and unregisters it (null) before it goes away.
#pragma once

#include "math/vector.h"

#include <cstdint>

class CGameObject;

class ICreatureQuerySource {
public:
    virtual ~ICreatureQuerySource() = default;
    // Slots 0 .. count - 1; slot 0 is the hero.
    virtual int QueryCreatureCount() const = 0;
    // The creature in `slot` when it is there and alive (not in its dead action), else null. Its
    // `centre` and `radius` are the sphere the queries test.
    virtual CGameObject* LivingCreature(int slot) const = 0;
};

// One tree or static object.
class IQueryShape {
public:
    virtual ~IQueryShape() = default;
    virtual CGameObject& QueryObject() = 0;
    // The line from `origin` towards `end` against the collision model; `closest` asks for the
    // nearest hit. True on a hit, with its world point in `point`.
    virtual bool RayHit(const Vector3& origin, const Vector3& end, Vector3& point, bool closest) = 0;
    // The nearest hit within `maxDistance` of `origin` along the line towards `end`.
    virtual bool SegmentHit(const Vector3& origin, const Vector3& end, float maxDistance, Vector3& point) = 0;
};

class IStaticQuerySource {
public:
    virtual ~IStaticQuerySource() = default;
    // The inner land parts in list order.
    virtual int QueryPartCount() const = 0;
    virtual int QueryTreeCount(int part) const = 0;
    virtual IQueryShape* QueryTree(int part, int index) = 0;
    // The static objects of a part, in its list order.
    virtual int QueryObjectCount(int part) const = 0;
    virtual IQueryShape* QueryObject(int part, int index) = 0;
};

struct QueryFilters {
    bool terrain = true;   // off: the terrain tests report no hit
    bool stones = true;    // off: GTYPE_STONE objects are skipped
    bool trees = true;     // off: trees are skipped
    bool buildings = true; // off: GTYPE_BUILDING and GTYPE_BRIDGE objects are skipped
    bool creatures = true; // off: the segment query skips creatures
};

struct LastHit {
    CGameObject* object = nullptr;
    int32_t objectClass = 0;
    int32_t objectType = 0;
};

// Creatures are hit within 0.7 of their radius.
constexpr float kCreatureHitShare = 0.7f;
// The ray from `origin` towards `end` against a creature's sphere (0.7 x `radius` around `centre`);
// the hit point is the centre itself.
bool CreatureRayHit(const Vector3& centre, float radius, const Vector3& origin, const Vector3& end, Vector3& point);
