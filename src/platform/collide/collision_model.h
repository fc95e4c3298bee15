// The collision kit: a triangle model (one per key frame of a mesh) with a bounding-volume tree,
// placed in the world by a transform, answering ray and segment tests, model-model tests and,
// as a free function, the sphere-ray test. The mesh record that builds a model owns it.
//
// Callers may rely on:
// - triangle i of the model is the i-th triangle added, so a reported index looks up the mesh's
//   own per-triangle data (face normals);
// - queries are in world space: the ray direction is a unit world vector and segment limits are
//   world distances along it; the transform may be any invertible affine matrix (row vectors,
//   translation in the last row);
// - triangles are two-sided;
// - after a successful query getCollisionPoint gives its point (world space, or model space on
//   request) and getCollidingTriangles its triangle(s); a failed query leaves both unchanged.
#pragma once

#include "math/matrix.h"
#include "math/vector.h"

#include <cstdint>
#include <memory>
#include <vector>

// A model's transform with its inverse, inverted once when made (identity for a singular one): a
// model shared by several objects is placed again for each of their queries.
struct CollisionTransform {
    CollisionTransform() = default;
    explicit CollisionTransform(const Matrix& world);
    Matrix world = MatrixIdentity();
    Matrix inverse = MatrixIdentity();
};

class CollisionModel3D {
public:
    // Capacity hint before adding triangles.
    void setTriangleNumber(int count);
    void addTriangle(const Vector3& v1, const Vector3& v2, const Vector3& v3);
    // Builds the tree; queries before it (or after a later addTriangle) find nothing.
    void finalize();

    void setTransform(const Matrix& world) { placement_ = CollisionTransform(world); }
    void setTransform(const CollisionTransform& placement) { placement_ = placement; }
    const Matrix& transform() const { return placement_.world; }

    // A hit of the ray origin + t * direction with segmin <= t <= segmax. closest = true finds
    // the nearest such hit; false stops at the first one found (any hit).
    bool rayCollision(const Vector3& origin, const Vector3& direction, bool closest = false, float segmin = 0.0f,
                      float segmax = 3.4e38f);

    // True when any triangle of this model intersects one of `other`. `otherTransform` places the
    // other model instead of its own transform (two instances sharing one model); accuracy and
    // maxTime are accepted for the callers' sake: every test is exact and runs to its end.
    bool collision(CollisionModel3D* other, int accuracy = -1, int maxTime = 0, const Matrix* otherTransform = nullptr);

    // t1: this model's triangle of the last hit; t2: the other model's (model-model tests), else -1.
    void getCollidingTriangles(int& t1, int& t2) const;
    void getCollisionPoint(Vector3& point, bool modelSpace = false) const;

    int triangleCount() const { return static_cast<int>(triangles_.size()); }

private:
    struct Triangle {
        Vector3 a, b, c;
    };
    struct Box {
        Vector3 lo, hi;
    };
    // Leaf: triangles order_[first .. first + count); inner node (count 0): children left, right.
    struct Node {
        Box box;
        uint32_t left = 0, right = 0;
        uint32_t first = 0, count = 0;
    };

    uint32_t Build(uint32_t begin, uint32_t end);
    bool RayNode(const Vector3& origin, const Vector3& direction, bool closest, float segmin, float& best,
                 int& bestTriangle) const;
    // Walks both trees; `toThis` carries other's model space into this model's.
    bool CollideNodes(const CollisionModel3D& other, const Matrix& toThis, uint32_t nodeA, uint32_t nodeB);

    std::vector<Triangle> triangles_;
    std::vector<uint32_t> order_;
    std::vector<Node> nodes_;
    bool finalized_ = false;
    CollisionTransform placement_;
    int hitTriangle_ = -1;
    int otherTriangle_ = -1;
    Vector3 hitModel_;
    Vector3 hitWorld_;
};

// A new empty model. The static flag is accepted for the callers' sake: every model may move.
std::unique_ptr<CollisionModel3D> newCollisionModel3D(bool isStatic = false);

// True when the ray from `origin` along unit `direction` meets the sphere; `point` is the entry
// point. An origin inside (or on) the sphere is a hit at the origin itself.
bool SphereRayCollision(const Vector3& centre, float radius, const Vector3& origin, const Vector3& direction,
                        Vector3& point);
