// An area's maps on arbitrary bytes, loaded into the landscape the way a new game loads them: the
// first 20 bytes give the five landscape parameters (three counts, pixel size and max altitude, as
// stored), the rest is repeated to fill the altitude, way points and grass maps. Whatever loads
// must answer every height, cell and streaming query with finite values inside its limits.
#include "app/globals.h"
#include "formats/landscape_data.h"
#include "resources/pack_manager.h"
#include "world/landscape.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void WriteFile(const char* path, const void* bytes, size_t size) {
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) std::abort();
    std::fwrite(bytes, 1, size, file);
    std::fclose(file);
}

std::vector<uint8_t> Repeated(const uint8_t* pattern, size_t patternSize, size_t size) {
    std::vector<uint8_t> bytes(size, 0);
    if (patternSize > 0)
        for (size_t i = 0; i < size; ++i)
            bytes[i] = pattern[i % patternSize];
    return bytes;
}

// Loose data files in a folder of its own, made once.
void EnterScratchFolder() {
    static bool entered = false;
    if (entered) return;
    char pattern[] = "/tmp/ek_area_fuzz_XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    std::filesystem::current_path(pattern);
    std::filesystem::create_directories("Data/Landscape/Area01");
    g_PackManager.Open(true);
    entered = true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 20) return 0;
    EnterScratchFolder();
    LandscapeParameters p;
    std::memcpy(&p.sizePixels, data, 4);
    std::memcpy(&p.partsOnLine, data + 4, 4);
    std::memcpy(&p.partSizePixels, data + 8, 4);
    std::memcpy(&p.pixelSize, data + 12, 4);
    std::memcpy(&p.maxAltitude, data + 16, 4);
    // Small counts are the interesting ones; the parser is fuzzed on its own.
    p.sizePixels %= 330;
    p.partsOnLine %= 12;
    p.partSizePixels %= 70;
    const std::string text = WriteLandscapeData(p);
    WriteFile("Data/Landscape/Area01/LandscapeData.obj", text.data(), text.size());
    const uint8_t* maps = data + 20;
    const size_t mapBytes = size - 20;
    const std::vector<uint8_t> altitude = Repeated(maps, mapBytes, kAltitudeMapBytes);
    WriteFile("Data/Landscape/Area01/AltitudeMap.dat", altitude.data(), altitude.size());
    const std::vector<uint8_t> wayPoints = Repeated(maps, mapBytes, kWayPointsMapBytes);
    WriteFile("Data/Landscape/Area01/WayPointsMap.dat", wayPoints.data(), wayPoints.size());
    WriteFile("Data/Landscape/Area01/Map_Grass.dat", maps, mapBytes);

    static const std::unique_ptr<CLandscape> landscape = std::make_unique<CLandscape>();
    if (landscape->LoadArea(1) != 1) {
        if (landscape->SizeMetres() != 0.0f) std::abort();
        return 0;
    }
    const float half = landscape->SizeMetres() / 2.0f, top = landscape->Parameters().maxAltitude;
    if (!(top > 0.0f && top <= kMaxAltitudeLimit) || !std::isfinite(landscape->StreamRange())) std::abort();
    for (const float x : {-half - 10.0f, -half, 0.0f, half * 0.37f, half, 3.0e9f})
        for (const float z : {-half, 0.0f, half * -0.61f, half + 5.0f, -3.0e9f}) {
            const float height = landscape->GetHeight({x, 0, z}), cell = landscape->GetCellHeight({x, 0, z});
            if (!(height >= -0.01f && height <= top + 0.01f) || !(cell >= 0.0f && cell <= top)) std::abort();
            if (landscape->GetWayPointValue({x, 0, z}) > kWayPointBlocked) std::abort();
            landscape->StreamParts({x, 0, z});
            if (landscape->InnerPartCount() > static_cast<uint32_t>(CLandscape::kMaxInnerParts)) std::abort();
        }
    const uint32_t cells = 2 * landscape->Parameters().sizePixels;
    if (landscape->WayPoint(cells, 0) != kWayPointBlocked || landscape->WayPoint(0, cells) != kWayPointBlocked)
        std::abort();
    landscape->FindPath(landscape->CellOf({-half, 0, half}), landscape->CellOf({half, 0, -half}));
    landscape->Release();
    return 0;
}
