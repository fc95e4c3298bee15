#include "platform/collide/collision_model.h"

#include "platform/collide/triangle_tests.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// About four triangles per leaf keeps the tree shallow and the leaf tests cheap.
constexpr uint32_t kLeafTriangles = 4;

float Axis(const Vector3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

Vector3 Min3(const Vector3& a, const Vector3& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vector3 Max3(const Vector3& a, const Vector3& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

// Slab test of origin + t * direction against the box for t in [tMin, tMax]; returns the entry t.
bool RayBox(const Vector3& origin, const Vector3& direction, const Vector3& lo, const Vector3& hi, float tMin,
            float tMax, float& entry) {
    for (int axis = 0; axis < 3; ++axis) {
        const float o = Axis(origin, axis), d = Axis(direction, axis);
        const float l = Axis(lo, axis), h = Axis(hi, axis);
        if (d == 0.0f) {
            if (o < l || o > h) return false;
            continue;
        }
        float t0 = (l - o) / d, t1 = (h - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        tMin = std::max(tMin, t0);
        tMax = std::min(tMax, t1);
        if (tMin > tMax) return false;
    }
    entry = tMin;
    return true;
}

bool BoxesOverlap(const Vector3& alo, const Vector3& ahi, const Vector3& blo, const Vector3& bhi) {
    return alo.x <= bhi.x && blo.x <= ahi.x && alo.y <= bhi.y && blo.y <= ahi.y && alo.z <= bhi.z && blo.z <= ahi.z;
}

} // namespace

void CollisionModel3D::setTriangleNumber(int count) {
    if (count > 0) triangles_.reserve(static_cast<size_t>(count));
}

void CollisionModel3D::addTriangle(const Vector3& v1, const Vector3& v2, const Vector3& v3) {
    triangles_.push_back({v1, v2, v3});
    finalized_ = false;
}

void CollisionModel3D::finalize() {
    nodes_.clear();
    order_.resize(triangles_.size());
    for (uint32_t i = 0; i < order_.size(); ++i)
        order_[i] = i;
    if (!triangles_.empty()) {
        nodes_.reserve(2 * triangles_.size() / kLeafTriangles + 1);
        Build(0, static_cast<uint32_t>(triangles_.size()));
    }
    finalized_ = true;
}

uint32_t CollisionModel3D::Build(uint32_t begin, uint32_t end) {
    const uint32_t index = static_cast<uint32_t>(nodes_.size());
    nodes_.emplace_back();
    Vector3 lo = triangles_[order_[begin]].a, hi = lo;
    Vector3 centreLo = lo, centreHi = lo;
    for (uint32_t i = begin; i < end; ++i) {
        const Triangle& t = triangles_[order_[i]];
        lo = Min3(lo, Min3(t.a, Min3(t.b, t.c)));
        hi = Max3(hi, Max3(t.a, Max3(t.b, t.c)));
        const Vector3 centre = (t.a + t.b + t.c) / 3.0f;
        centreLo = i == begin ? centre : Min3(centreLo, centre);
        centreHi = i == begin ? centre : Max3(centreHi, centre);
    }
    nodes_[index].box = {lo, hi};
    if (end - begin <= kLeafTriangles) {
        nodes_[index].first = begin;
        nodes_[index].count = end - begin;
        return index;
    }
    // Median split of the triangle centres along the box's longest axis.
    const Vector3 extent = centreHi - centreLo;
    const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : extent.y >= extent.z ? 1 : 2;
    const uint32_t middle = begin + (end - begin) / 2;
    // A corner that is not a finite number sorts as 0, so the ordering stays strict and weak.
    auto key = [&](uint32_t index) {
        const Triangle& t = triangles_[index];
        const float sum = Axis(t.a, axis) + Axis(t.b, axis) + Axis(t.c, axis);
        return std::isfinite(sum) ? sum : 0.0f;
    };
    std::nth_element(order_.begin() + begin, order_.begin() + middle, order_.begin() + end,
                     [&](uint32_t l, uint32_t r) { return key(l) < key(r); });
    const uint32_t left = Build(begin, middle);
    const uint32_t right = Build(middle, end);
    nodes_[index].left = left;
    nodes_[index].right = right;
    return index;
}

CollisionTransform::CollisionTransform(const Matrix& placed) : world(placed) {
    if (!MatrixInverse(placed, inverse)) inverse = MatrixIdentity();
}

bool CollisionModel3D::rayCollision(const Vector3& origin, const Vector3& direction, bool closest, float segmin,
                                    float segmax) {
    if (!finalized_ || nodes_.empty()) return false;
    // The model-space direction keeps the world length, so t stays a world distance.
    const Vector3 localOrigin = TransformCoord(origin, placement_.inverse);
    const Vector3 localDirection = TransformNormal(direction, placement_.inverse);
    float best = segmax;
    int bestTriangle = -1;
    if (!RayNode(localOrigin, localDirection, closest, segmin, best, bestTriangle)) return false;
    hitTriangle_ = bestTriangle;
    otherTriangle_ = -1;
    hitModel_ = localOrigin + localDirection * best;
    hitWorld_ = origin + direction * best;
    return true;
}

bool CollisionModel3D::RayNode(const Vector3& origin, const Vector3& direction, bool closest, float segmin, float& best,
                               int& bestTriangle) const {
    // Nodes waiting with the distance at which the ray enters their box; the tree is balanced, so
    // its depth stays far below the stack's size.
    struct Pending {
        uint32_t node;
        float entry;
    };
    Pending stack[64];
    int depth = 0;
    float rootEntry = 0.0f;
    if (!RayBox(origin, direction, nodes_[0].box.lo, nodes_[0].box.hi, segmin, best, rootEntry)) return false;
    stack[depth++] = {0, rootEntry};
    bool found = false;
    while (depth > 0) {
        const Pending pending = stack[--depth];
        if (pending.entry > best) continue; // a nearer hit was found meanwhile
        const Node& node = nodes_[pending.node];
        if (node.count == 0) {
            // Push the farther child first, so that the nearer one is searched first.
            float leftEntry = 0.0f, rightEntry = 0.0f;
            const bool left =
                RayBox(origin, direction, nodes_[node.left].box.lo, nodes_[node.left].box.hi, segmin, best, leftEntry);
            const bool right = RayBox(origin, direction, nodes_[node.right].box.lo, nodes_[node.right].box.hi, segmin,
                                      best, rightEntry);
            if (left && right) {
                const bool leftFirst = leftEntry <= rightEntry;
                stack[depth++] = leftFirst ? Pending{node.right, rightEntry} : Pending{node.left, leftEntry};
                stack[depth++] = leftFirst ? Pending{node.left, leftEntry} : Pending{node.right, rightEntry};
            } else if (left) {
                stack[depth++] = {node.left, leftEntry};
            } else if (right) {
                stack[depth++] = {node.right, rightEntry};
            }
            continue;
        }
        for (uint32_t i = node.first; i < node.first + node.count; ++i) {
            const uint32_t index = order_[i];
            const Triangle& t = triangles_[index];
            float hit = 0.0f;
            if (!RayTriangle(origin, direction, t.a, t.b, t.c, segmin, best, hit)) continue;
            // Equal distances go to the lower triangle index, so the answer never depends on the tree.
            if (found && hit == best && static_cast<int>(index) > bestTriangle) continue;
            best = hit;
            bestTriangle = static_cast<int>(index);
            found = true;
            if (!closest) return true;
        }
    }
    return found;
}

bool CollisionModel3D::collision(CollisionModel3D* other, int accuracy, int maxTime, const Matrix* otherTransform) {
    (void)accuracy;
    (void)maxTime;
    if (other == nullptr || !finalized_ || !other->finalized_ || nodes_.empty() || other->nodes_.empty()) return false;
    const Matrix& otherWorld = otherTransform != nullptr ? *otherTransform : other->placement_.world;
    const Matrix toThis = otherWorld * placement_.inverse;
    return CollideNodes(*other, toThis, 0, 0);
}

bool CollisionModel3D::CollideNodes(const CollisionModel3D& other, const Matrix& toThis, uint32_t nodeA,
                                    uint32_t nodeB) {
    const Node& a = nodes_[nodeA];
    const Node& b = other.nodes_[nodeB];
    // The other box, carried into this model's space, bounded again by its eight corners.
    Vector3 lo, hi;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 c = {corner & 1 ? b.box.hi.x : b.box.lo.x, corner & 2 ? b.box.hi.y : b.box.lo.y,
                           corner & 4 ? b.box.hi.z : b.box.lo.z};
        const Vector3 p = TransformCoord(c, toThis);
        lo = corner == 0 ? p : Min3(lo, p);
        hi = corner == 0 ? p : Max3(hi, p);
    }
    if (!BoxesOverlap(a.box.lo, a.box.hi, lo, hi)) return false;
    if (a.count == 0 || b.count == 0) {
        // Split the inner node with the larger box (or the only inner one).
        const Vector3 ea = a.box.hi - a.box.lo, eb = hi - lo;
        const bool splitA = b.count != 0 || (a.count == 0 && Dot(ea, ea) >= Dot(eb, eb));
        if (splitA) return CollideNodes(other, toThis, a.left, nodeB) || CollideNodes(other, toThis, a.right, nodeB);
        return CollideNodes(other, toThis, nodeA, b.left) || CollideNodes(other, toThis, nodeA, b.right);
    }
    for (uint32_t i = a.first; i < a.first + a.count; ++i) {
        const Triangle& ta = triangles_[order_[i]];
        for (uint32_t j = b.first; j < b.first + b.count; ++j) {
            const Triangle& tb = other.triangles_[other.order_[j]];
            Vector3 point;
            if (TrianglesIntersect(ta.a, ta.b, ta.c, TransformCoord(tb.a, toThis), TransformCoord(tb.b, toThis),
                                   TransformCoord(tb.c, toThis), point)) {
                hitTriangle_ = static_cast<int>(order_[i]);
                otherTriangle_ = static_cast<int>(other.order_[j]);
                hitModel_ = point;
                hitWorld_ = TransformCoord(point, placement_.world);
                return true;
            }
        }
    }
    return false;
}

void CollisionModel3D::getCollidingTriangles(int& t1, int& t2) const {
    t1 = hitTriangle_;
    t2 = otherTriangle_;
}

void CollisionModel3D::getCollisionPoint(Vector3& point, bool modelSpace) const {
    point = modelSpace ? hitModel_ : hitWorld_;
}

std::unique_ptr<CollisionModel3D> newCollisionModel3D(bool isStatic) {
    (void)isStatic;
    return std::make_unique<CollisionModel3D>();
}

bool SphereRayCollision(const Vector3& centre, float radius, const Vector3& origin, const Vector3& direction,
                        Vector3& point) {
    const Vector3 toOrigin = origin - centre;
    const float c = Dot(toOrigin, toOrigin) - radius * radius;
    if (c <= 0.0f) {
        point = origin;
        return true;
    }
    const float b = Dot(toOrigin, direction);
    if (b > 0.0f) return false; // outside and moving away
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) return false;
    point = origin + direction * (-b - std::sqrt(discriminant));
    return true;
}
