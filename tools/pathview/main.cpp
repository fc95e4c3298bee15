// pathview: draws each area's way point map from above with paths found on it by the game's own
// loader and path search, so a person can see that paths go round water and cliffs.
//   pathview --out DIR [--area N] [--paths N] [--seed N]     (run from the folder that holds Data)
// Writes DIR/waypoints_areaNN.png, two picture pixels per cell (north up): free cells shaded by
// height, deep water dark blue, other blocked cells dark grey; each path's search cells yellow, the
// walked points red, its start green and its goal magenta. Paths join free cells 15 to 45 m apart
// whose straight line crosses blocked cells (water for half of them), built as a creature builds them (one shortcut
// pass).
#include "platform/image/image.h"
#include "resources/pack_manager.h"
#include "world/landscape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

extern CPackManager g_PackManager;

namespace {

constexpr int kCells = static_cast<int>(kWayPointsSide);
constexpr int kScale = 2;
constexpr int kSide = kCells * kScale;

class Picture {
public:
    Picture() : argb_(size_t{kSide} * kSide, 0xFF000000u) {}
    void Cell(PathCell c, uint32_t colour) {
        for (int dy = 0; dy < kScale; ++dy)
            for (int dx = 0; dx < kScale; ++dx)
                Pixel(c.column * kScale + dx, c.row * kScale + dy, colour);
    }
    void Pixel(int x, int y, uint32_t colour) {
        if (x >= 0 && y >= 0 && x < kSide && y < kSide) argb_[size_t(y) * kSide + x] = colour;
    }
    void Dot(float x, float y, int radius, uint32_t colour) {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (dx * dx + dy * dy <= radius * radius) Pixel(int(x) + dx, int(y) + dy, colour);
    }
    void Line(float x0, float y0, float x1, float y1, uint32_t colour) {
        const int steps = std::max(1, static_cast<int>(std::hypot(x1 - x0, y1 - y0) * 2.0f));
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            Dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, 0, colour);
        }
    }
    bool Write(const std::string& path) const { return platform::WritePng(path.c_str(), kSide, kSide, argb_); }

private:
    std::vector<uint32_t> argb_;
};

uint32_t Rgb(float r, float g, float b) {
    auto channel = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    return 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
}

// Picture coordinates of a world point.
void ToPicture(const CLandscape& landscape, const Vector3& p, float& x, float& y) {
    const float cell = landscape.Parameters().pixelSize / 2.0f, half = landscape.SizeMetres() / 2.0f;
    x = (p.x + half) / cell * kScale;
    y = (half - p.z) / cell * kScale;
}

void DrawMap(const CLandscape& landscape, Picture& picture) {
    const float top = landscape.Parameters().maxAltitude;
    for (int row = 0; row < kCells; ++row)
        for (int column = 0; column < kCells; ++column) {
            const PathCell c = {column, row};
            const float h = landscape.GetHeight(landscape.CellCentre(c)) / top;
            if (landscape.WayPoint(row, column) == kWayPointFree)
                picture.Cell(c, Rgb(0.35f + 0.6f * h, 0.55f + 0.4f * h, 0.3f + 0.3f * h));
            else if (landscape.GetHeight(landscape.CellCentre(c)) < landscape.WaterLevel())
                picture.Cell(c, Rgb(0.05f, 0.1f, 0.35f));
            else
                picture.Cell(c, Rgb(0.12f + 0.3f * h, 0.12f + 0.3f * h, 0.14f + 0.3f * h));
        }
}

// Whether the straight line from a to b crosses a blocked cell under water (or, with `water`
// false, one on dry ground).
bool CrossesBlockedCell(const CLandscape& landscape, const Vector3& a, const Vector3& b, bool water) {
    const int steps = static_cast<int>(Distance(a, b) / 0.1f);
    for (int i = 0; i <= steps; ++i) {
        const Vector3 p = Lerp(a, b, static_cast<float>(i) / static_cast<float>(steps));
        if (landscape.GetWayPointValue(p) && (landscape.GetHeight(p) < landscape.WaterLevel()) == water) return true;
    }
    return false;
}

int DrawArea(int area, const std::string& out, int wanted, uint32_t seed) {
    auto landscape = std::make_unique<CLandscape>();
    if (landscape->LoadArea(area) != 1) {
        std::fprintf(stderr, "pathview: area %d could not be loaded (run from the folder that holds Data)\n", area);
        return 1;
    }
    Picture picture;
    DrawMap(*landscape, picture);
    std::mt19937 random(seed + static_cast<uint32_t>(area));
    auto freeCell = [&] {
        for (;;) {
            const PathCell c = {static_cast<int>(random() % kCells), static_cast<int>(random() % kCells)};
            if (landscape->WayPoint(c.row, c.column) == kWayPointFree) return landscape->CellCentre(c);
        }
    };
    int drawn = 0, tries = 0, refused = 0;
    while (drawn < wanted && tries < 20000) {
        ++tries;
        const Vector3 from = freeCell();
        const float angle = static_cast<float>(random() % 3600) * 0.1f * 3.14159265f / 180.0f;
        const float distance = 15.0f + static_cast<float>(random() % 300) * 0.1f;
        const Vector3 to = from + Vector3{std::cos(angle), 0.0f, std::sin(angle)} * distance;
        // Half the paths go round water, half round cliffs and other dry obstacles.
        if (landscape->GetWayPointValue(to) != kWayPointFree ||
            !CrossesBlockedCell(*landscape, from, to, drawn % 2 == 0))
            continue;
        CreaturePath path;
        if (!landscape->BuildPath(path, from, to, nullptr, 0.5f, 1)) {
            ++refused;
            continue;
        }
        for (const PathCell& c : landscape->FoundPath())
            picture.Cell(c, 0xFFFFE040u);
        float x0, y0, x1, y1;
        for (int i = 0; i + 1 < path.count; ++i) {
            ToPicture(*landscape, path.points[i], x0, y0);
            ToPicture(*landscape, path.points[i + 1], x1, y1);
            picture.Line(x0, y0, x1, y1, 0xFFE02020u);
        }
        ToPicture(*landscape, from, x0, y0);
        ToPicture(*landscape, to, x1, y1);
        picture.Dot(x0, y0, 4, 0xFF20E020u);
        picture.Dot(x1, y1, 4, 0xFFE020E0u);
        ++drawn;
    }
    char name[64];
    std::snprintf(name, sizeof name, "waypoints_area%02d.png", area);
    const std::string path = (std::filesystem::path(out) / name).string();
    if (!picture.Write(path)) {
        std::fprintf(stderr, "pathview: cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("pathview: %s: %d paths drawn, %d goals round an obstacle refused by the search bounds\n", path.c_str(),
                drawn, refused);
    return 0;
}

int Usage() {
    std::fprintf(stderr, "usage: pathview --out DIR [--area N] [--paths N] [--seed N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string out;
    int onlyArea = 0, paths = 14;
    uint32_t seed = 12;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        if (arg == "--out")
            out = argv[++i];
        else if (arg == "--area")
            onlyArea = std::atoi(argv[++i]);
        else if (arg == "--paths")
            paths = std::clamp(std::atoi(argv[++i]), 0, 200);
        else if (arg == "--seed")
            seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else
            return Usage();
    }
    if (out.empty() || onlyArea < 0 || onlyArea > 3) return Usage();
    std::filesystem::create_directories(out);
    g_PackManager.Open(false);
    int result = 0;
    for (int area = 1; area <= 3; ++area)
        if (onlyArea == 0 || onlyArea == area) result |= DrawArea(area, out, paths, seed);
    g_PackManager.Shutdown();
    return result;
}
