// The terrain and water vertex buffers of the loaded area: one vertex per grid vertex, shared by
// every land part, built once when the area loads.
#include "world/landscape.h"

#include "app/globals.h"
#include "platform/gfx/device.h"
#include "render/d3d_render.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDetailRepeats = 50.0f;
constexpr float kWaterRepeats = 100.0f;
// Water reaches full opacity at 1 / 0.7 m of depth.
constexpr float kWaterAlphaPerMetre = 0.7f;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu, kTransparentWhite = 0x00FFFFFFu;

// The water's alpha over ground of `height`, 0..255.
uint32_t WaterOpacity(float waterLevel, float height) {
    const float depth = std::max(0.0f, waterLevel - height);
    const float alpha = std::min(1.0f, depth * kWaterAlphaPerMetre);
    return static_cast<uint32_t>(alpha * 255.0f);
}

template <typename Vertex>
std::unique_ptr<gfx::VertexBuffer> Upload(gfx::Device* device, const std::vector<Vertex>& vertices, uint32_t fvf) {
    if (device == nullptr) return nullptr;
    const auto bytes = static_cast<uint32_t>(vertices.size() * sizeof(Vertex));
    std::unique_ptr<gfx::VertexBuffer> buffer = device->CreateVertexBuffer(bytes, 0, fvf);
    if (!buffer) return nullptr;
    gfx::FillBuffer(buffer.get(), vertices.data(), bytes, gfx::LOCK_NONE);
    return buffer;
}

// One vertex of the landscape grid: (size + 1) x (size + 1) pixel corners, north row first.
struct GridPoint {
    uint32_t row, column;
    float x, z;
    float height; // the last row and column repeat their neighbours' heights
    bool ring;    // on the outermost ring, where the landscape fades out
};

// One vertex per grid point, each filled by `fill`; none before an area is loaded.
template <typename Vertex, typename Fill> std::vector<Vertex> GridVertices(const CLandscape& land, Fill fill) {
    const uint32_t size = land.Parameters().sizePixels, width = size + 1;
    if (land.SizeMetres() == 0.0f) return {};
    const float half = land.SizeMetres() / 2.0f, pixel = land.Parameters().pixelSize, edge = half - pixel / 2.0f;
    std::vector<Vertex> vertices(size_t{width} * width);
    for (uint32_t r = 0; r <= size; ++r)
        for (uint32_t c = 0; c <= size; ++c) {
            GridPoint p{r,
                        c,
                        c * pixel - half,
                        half - r * pixel,
                        land.AltitudeAt(std::min(r, size - 1), std::min(c, size - 1)),
                        false};
            p.ring = std::fabs(p.x) > edge || std::fabs(p.z) > edge;
            fill(vertices[r * width + c], p);
        }
    return vertices;
}

} // namespace

std::vector<TerrainVertex> CLandscape::TerrainVertices() const {
    const uint32_t size = parameters_.sizePixels, width = size + 1;
    std::vector<TerrainVertex> vertices =
        GridVertices<TerrainVertex>(*this, [size](TerrainVertex& v, const GridPoint& p) {
            v.position = {p.x, p.height, p.z};
            v.normal = {};
            const float u = static_cast<float>(p.column) / size, t = static_cast<float>(p.row) / size;
            v.u0 = u;
            v.v0 = t;
            v.u1 = u * kDetailRepeats;
            v.v1 = t * kDetailRepeats;
            v.diffuse = p.ring ? kTransparentWhite : kOpaqueWhite;
        });
    if (vertices.empty()) return vertices;
    // Vertex normals: the sum of the face normals around each vertex, normalised.
    for (uint32_t r = 0; r < size; ++r)
        for (uint32_t c = 0; c < size; ++c) {
            const uint32_t i = r * width + c;
            const uint32_t faces[2][3] = {{i, i + width, i + 1}, {i + width + 1, i + 1, i + width}};
            for (const auto& f : faces) {
                const Vector3 p0 = vertices[f[0]].position, p1 = vertices[f[1]].position, p2 = vertices[f[2]].position;
                const Vector3 n = Normalise(Cross(p2 - p0, p1 - p0));
                for (uint32_t k : f)
                    vertices[k].normal += n;
            }
        }
    for (TerrainVertex& v : vertices)
        v.normal = Normalise(v.normal);
    return vertices;
}

std::vector<WaterVertex> CLandscape::WaterVertices() const {
    const uint32_t size = parameters_.sizePixels;
    const float level = waterLevel_;
    return GridVertices<WaterVertex>(*this, [size, level](WaterVertex& v, const GridPoint& p) {
        v.position = {p.x, level, p.z};
        v.normal = {0, 1, 0};
        v.u = static_cast<float>(p.column) / size * kWaterRepeats;
        v.v = static_cast<float>(p.row) / size * kWaterRepeats;
        v.diffuse = p.ring ? 0u : WaterOpacity(level, p.height) << 24 | 0xFFFFFFu;
    });
}

uint32_t CLandscape::WaterAlpha(uint32_t row, uint32_t column) const {
    const uint32_t size = parameters_.sizePixels;
    if (sizeMetres_ == 0.0f || row == 0 || column == 0 || row >= size || column >= size) return 0;
    return WaterOpacity(waterLevel_, AltitudeAt(row, column));
}

int CLandscape::BuildBuffers() {
    const std::vector<TerrainVertex> terrain = TerrainVertices();
    const std::vector<WaterVertex> water = WaterVertices();
    terrainVertexCount_ = static_cast<int32_t>(terrain.size());
    waterVertexCount_ = static_cast<int32_t>(water.size());
    gfx::Device* device = g_Render.GetDevice();
    terrainVertexBuffer_ = Upload(device, terrain, kTerrainVertexFormat);
    waterVertexBuffer_ = Upload(device, water, kWaterVertexFormat);
    BuildCoverClearance();
    return 1;
}
