#include "mesh_raster.h"

#include "math/matrix.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr float kFieldOfView = 0.7f;
constexpr float kAmbient = 0.35f;

struct ScreenVertex {
    float x = 0, y = 0, z = 0, inverseW = 0;
    Vector3 normal;
    float u = 0, v = 0;
};

uint32_t Sample(const Picture& texture, float u, float v) {
    const float fu = u - std::floor(u), fv = v - std::floor(v);
    const int x = std::clamp(static_cast<int>(fu * static_cast<float>(texture.width)), 0, texture.width - 1);
    const int y = std::clamp(static_cast<int>(fv * static_cast<float>(texture.height)), 0, texture.height - 1);
    return texture.argb[static_cast<size_t>(y) * static_cast<size_t>(texture.width) + static_cast<size_t>(x)];
}

uint32_t ShadeColour(uint32_t base, float light) {
    auto channel = [light](uint32_t c) {
        return static_cast<uint32_t>(std::clamp(static_cast<float>(c) * light, 0.0f, 255.0f));
    };
    return 0xFF000000u | channel(base >> 16 & 0xFF) << 16 | channel(base >> 8 & 0xFF) << 8 | channel(base & 0xFF);
}

float Edge(const ScreenVertex& a, const ScreenVertex& b, float x, float y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

struct Camera {
    Vector3 eye;
    Matrix viewProjection;
    Vector3 light;
};

void DrawMesh(const ViewedMesh& viewed, uint32_t frame, const Camera& camera, const ViewSettings& view,
              std::vector<float>& depth, Picture& target, int x0, int y0, int size) {
    const MeshFileData& mesh = viewed.mesh;
    if (mesh.frameCount == 0 || mesh.vertexCount == 0) return;
    const Picture* texture = viewed.texture.argb.empty() ? nullptr : &viewed.texture;
    const auto vertices = mesh.Frame(std::min(frame, mesh.frameCount - 1));
    std::vector<ScreenVertex> screen(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vector4 clip = Transform({vertices[i].position.x, vertices[i].position.y, vertices[i].position.z, 1},
                                       camera.viewProjection);
        ScreenVertex& s = screen[i];
        s.inverseW = clip.w > 1e-6f ? 1.0f / clip.w : 0.0f;
        s.x = (clip.x * s.inverseW + 1.0f) * 0.5f * static_cast<float>(size);
        s.y = (1.0f - clip.y * s.inverseW) * 0.5f * static_cast<float>(size);
        s.z = clip.z * s.inverseW;
        s.normal = vertices[i].normal;
        s.u = vertices[i].u;
        s.v = vertices[i].v;
    }
    const Vector3 eye = camera.eye, light = camera.light;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint16_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
        const Vector3& p0 = vertices[i0].position;
        // The game's rule: the engine normal (v2 - v0) x (v1 - v0) must face the eye.
        const Vector3 faceNormal = Cross(vertices[i2].position - p0, vertices[i1].position - p0);
        const bool front = Dot(faceNormal, eye - p0) > 0.0f;
        if (!front && !view.twoSided) continue;
        const ScreenVertex& a = screen[i0];
        const ScreenVertex& b = screen[i1];
        const ScreenVertex& c = screen[i2];
        if (a.inverseW == 0 || b.inverseW == 0 || c.inverseW == 0) continue;
        const float area = Edge(a, b, c.x, c.y);
        if (area == 0.0f) continue;
        const int minX = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int maxX = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int minY = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int maxY = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = minY; y <= maxY; ++y)
            for (int x = minX; x <= maxX; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                const float wa = Edge(b, c, px, py) / area, wb = Edge(c, a, px, py) / area,
                            wc = Edge(a, b, px, py) / area;
                if (wa < 0 || wb < 0 || wc < 0) continue;
                const float z = wa * a.z + wb * b.z + wc * c.z;
                float& stored = depth[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)];
                if (z >= stored || z < 0.0f) continue;
                stored = z;
                // Perspective-correct attributes.
                const float qa = wa * a.inverseW, qb = wb * b.inverseW, qc = wc * c.inverseW, q = qa + qb + qc;
                const float u = (qa * a.u + qb * b.u + qc * c.u) / q, v = (qa * a.v + qb * b.v + qc * c.v) / q;
                Vector3 n = Normalise((a.normal * qa + b.normal * qb + c.normal * qc) / q);
                if (!front) n = -n;
                const float lit = kAmbient + (1.0f - kAmbient) * std::max(0.0f, Dot(n, light));
                const uint32_t base = texture != nullptr ? Sample(*texture, u, v) : 0xFFC8C8C8u;
                target.argb[static_cast<size_t>(y0 + y) * static_cast<size_t>(target.width) +
                            static_cast<size_t>(x0 + x)] = ShadeColour(base, front ? lit : lit * 0.6f);
            }
    }
}

} // namespace

void RenderFrame(std::span<const ViewedMesh> meshes, uint32_t frame, const ViewSettings& view, Picture& target, int x0,
                 int y0, int size) {
    // Background: a soft vertical gradient, so dark and light models both stand out.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const auto shade = static_cast<uint32_t>(70 + 50 * y / size);
            target.argb[static_cast<size_t>(y0 + y) * static_cast<size_t>(target.width) + static_cast<size_t>(x0 + x)] =
                view.transparentBackground ? 0u : 0xFF000000u | (shade - 20) << 16 | (shade - 10) << 8 | shade;
        }
    if (meshes.empty()) return;
    const MeshFileData& framed = meshes.front().mesh;
    const float radius = std::max(framed.sphereRadius, 1e-3f);
    const float distance = radius / std::sin(kFieldOfView / 2.0f) * 1.05f;
    const Vector3 toEye{std::sin(view.yaw) * std::cos(view.pitch), std::sin(view.pitch),
                        std::cos(view.yaw) * std::cos(view.pitch)};
    Camera camera;
    camera.eye = framed.sphereCentre + toEye * distance;
    camera.viewProjection = MatrixLookAtLH(camera.eye, framed.sphereCentre, {0, 1, 0}) *
                            MatrixPerspectiveFovLH(kFieldOfView, 1.0f, distance * 0.05f, distance * 3.0f);
    camera.light = Normalise(toEye + Vector3{-0.6f, 1.0f, 0.2f});
    std::vector<float> depth(static_cast<size_t>(size) * static_cast<size_t>(size), std::numeric_limits<float>::max());
    for (const ViewedMesh& viewed : meshes)
        DrawMesh(viewed, frame, camera, view, depth, target, x0, y0, size);
}
