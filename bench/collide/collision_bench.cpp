// The collision kit's tree against a brute-force pass over every triangle, on closed surfaces of
// the sizes the game's meshes have (low-poly collision meshes of a few hundred triangles up to
// large buildings), with the same rays and model pairs for both. Compare the pairs side by side.
#include "platform/collide/collision_model.h"
#include "platform/collide/triangle_tests.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

struct Surface {
    std::vector<Vector3> a, b, c;
    std::unique_ptr<CollisionModel3D> model;
};

// A bumpy sphere of about `triangles` triangles, radius about 5 m.
Surface MakeSurface(int triangles) {
    const int rings = std::max(4, static_cast<int>(std::sqrt(triangles / 4.0)));
    const int segments = std::max(3, triangles / (2 * rings));
    auto point = [&](int r, int s) {
        const float theta = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings);
        const float phi = 6.2831853f * static_cast<float>(s) / static_cast<float>(segments);
        const float radius = 5.0f + 0.3f * std::sin(5.0f * phi) * std::sin(3.0f * theta);
        return Vector3{radius * std::sin(theta) * std::cos(phi), radius * std::cos(theta),
                       radius * std::sin(theta) * std::sin(phi)};
    };
    Surface surface;
    surface.model = newCollisionModel3D(false);
    auto add = [&](const Vector3& p, const Vector3& q, const Vector3& r) {
        surface.a.push_back(p);
        surface.b.push_back(q);
        surface.c.push_back(r);
        surface.model->addTriangle(p, q, r);
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            add(point(r, s), point(r + 1, s), point(r, s + 1));
            add(point(r, s + 1), point(r + 1, s), point(r + 1, s + 1));
        }
    surface.model->finalize();
    return surface;
}

struct Ray {
    Vector3 origin, direction;
};

// Rays from a ring around the surface towards points near its centre: most hit, some miss.
std::vector<Ray> MakeRays() {
    std::vector<Ray> rays;
    for (int i = 0; i < 256; ++i) {
        const float angle = 0.0245f * static_cast<float>(i * 7);
        const Vector3 origin{20.0f * std::cos(angle), 3.0f * std::sin(0.3f * static_cast<float>(i)),
                             20.0f * std::sin(angle)};
        const Vector3 target{6.0f * std::sin(0.7f * static_cast<float>(i)),
                             4.0f * std::cos(1.3f * static_cast<float>(i)), 0};
        rays.push_back({origin, Normalise(target - origin)});
    }
    return rays;
}

void Tree(benchmark::State& state) {
    const Surface surface = MakeSurface(static_cast<int>(state.range(0)));
    const std::vector<Ray> rays = MakeRays();
    int hits = 0;
    for (auto _ : state)
        for (const Ray& ray : rays)
            hits += surface.model->rayCollision(ray.origin, ray.direction, true) ? 1 : 0;
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(rays.size()));
    state.counters["triangles"] = static_cast<double>(surface.a.size());
}

// Rays at a model placed again before each ray, as a model shared by several objects is before each
// object's query: from its matrix (inverted for every ray) or from a transform kept with its inverse.
template <typename Place> void PlacedRays(benchmark::State& state, Place place) {
    const Surface surface = MakeSurface(static_cast<int>(state.range(0)));
    const std::vector<Ray> rays = MakeRays();
    int hits = 0;
    for (auto _ : state)
        for (const Ray& ray : rays) {
            place(*surface.model);
            hits += surface.model->rayCollision(ray.origin, ray.direction, true) ? 1 : 0;
        }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(rays.size()));
}

const Matrix kPlaced = MatrixScaling(1.2f, 1.2f, 1.2f) * MatrixRotationY(0.4f) * MatrixTranslation(0.5f, 0.2f, -0.3f);

void PlacedByMatrix(benchmark::State& state) {
    PlacedRays(state, [](CollisionModel3D& model) { model.setTransform(kPlaced); });
}

void PlacedByKeptTransform(benchmark::State& state) {
    const CollisionTransform placement(kPlaced);
    PlacedRays(state, [&placement](CollisionModel3D& model) { model.setTransform(placement); });
}

void BruteForce(benchmark::State& state) {
    const Surface surface = MakeSurface(static_cast<int>(state.range(0)));
    const std::vector<Ray> rays = MakeRays();
    int hits = 0;
    for (auto _ : state)
        for (const Ray& ray : rays) {
            float best = 3.4e38f, t = 0.0f;
            bool hit = false;
            for (size_t i = 0; i < surface.a.size(); ++i)
                if (RayTriangle(ray.origin, ray.direction, surface.a[i], surface.b[i], surface.c[i], 0.0f, best, t)) {
                    best = t;
                    hit = true;
                }
            hits += hit ? 1 : 0;
        }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(rays.size()));
    state.counters["triangles"] = static_cast<double>(surface.a.size());
}

// Two instances of one model, overlapping by a fraction of their radius (a hit is found) and apart.
void TreeModels(benchmark::State& state) {
    const Surface surface = MakeSurface(static_cast<int>(state.range(0)));
    const Matrix near = MatrixRotationY(0.4f) * MatrixTranslation(9.0f, 0.5f, 0);
    const Matrix apart = MatrixTranslation(10.8f, 0, 0);
    int hits = 0;
    for (auto _ : state) {
        hits += surface.model->collision(surface.model.get(), -1, 0, &near) ? 1 : 0;
        hits += surface.model->collision(surface.model.get(), -1, 0, &apart) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
}

void BruteForceModels(benchmark::State& state) {
    const Surface surface = MakeSurface(static_cast<int>(state.range(0)));
    const Matrix near = MatrixRotationY(0.4f) * MatrixTranslation(9.0f, 0.5f, 0);
    const Matrix apart = MatrixTranslation(10.8f, 0, 0);
    auto collide = [&](const Matrix& other) {
        for (size_t i = 0; i < surface.a.size(); ++i)
            for (size_t j = 0; j < surface.a.size(); ++j) {
                Vector3 point;
                if (TrianglesIntersect(surface.a[i], surface.b[i], surface.c[i], TransformCoord(surface.a[j], other),
                                       TransformCoord(surface.b[j], other), TransformCoord(surface.c[j], other), point))
                    return true;
            }
        return false;
    };
    int hits = 0;
    for (auto _ : state)
        hits += (collide(near) ? 1 : 0) + (collide(apart) ? 1 : 0);
    benchmark::DoNotOptimize(hits);
}

} // namespace

BENCHMARK(Tree)->Arg(128)->Arg(1024)->Arg(8192)->Arg(32768);
BENCHMARK(PlacedByMatrix)->Arg(128)->Arg(1024);
BENCHMARK(PlacedByKeptTransform)->Arg(128)->Arg(1024);
BENCHMARK(BruteForce)->Arg(128)->Arg(1024)->Arg(8192)->Arg(32768);
BENCHMARK(TreeModels)->Arg(128)->Arg(1024)->Arg(4096);
BENCHMARK(BruteForceModels)->Arg(128)->Arg(1024)->Arg(4096);
