#include "world/landscape.h"

#include "app/debug_log.h"
#include "app/game_timer.h"
#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "formats/text.h"
#include "math/intersect.h"
#include "render/camera.h"
#include "render/d3d_render.h"
#include "resources/pack_line_reader.h"
#include "resources/pack_manager.h"
#include "session/game_session.h"
#include "world/land_part.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the altitude map is read straight into place");

namespace {

const Vector3 kFarAwayPoint = {100000.0f, 100000.0f, 100000.0f};
constexpr float kWaterLevelShare = 0.125f;
// The height query's quad is the pixel enlarged by this much on every side, so that points on a
// border or on the diagonal hit both triangles.
constexpr float kHeightQuadMargin = 0.1f;

gfx::Material WhiteMaterial() {
    gfx::Material m;
    m.diffuse = {1, 1, 1, 1};
    m.ambient = {1, 1, 1, 1};
    return m;
}

} // namespace

CLandscape::CLandscape() : pathSearch_(std::make_unique<CPathSearch>()) {
    Reset();
}

CLandscape::~CLandscape() = default;

void CLandscape::Reset() {
    areaFolder_[0] = '\0';
    areaNumber_ = 0;
    sizeMetres_ = 0.0f;
    parameters_ = {};
    partCount_ = innerPartCount_ = visiblePartCount_ = 0;
    partRadius_ = waterLevel_ = streamRange_ = 0.0f;
    streamingCentre_ = kFarAwayPoint;
    terrainVertexBuffer_.reset();
    waterVertexBuffer_.reset();
    terrainVertexCount_ = waterVertexCount_ = 0;
    coverClearance_.clear();
    partGrid_.clear();
    innerParts_.fill(nullptr);
    // Nothing of the last area stays readable: no heights, no free cells, no grass.
    std::memset(altitude_, 0, sizeof altitude_);
    std::memset(wayPoints_, kWayPointBlocked, sizeof wayPoints_);
    std::memset(grass_, 0, sizeof grass_);
    textures_.fill(-1);
    npcRecords_.fill({});
    npcs_.fill(nullptr);
    npcCount_ = 0;
    teleports_.Clear();
    // The objects of a released area are gone; their last hit must not outlive them.
    lastHit_ = {};
    terrainMaterial_ = WhiteMaterial();
    waterMaterial_ = WhiteMaterial();
    waterMaterial_.specular = {0.5f, 0.5f, 0.5f, 0.5f};
    waterMaterial_.power = 32.0f;
}

bool CLandscape::ReadMap(const char* name, void* map, size_t capacity) const {
    char path[320];
    std::snprintf(path, sizeof path, "%s/%s", areaFolder_, name);
    uint32_t size = 0;
    const int32_t handle = g_PackManager.OpenFile(path, PACK_WORLD, &size);
    if (handle == kNoFile) return false;
    // A file longer than its map is read only as far as the map reaches.
    if (size > capacity) {
        char line[400];
        std::snprintf(line, sizeof line, "%s is %u bytes, longer than its map of %zu: the rest is ignored", path, size,
                      capacity);
        DebugLog(line);
    }
    g_PackManager.Read(map, 1, std::min<size_t>(size, capacity), handle);
    g_PackManager.Close(handle);
    return true;
}

int CLandscape::FailArea(int32_t area, const char* file, const char* problem) {
    // Without its landscape the area shows nothing but black: say why on stderr too, where a
    // player or a script sees it without the debug log.
    char line[400];
    std::snprintf(line, sizeof line, "%s/%s: %s; area %d has no landscape", areaFolder_, file, problem, area);
    DebugLog(line);
    std::fprintf(stderr, "emberkeep: %s\n", line);
    Release();
    return 0;
}

int CLandscape::LoadArea(int32_t area) {
    if (area == -1) area = g_GameSession.CurrentArea();
    Release();
    std::snprintf(areaFolder_, sizeof areaFolder_, "Data/Landscape/Area%02d", area);

    char path[320];
    std::snprintf(path, sizeof path, "%s/LandscapeData.obj", areaFolder_);
    const int32_t dataFile = g_PackManager.OpenFile(path, PACK_OBJECTS);
    if (dataFile == kNoFile) return FailArea(area, "LandscapeData.obj", "missing");
    CPackLineReader lines(g_PackManager, dataFile);
    const LandscapeParameters parameters = ReadLandscapeData(lines);
    g_PackManager.Close(dataFile);
    // Sizes the maps, the part grid or the height query cannot hold fail the area instead of
    // reading past the maps.
    if (const char* problem = LandscapeParametersProblem(parameters))
        return FailArea(area, "LandscapeData.obj", problem);
    parameters_ = parameters;
    // A huge max altitude makes the part radius, and with it the stream range, infinite: no part
    // would ever stream in.
    if (parameters_.maxAltitude > kMaxAltitudeLimit) {
        char line[400];
        std::snprintf(line, sizeof line, "%s: max altitude %g m is beyond %g m; %g m is used", path,
                      static_cast<double>(parameters_.maxAltitude), static_cast<double>(kMaxAltitudeLimit),
                      static_cast<double>(kMaxAltitudeLimit));
        DebugLog(line);
        parameters_.maxAltitude = kMaxAltitudeLimit;
    }
    areaNumber_ = area;
    sizeMetres_ = parameters_.sizePixels * parameters_.pixelSize;
    partCount_ = parameters_.partsOnLine * parameters_.partsOnLine;
    const float halfPart = parameters_.partSizePixels * parameters_.pixelSize / 2.0f;
    partRadius_ = Length({halfPart, parameters_.maxAltitude, halfPart});
    streamRange_ = 2.0f * partRadius_;
    waterLevel_ = parameters_.maxAltitude * kWaterLevelShare;

    LoadTextures();
    // Release cleared the maps: a short altitude file leaves heights 0, a short way points file
    // blocked cells, never the values of the area before.
    if (!ReadMap("AltitudeMap.dat", altitude_, sizeof altitude_)) return FailArea(area, "AltitudeMap.dat", "missing");
    if (!ReadMap("WayPointsMap.dat", wayPoints_, sizeof wayPoints_))
        return FailArea(area, "WayPointsMap.dat", "missing");
    ReadMap("Map_Grass.dat", grass_, size_t{parameters_.sizePixels} * parameters_.sizePixels);
    ClampHeights();
    PrepareWayPoints();
    return BuildBuffers();
}

void CLandscape::ClampHeights() {
    // Heights outside 0..max altitude (a damaged map) would stand outside the part boxes the view
    // test trusts and above the height query's downward ray; not-a-number ones would poison every
    // query and vertex.
    const float top = parameters_.maxAltitude;
    size_t clamped = 0;
    for (auto& row : altitude_)
        for (float& h : row)
            if (!(h >= 0.0f && h <= top)) {
                h = h > top ? top : 0.0f;
                ++clamped;
            }
    if (clamped == 0) return;
    char line[400];
    std::snprintf(line, sizeof line, "%s/AltitudeMap.dat: %zu heights outside 0..%g m were clamped", areaFolder_,
                  clamped, static_cast<double>(top));
    DebugLog(line);
}

void CLandscape::LoadTextures() {
    char path[320];
    std::snprintf(path, sizeof path, "%s/LandscapeTex.bmp", areaFolder_);
    textures_[0] = g_Render.LoadTexture(path, 1, 1, 0);
    textures_[1] = g_Render.LoadTexture("Data/Landscape/Surfaces/Detail01.bmp", 1, 1, 0);
    const bool cinderWaste = areaNumber_ == 3;
    textures_[2] = g_Render.LoadTexture(
        cinderWaste ? "Data/Landscape/Surfaces/Sky03.bmp" : "Data/Landscape/Surfaces/Sky01-02.bmp", 1, 1, 0);
    const char* water = g_Render.BumpMapping() != 0 ? "Data/Landscape/Surfaces/WaterNoise.dds"
                        : cinderWaste               ? "Data/Landscape/Surfaces/WaterSimpleRed.bmp"
                                                    : "Data/Landscape/Surfaces/WaterSimpleBlue.bmp";
    textures_[3] = g_Render.LoadTexture(water, 1, 1, 0);
}

void CLandscape::LoadNpcList() {
    ClearNpcList();
    if (sizeMetres_ == 0.0f) return;
    char path[320];
    std::snprintf(path, sizeof path, "%s/NPCObjectsList.obj", areaFolder_);
    const int32_t file = g_PackManager.OpenFile(path, PACK_OBJECTS);
    if (file == kNoFile) return;
    CPackLineReader lines(g_PackManager, file);
    ObjectListReader list(lines);
    // The table bounds the list too: a list without its end marker stops when the table is full, and
    // reading stops when the creature manager can hold no more.
    while (npcCount_ < kMaxNpcs && list.Next(npcRecords_[npcCount_])) {
        const ObjectListRecord& record = npcRecords_[npcCount_];
        CAliveObject* creature = g_AliveObjectManager.Create(record.path, record.position, record.target, 0, -1);
        if (creature == nullptr) break;
        if (creature->IsHero()) creature->playerControlled = 1;
        npcs_[npcCount_++] = creature;
    }
    g_PackManager.Close(file);
}

void CLandscape::ReplaceNpc(const CAliveObject* creature, CAliveObject* replacement) {
    for (uint32_t i = 0; i < npcCount_; ++i)
        if (npcs_[i] == creature) npcs_[i] = replacement;
}

void CLandscape::ClearNpcList() {
    npcRecords_.fill({});
    npcs_.fill(nullptr);
    npcCount_ = 0;
}

void CLandscape::Release() {
    terrainVertexBuffer_.reset();
    waterVertexBuffer_.reset();
    terrainVertexCount_ = waterVertexCount_ = 0;
    coverClearance_.clear();
    ReleaseParts();
    for (int id : textures_)
        g_Render.ReleaseTexture(id);
    ClearNpcList();
    Reset();
    ++wayPointsSerial_;
}

int ClampedGridIndex(float value, int last) {
    // Clamp while still a float: converting a value beyond the int range first is undefined.
    if (!(value > 0.0f)) return 0;
    return value >= static_cast<float>(last) ? last : static_cast<int>(value);
}

float CLandscape::AltitudeAt(uint32_t row, uint32_t column) const {
    return row < kMaxLandscapePixels && column < kMaxLandscapePixels ? altitude_[row][column] : 0.0f;
}

uint8_t CLandscape::WayPoint(uint32_t cellRow, uint32_t cellColumn) const {
    const uint32_t cells = 2 * parameters_.sizePixels; // 0 while no area is loaded
    return cellRow < cells && cellColumn < cells ? wayPoints_[cellRow][cellColumn] : kWayPointBlocked;
}

float CLandscape::GetCellHeight(const Vector3& point) const {
    if (sizeMetres_ == 0.0f) return 0.0f;
    const float half = sizeMetres_ / 2.0f, pixel = parameters_.pixelSize;
    const int last = static_cast<int>(parameters_.sizePixels) - 1;
    // Row index -trunc((z - half) / pixel) is trunc((half - z) / pixel).
    const int column = ClampedGridIndex((half + point.x) / pixel, last);
    const int row = ClampedGridIndex((half - point.z) / pixel, last);
    return altitude_[row][column];
}

float CLandscape::GetHeight(const Vector3& point) const {
    if (sizeMetres_ == 0.0f) return 0.0f;
    const float half = sizeMetres_ / 2.0f, pixel = parameters_.pixelSize;
    const float x = point.x, z = point.z;
    // An infinite or not-a-number position has no quad; it keeps the height of its clamped cell.
    if (!std::isfinite(x) || !std::isfinite(z)) return GetCellHeight(point);
    const float hNW = GetCellHeight({x, 0, z}), hSW = GetCellHeight({x, 0, z - pixel});
    const float hNE = GetCellHeight({x + pixel, 0, z}), hSE = GetCellHeight({x + pixel, 0, z - pixel});
    // The quad is the pixel GetCellHeight took the north-west corner from, enlarged on every side.
    // Taking its edges from the same pixel index keeps corners and heights together on the
    // negative side of exact pixel borders too.
    const float column = std::floor((x + half) / pixel), row = std::floor((half - z) / pixel);
    const float x0 = column * pixel - half - kHeightQuadMargin, z0 = half - row * pixel + kHeightQuadMargin;
    const float x1 = x0 + pixel + 2 * kHeightQuadMargin, z1 = z0 - pixel - 2 * kHeightQuadMargin;
    const float top = 2.0f * parameters_.maxAltitude;
    const Vector3 origin = {x, top, z}, down = {0, -1, 0};
    TriangleHit hit;
    float best = 0.0f;
    int hits = 0;
    if (IntersectTri({x0, hNW, z0}, {x0, hSW, z1}, {x1, hNE, z0}, origin, down, hit)) {
        best = top - hit.distance;
        ++hits;
    }
    if (IntersectTri({x1, hNE, z0}, {x0, hSW, z1}, {x1, hSE, z1}, origin, down, hit)) {
        best = hits > 0 ? std::max(best, top - hit.distance) : top - hit.distance;
        ++hits;
    }
    return hits > 0 ? best : (hNW + hSW + hNE + hSE) / 4.0f;
}

bool CLandscape::PickGroundPlane(const CCamera& camera, float x, float y, Vector3& point) const {
    Vector3 far;
    camera.ScreenToWorld(x, y, far);
    const Vector3 eye = camera.Eye();
    const Vector3 direction = Normalise(far - eye);
    const float s = sizeMetres_;
    TriangleHit hit;
    if (IntersectTri({-s, 0, s}, {-s, 0, -s}, {s, 0, s}, eye, direction, hit) ||
        IntersectTri({s, 0, s}, {-s, 0, -s}, {s, 0, -s}, eye, direction, hit)) {
        point = eye + direction * hit.distance;
        return true;
    }
    return false;
}

const CLandPart* CLandscape::PartAt(uint32_t column, uint32_t row) const {
    if (partGrid_.empty() || column >= parameters_.partsOnLine || row >= parameters_.partsOnLine) return nullptr;
    return partGrid_[row * parameters_.partsOnLine + column].get();
}

void CLandscape::Update(const CCamera& camera, const Vector3& shadowFocus) {
    if (sizeMetres_ == 0.0f) return;
    const Vector3& groundPoint = camera.CentreGroundPoint();
    if (Distance(streamingCentre_, groundPoint) > streamRange_ * 0.25f) StreamParts(groundPoint);
    visiblePartCount_ = 0;
    StaticObjectFrame frame;
    frame.camera = &camera;
    frame.shadowFocus = shadowFocus;
    frame.viewDistance = viewDistance_;
    frame.gameClock = g_GameTimer.GameClock();
    frame.hero = hero_;
    frame.teleports = &teleports_;
    for (uint32_t i = 0; i < innerPartCount_; ++i)
        if (innerParts_[i]->UpdateVisibility(camera, shadowFocus) != 0) {
            ++visiblePartCount_;
            innerParts_[i]->UpdateObjects(frame);
        }
    UpdateWaterCover(camera);
    teleports_.Update(g_GameTimer.GameStep(), hero_, teleportSequence_);
}

void CLandscape::StreamParts(const Vector3& groundPoint) {
    if (sizeMetres_ == 0.0f) return;
    streamingCentre_ = {groundPoint.x, parameters_.maxAltitude / 2.0f, groundPoint.z};
    if (partGrid_.empty()) {
        partGrid_.resize(partCount_);
        streamCandidates_.reserve(partCount_);
    }
    const uint32_t lines = parameters_.partsOnLine;
    const float edge = parameters_.partSizePixels * parameters_.pixelSize, half = sizeMetres_ / 2.0f;
    streamCandidates_.clear();
    for (uint32_t i = 0; i < lines; ++i)
        for (uint32_t j = 0; j < lines; ++j) {
            const Vector3 centre = {j * edge + edge / 2.0f - half, 0.0f, half - (i * edge + edge / 2.0f)};
            const float distance = Distance(groundPoint, centre) - partRadius_;
            if (distance <= streamRange_) streamCandidates_.push_back({distance, i * lines + j});
        }
    // More parts in range than the inner list holds: the nearest win, so the ground around the
    // camera is never the part left out. The winners go back into row order.
    if (streamCandidates_.size() > kMaxInnerParts) {
        const auto nearer = [](const StreamCandidate& a, const StreamCandidate& b) {
            return a.distance < b.distance || (a.distance == b.distance && a.index < b.index);
        };
        std::nth_element(streamCandidates_.begin(), streamCandidates_.begin() + kMaxInnerParts, streamCandidates_.end(),
                         nearer);
        streamCandidates_.resize(kMaxInnerParts);
        std::sort(streamCandidates_.begin(), streamCandidates_.end(),
                  [](const StreamCandidate& a, const StreamCandidate& b) { return a.index < b.index; });
    }
    // The inner list is the draw order of static objects and leaves: parts that leave are taken out
    // (the later ones move down) and parts that arrive are appended in row order. Taking every
    // leaving part out first gives the same order as one row-order pass, and never finds the list full.
    size_t next = 0;
    for (uint32_t index = 0; index < partCount_; ++index) {
        const bool kept = next < streamCandidates_.size() && streamCandidates_[next].index == index;
        if (kept) ++next;
        if (!kept && partGrid_[index]) {
            RemoveInnerPart(partGrid_[index].get());
            partGrid_[index].reset();
        }
    }
    gfx::Device* device = g_Render.GetDevice();
    for (const StreamCandidate& candidate : streamCandidates_) {
        std::unique_ptr<CLandPart>& slot = partGrid_[candidate.index];
        if (slot) continue;
        slot = std::make_unique<CLandPart>();
        slot->Init(*this, candidate.index % lines, candidate.index / lines, device);
        slot->LoadStaticObjects(teleports_);
        innerParts_[innerPartCount_++] = slot.get();
    }
}

void CLandscape::RemoveInnerPart(CLandPart* part) {
    for (uint32_t i = 0; i < innerPartCount_; ++i)
        if (innerParts_[i] == part) {
            std::copy(innerParts_.begin() + i + 1, innerParts_.begin() + innerPartCount_, innerParts_.begin() + i);
            innerParts_[--innerPartCount_] = nullptr;
            return;
        }
}

void CLandscape::ReleaseParts() {
    partGrid_.clear();
    innerParts_.fill(nullptr);
    innerPartCount_ = visiblePartCount_ = 0;
}
