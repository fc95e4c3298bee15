// CLandscape: the landscape of the current area. It holds the landscape parameters, the altitude,
// way points and grass maps, the surface textures, the records of the area's NPC list, the grid of
// land parts streamed in around the camera (with their static objects) and the terrain and water
// vertex buffers they index, the area's teleport table, and answers the height and ground-picking
// queries everything else relies on.
// One global instance, g_Landscape. An area is loaded while SizeMetres() is non-zero; while none is,
// every query answers neutrally (height 0, every way point cell blocked) and every draw pass returns
// at once.
// Calling order (the game session): Release, LoadArea, LoadNpcList for a new or loaded game;
// Update once per frame; the draw passes in the render pass; Release when the game is left.
#pragma once

#include "formats/landscape_data.h"
#include "formats/object_list.h"
#include "math/matrix.h"
#include "math/vector.h"
#include "platform/gfx/gfx_types.h"
#include "render/clip_bounds.h"
#include "world/inner_part_objects.h"
#include "world/path_search.h"
#include "world/teleport_table.h"
#include "world/way_points.h"
#include "world/world_queries.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CAliveObject;
class CCamera;
class CLandPart;
class IWorldHero;
class ITeleportSequence;
namespace gfx {
class Device;
class Texture;
class VertexBuffer;
} // namespace gfx

// Terrain vertex: position, normal, diffuse, colour-map and detail coordinates (format 0x252).
struct TerrainVertex {
    Vector3 position;
    Vector3 normal;
    uint32_t diffuse;
    float u0, v0; // colour map: once over the whole landscape
    float u1, v1; // detail texture: 50 times over it
};
static_assert(sizeof(TerrainVertex) == 44);
constexpr uint32_t kTerrainVertexFormat = 0x252;

// Water vertex: position, normal, diffuse (alpha from the depth), coordinates (format 0x152).
struct WaterVertex {
    Vector3 position;
    Vector3 normal;
    uint32_t diffuse;
    float u, v; // 100 times over the landscape
};
static_assert(sizeof(WaterVertex) == 36);
constexpr uint32_t kWaterVertexFormat = 0x152;

// trunc(value) clamped into 0..last, for grid indices of world positions; safe for any float
// (not-a-number reads 0), since positions come from data files, saves and scripts.
int ClampedGridIndex(float value, int last);

class CLandscape {
public:
    static constexpr int kMaxInnerParts = 64;
    static constexpr int kMaxNpcs = 128;
    static constexpr float kDefaultViewDistance = 200.0f; // the session's far plane at start

    CLandscape();
    ~CLandscape();
    CLandscape(const CLandscape&) = delete;
    CLandscape& operator=(const CLandscape&) = delete;

    void Reset();
    int Init() { return 1; }
    // Loads area `area` (-1: the session's current area) from "Data/Landscape/Area%02d". Returns 1, or
    // 0 with an empty landscape when "LandscapeData.obj", "AltitudeMap.dat" or "WayPointsMap.dat" is
    // missing or the parameters cannot be held (no message box; the log and stderr name the file).
    int LoadArea(int32_t area);
    // Reads "NPCObjectsList.obj" and creates its creatures through the creature manager (at most
    // kMaxNpcs; reading stops when the manager can hold no more). The hero, listed first, becomes
    // player controlled.
    void LoadNpcList();
    // Empties the NPC table; the creatures stay with the creature manager.
    void ClearNpcList();
    void Release();

    // Streaming and visibility around `camera`, whose centre ground point leads the streaming.
    void Update(const CCamera& camera, const Vector3& shadowFocus);
    void StreamParts(const Vector3& groundPoint);

    float GetHeight(const Vector3& point) const;
    float GetCellHeight(const Vector3& point) const;
    // The point of the plane y = 0 under the virtual-screen point (x, y) seen through `camera`;
    // false with `point` unchanged when the ray meets no ground (it points up, or no area is loaded).
    bool PickGroundPlane(const CCamera& camera, float x, float y, Vector3& point) const;

    // World collision and picking (landscape_queries.cpp). Every query returns 1 on a hit with the
    // hit point in `point`, and leaves `point` unchanged when it returns 0.
    void SetCreatureQuerySource(const ICreatureQuerySource* source) { creatureSource_ = source; }
    void SetStaticQuerySource(IStaticQuerySource* source) { staticSource_ = source; }
    QueryFilters& Filters() { return filters_; }
    const LastHit& GetLastHit() const { return lastHit_; }
    void RecordLastHit(CGameObject& object);
    // The first thing the line from `origin` towards `end` meets: living creatures (the hero only
    // when no other is hit), then the trees and static objects of the inner parts, else the terrain.
    // `nearest` 0 stops at the first creature or part hit; 1 keeps the hit nearest to `origin`.
    int SegmentQuery(const Vector3& origin, const Vector3& end, Vector3& point, int nearest);
    // Trees and static objects within `maxDistance` (first hit), else the terrain within it; no creatures.
    int RayQuery(const Vector3& origin, const Vector3& end, float maxDistance, Vector3& point);
    // Where the line crosses the terrain, marched in half pixels over at most 2000 m.
    int CoarseTerrainHit(const Vector3& origin, const Vector3& end, Vector3& point);
    // Where the line crosses the terrain within `maxDistance`, marched in fifths of a pixel (at least
    // one pixel, at most 2000 m) and refined on the crossed pixel's two triangles.
    int FineTerrainHit(const Vector3& origin, const Vector3& end, float maxDistance, Vector3& point);
    // The terrain under the virtual-screen point (x, y), -1 each for the mouse, seen through `camera`.
    int PickTerrainUnderCursor(const CCamera& camera, Vector3& point, float x = -1.0f, float y = -1.0f);
    // The creature or object under the mouse seen through `camera` (terrain ignored), or null.
    CGameObject* PickObjectUnderCursor(const CCamera& camera, Vector3& point);

    // Way points and paths (landscape_paths.cpp). A cell is half a pixel; cells outside the map
    // and every cell while no area is loaded are blocked.
    // The map value (0 free, 1 blocked) under a world point; 1 outside the landscape.
    uint8_t GetWayPointValue(const Vector3& point) const;
    // The cell of a world point, clamped into the map.
    PathCell CellOf(const Vector3& point) const;
    // The centre of a cell, at y = 0.
    Vector3 CellCentre(PathCell cell) const;
    // The bounded A* search between two cells (clamped into the map); the steps are in FoundPath().
    int FindPath(PathCell start, PathCell target);
    // The search work a frame may spend, in closed cells: about 1.5 ms on one core at the worst, so
    // that 128 creatures re-planning at once cannot stall a frame.
    static constexpr int kFrameSearchCells = 20000;
    // Starts a frame's search work: the searches until the next call share `closedCells` closed
    // cells (-1, the default: no limit). A search that would need more finds no path in this
    // frame, and its creature tries again later, as after any failed search.
    void StartSearchFrame(int closedCells) { searchCellsLeft_ = closedCells; }
    int SearchCellsLeft() const { return searchCellsLeft_; }
    std::span<const PathCell> FoundPath() const { return pathSearch_->Path(); }
    // The path from `from` to `to` for a creature of `radius` whose footprint is `occupancy` (null for
    // none): returns 1 with the points in `path`, or 0 with an empty path. A goal in a blocked cell
    // is moved to the nearest allowed cell; `shortcutPasses` passes drop points the path can skip.
    int BuildPath(CreaturePath& path, const Vector3& from, const Vector3& to, OccupancyBuffer* occupancy, float radius,
                  int shortcutPasses);
    // The centre of the cell nearest to `reference` among the nearest ring of cells around `point`
    // whose value is at most `threshold` (rings up to 199 cells out); `point` itself when none is.
    Vector3 NearestAllowedCell(const Vector3& point, const Vector3& reference, uint8_t threshold) const;
    // A point `distance` from `centre` in a random direction whose cell is free: 1 when one of 49
    // tries is, else 0 with `out` holding the last try.
    int RandomFreePoint(const Vector3& centre, Vector3& out, float distance) const;
    // Blocks the free cells of the footprint around `position` (3 x 3 cells for a radius below a
    // pixel, else 5 x 5) and records them in `occupancy`, freeing what it held before.
    void OccupyCells(const Vector3& position, OccupancyBuffer& occupancy, float radius);
    // Frees exactly the cells `occupancy` blocked, when they belong to the map loaded now.
    void VacateCells(OccupancyBuffer& occupancy);

    // The detail level (Game.ini's Video/Details, 0 to 2) from which each costly layer of the terrain
    // and water is drawn: the levels below the highest leave out what costs a software renderer most
    // per pixel for the least change of the picture.
    static constexpr int kDetailsForSecondRipples = 2; // the water's second ripple layer
    static constexpr int kDetailsForTerrainGrain = 1;  // the terrain's detail texture

    // Main-pass terrain: colour map, detail texture (from kDetailsForTerrainGrain) and, when given,
    // the shadow layer projected by `shadowTextureMatrix`. SetTerrainStates sets the states the
    // terrain draws with, so that the device then holds every state its draws read; DrawTerrain()
    // draws with them, then turns the detail and shadow stages off.
    void SetTerrainStates(gfx::Texture* shadowLayer, const Matrix& shadowTextureMatrix, int details) const;
    void DrawTerrain() const;
    void DrawTerrain(gfx::Texture* shadowLayer, const Matrix& shadowTextureMatrix, int details) const {
        SetTerrainStates(shadowLayer, shadowTextureMatrix, details);
        DrawTerrain();
    }
    // Main-pass water of the visible parts; `gameTime` in milliseconds turns the reflected sky and
    // scrolls the ripples; `ambient` and `sunIntensity` of the day light set its glow. Below
    // kDetailsForSecondRipples one ripple layer offsets the sky instead of two.
    void DrawWater(const CCamera& camera, uint32_t gameTime, const Colour& ambient, float sunIntensity,
                   int details) const;
    // Terrain of the visible parts near the shadow focus into the shadow map, skipping the parts
    // wholly outside `lightCamera`'s view (they would only be clipped away, at a price).
    void DrawTerrainShadow(const CCamera& lightCamera) const;
    // The static objects of the visible parts (in the shadow pass, given the light camera as
    // `shadowView`, also those near the shadow focus), their light-map and self-illumination
    // overlays, and the tree trunks.
    void DrawStaticObjects(const CCamera* shadowView) const;
    void DrawStaticObjectEffects() const;
    void DrawTreeTrunks(const CCamera* shadowView) const;
    // What the trunks and static objects draw in the shadow pass of `shadowView` (the light camera,
    // orthographic), in its clip space.
    ClipBounds ShadowCasterBounds(const CCamera& shadowView) const;
    // Those of the trunks and static objects in its view that cast otherwise than when the layers
    // took them in (MarkShadowCasters): shadow layers moved with the light camera hold their old
    // casts there.
    ClipBounds ChangedShadowCasterBounds(const CCamera& shadowView) const;
    // The shadow layers now hold the casts of every trunk and static object of the visible parts.
    void MarkShadowCasters();

    // The hero the restorers and teleports watch, and the teleport menu; null for none. The
    // registrant clears its registration before the object goes away.
    void SetHero(IWorldHero* hero) { hero_ = hero; }
    IWorldHero* Hero() const { return hero_; }
    void SetTeleportSequence(ITeleportSequence* sequence) { teleportSequence_ = sequence; }
    // The teleports of the area: registered by the land parts as they load, cleared with the area.
    CTeleportTable& Teleports() { return teleports_; }
    const CTeleportTable& Teleports() const { return teleports_; }
    // Objects farther from the eye than this are not drawn.
    void SetViewDistance(float metres) { viewDistance_ = metres; }
    // Names the land parts the shadow pass draws from: the area, the loaded parts, which are visible
    // and which cast terrain shadow, and the view distance. For unchanged cameras and an unchanged
    // value the terrain, trunks and static objects in the shadow map are the same.
    uint64_t ShadowCastersSignature() const;
    // Names what the main pass's DrawTerrain, DrawStaticObjects and DrawTreeTrunks draw from: the
    // area, its textures, the loaded parts, which are visible, which of their blocks are in view and
    // how much of each is hidden under opaque water, and which trees and static objects are drawn.
    // For unchanged cameras, device states and shadow layer, an unchanged value draws the same
    // terrain, objects and trunks.
    uint64_t TerrainSignature() const;
    // The lowest and highest point of the blocks DrawTerrain draws (their boxes) whose boxes, seen
    // through the orthographic `toClip`, meet `region`; false when none does.
    bool DrawnTerrainHeights(const Matrix& toClip, const ClipBounds& region, float& lowest, float& highest) const;

    // Read-only state for the other subsystems.
    const char* AreaFolder() const { return areaFolder_; }
    const LandscapeParameters& Parameters() const { return parameters_; }
    float SizeMetres() const { return sizeMetres_; }
    float PartRadius() const { return partRadius_; }
    float StreamRange() const { return streamRange_; }
    float WaterLevel() const { return waterLevel_; }
    uint32_t PartCount() const { return partCount_; }
    uint32_t InnerPartCount() const { return innerPartCount_; }
    uint32_t VisiblePartCount() const { return visiblePartCount_; }
    const CLandPart* InnerPart(uint32_t index) const { return index < innerPartCount_ ? innerParts_[index] : nullptr; }
    CLandPart* InnerPart(uint32_t index) { return index < innerPartCount_ ? innerParts_[index] : nullptr; }
    // The part of the grid at (column, row), or null when it is not loaded.
    const CLandPart* PartAt(uint32_t column, uint32_t row) const;
    const Vector3& StreamingCentre() const { return streamingCentre_; }
    // Altitude of grid vertex (row, column) as stored; 0 when either is 320 or more.
    float AltitudeAt(uint32_t row, uint32_t column) const;
    // The opacity of the water over grid vertex (row, column), 0..255 as its vertex holds it: full at
    // 1 / 0.7 m of depth, none on the outermost ring, where the landscape fades out.
    uint32_t WaterAlpha(uint32_t row, uint32_t column) const;
    // Of cell (row, column): how many cells out the water stays opaque all round (water_cover.h); 0
    // where the water over the cell is not opaque at all four corners.
    uint8_t CoverClearanceAt(uint32_t row, uint32_t column) const;
    // The way point cell's value; kWayPointBlocked outside the landscape's 2L x 2L cells and while
    // no area is loaded.
    uint8_t WayPoint(uint32_t cellRow, uint32_t cellColumn) const;
    uint8_t GrassAt(uint32_t row, uint32_t column) const { return grass_[row * parameters_.sizePixels + column]; }
    uint32_t NpcCount() const { return npcCount_; }
    const ObjectListRecord& NpcRecord(uint32_t index) const { return npcRecords_[index]; }
    // The creature the list's record `index` created (not owned).
    CAliveObject* Npc(uint32_t index) const { return index < npcCount_ ? npcs_[index] : nullptr; }
    // Every NPC table entry naming `creature` names `replacement` instead (null: the entry is empty).
    void ReplaceNpc(const CAliveObject* creature, CAliveObject* replacement);
    int ColourTexture() const { return textures_[0]; }
    int DetailTexture() const { return textures_[1]; }
    int SkyTexture() const { return textures_[2]; }
    int WaterTexture() const { return textures_[3]; }
    int32_t AreaNumber() const { return areaNumber_; }
    const gfx::Material& TerrainMaterial() const { return terrainMaterial_; }

    // The vertices BuildBuffers uploads, (L + 1)^2 of each, for the loaded area.
    std::vector<TerrainVertex> TerrainVertices() const;
    std::vector<WaterVertex> WaterVertices() const;

private:
    int BuildBuffers();
    void BuildCoverClearance();
    // Which covered cells of the visible blocks the main pass draws for their depth only, for this eye.
    void UpdateWaterCover(const CCamera& camera);
    // The device the terrain is drawn on; null when there is none or nothing to draw.
    gfx::Device* TerrainDevice() const;
    void DrawHiddenTerrain(gfx::Device& device) const;
    void LoadTextures();
    bool ReadMap(const char* name, void* map, size_t capacity) const;
    void ClampHeights();
    // Reports why the area's `file` cannot be used, releases everything and returns 0.
    int FailArea(int32_t area, const char* file, const char* problem);
    void ReleaseParts();
    bool CastsTerrainShadow(const CLandPart& part) const;
    void RemoveInnerPart(CLandPart* part);
    // After a load: cells outside the used 2L x 2L are blocked, and any byte but 0 reads as blocked.
    void PrepareWayPoints();
    bool InsideMap(PathCell cell) const;
    // Whether the terrain tests run: an area, the terrain switch on, finite ends.
    bool TerrainTestable(const Vector3& origin, const Vector3& end) const;
    int UsedCellSide() const { return static_cast<int>(2 * parameters_.sizePixels); }

    char areaFolder_[256] = {};
    int32_t areaNumber_ = 0;
    float sizeMetres_ = 0.0f;
    LandscapeParameters parameters_;
    uint32_t partCount_ = 0;
    uint32_t innerPartCount_ = 0;
    uint32_t visiblePartCount_ = 0;
    float partRadius_ = 0.0f;
    float waterLevel_ = 0.0f;
    Vector3 streamingCentre_;
    float streamRange_ = 0.0f;
    std::unique_ptr<gfx::VertexBuffer> terrainVertexBuffer_;
    std::unique_ptr<gfx::VertexBuffer> waterVertexBuffer_;
    int32_t terrainVertexCount_ = 0, waterVertexCount_ = 0;
    std::vector<uint8_t> coverClearance_; // per cell, row-major; empty before an area is loaded
    // The grid owns the loaded parts; the inner list orders them for updates and draws.
    std::vector<std::unique_ptr<CLandPart>> partGrid_;
    struct StreamCandidate {
        float distance; // from the streaming point to the part, less the part radius
        uint32_t index; // row * parts on line + column
    };
    std::vector<StreamCandidate> streamCandidates_; // StreamParts' work list, sized once per area
    std::array<CLandPart*, kMaxInnerParts> innerParts_ = {};
    float altitude_[kMaxLandscapePixels][kMaxLandscapePixels] = {};
    uint8_t wayPoints_[kWayPointsSide][kWayPointsSide] = {};
    // Grows with every load and release, so an occupancy claimed in one map is never freed in another.
    uint32_t wayPointsSerial_ = 1;
    std::unique_ptr<CPathSearch> pathSearch_;
    int searchCellsLeft_ = -1;
    const ICreatureQuerySource* creatureSource_ = nullptr;
    // The inner parts' own objects, the static query source unless another is registered.
    CInnerPartObjects innerPartObjects_{*this};
    IStaticQuerySource* staticSource_ = &innerPartObjects_;
    QueryFilters filters_;
    LastHit lastHit_;
    uint8_t grass_[kGrassMapBytes] = {};
    std::array<int, 4> textures_ = {-1, -1, -1, -1};
    std::array<ObjectListRecord, kMaxNpcs> npcRecords_ = {};
    std::array<CAliveObject*, kMaxNpcs> npcs_ = {};
    uint32_t npcCount_ = 0;
    gfx::Material terrainMaterial_;
    gfx::Material waterMaterial_;
    CTeleportTable teleports_;
    IWorldHero* hero_ = nullptr;
    ITeleportSequence* teleportSequence_ = nullptr;
    float viewDistance_ = kDefaultViewDistance;
};
