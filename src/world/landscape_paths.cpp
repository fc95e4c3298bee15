// The way points map queries of CLandscape: cells of world points, paths, free points and the
// footprints creatures claim.
#include "math/game_random.h"
#include "world/landscape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// NearestAllowedCell gives up after this many square rings around its start cell and hands the
// point back unchanged.
constexpr int kNearestCellRings = 199;
constexpr int kRandomFreePointTries = 49;
// Points this far outside the map are all alike; clamping keeps the float to int conversion defined.
constexpr float kFarCell = 1.0e6f;

// Truncation goes toward zero, so -0.4 becomes 0 and not -1. NaN passes through the clamp, so
// callers must rule it out before the conversion.
int TruncatedCell(float f) {
    return static_cast<int>(std::trunc(std::clamp(f, -kFarCell, kFarCell)));
}

float HorizontalDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

} // namespace

// Reduces each cell to one of two values: the margin beyond the used side and every value other
// than free become blocked, so the lookups and the search agree on what can be walked.
void CLandscape::PrepareWayPoints() {
    const int used = UsedCellSide();
    for (int row = 0; row < static_cast<int>(kWayPointsSide); ++row)
        for (int column = 0; column < static_cast<int>(kWayPointsSide); ++column) {
            uint8_t& cell = wayPoints_[row][column];
            cell = row >= used || column >= used || cell != kWayPointFree ? kWayPointBlocked : kWayPointFree;
        }
}

// Guards the indexing of wayPoints_ in the loops below, whose neighbour cells may lie past an
// edge. Without a map no cell is inside.
bool CLandscape::InsideMap(PathCell cell) const {
    const int used = UsedCellSide();
    return sizeMetres_ != 0.0f && cell.column >= 0 && cell.row >= 0 && cell.column < used && cell.row < used;
}

// A cell is half a pixel wide, columns grow with x, and rows grow as z falls. With a map of 100
// and a pixel size of 2, the world origin lies in column 50, row 50. Points off the map read as
// blocked.
uint8_t CLandscape::GetWayPointValue(const Vector3& point) const {
    if (sizeMetres_ == 0.0f) return kWayPointBlocked;
    const float half = sizeMetres_ / 2.0f, cell = parameters_.pixelSize / 2.0f;
    const float column = (half + point.x) / cell, row = (half - point.z) / cell;
    const float used = static_cast<float>(UsedCellSide());
    // Written so that NaN is outside too.
    if (!(column >= 0.0f && column < used && row >= 0.0f && row < used)) return kWayPointBlocked;
    return wayPoints_[static_cast<int>(row)][static_cast<int>(column)];
}

// Unlike GetWayPointValue, this pulls a point off the map to the closest edge cell, so the result
// alone does not tell whether the point was inside.
PathCell CLandscape::CellOf(const Vector3& point) const {
    if (sizeMetres_ == 0.0f) return {};
    const float half = sizeMetres_ / 2.0f, cell = parameters_.pixelSize / 2.0f;
    const int last = UsedCellSide() - 1;
    const float column = (half + point.x) / cell, row = (half - point.z) / cell;
    return {std::isnan(column) ? 0 : std::clamp(TruncatedCell(column), 0, last),
            std::isnan(row) ? 0 : std::clamp(TruncatedCell(row), 0, last)};
}

// The quarter pixel is half a cell. With a map of 100 and a pixel size of 2, cell (50, 50) gives x
// 0.5 and z -0.5, which CellOf maps back to the same cell.
Vector3 CLandscape::CellCentre(PathCell cell) const {
    const float half = sizeMetres_ / 2.0f, pixel = parameters_.pixelSize;
    return {static_cast<float>(cell.column) * pixel / 2.0f - half + pixel / 4.0f, 0.0f,
            half - static_cast<float>(cell.row) * pixel / 2.0f - pixel / 4.0f};
}

int CLandscape::FindPath(PathCell start, PathCell target) {
    const int last = UsedCellSide() - 1;
    // A used side of 0 makes the search refuse at once and leaves an empty path.
    if (sizeMetres_ == 0.0f) return pathSearch_->FindPath(&wayPoints_[0][0], 0, start, target);
    start = {std::clamp(start.column, 0, last), std::clamp(start.row, 0, last)};
    target = {std::clamp(target.column, 0, last), std::clamp(target.row, 0, last)};
    const int found = pathSearch_->FindPath(&wayPoints_[0][0], UsedCellSide(), start, target, searchCellsLeft_);
    // A search closes no more cells than it was given, so the budget can reach 0 but not pass
    // below it. At 0, searches fail before closing a cell; a negative budget means no limit and is
    // left alone.
    if (searchCellsLeft_ > 0) searchCellsLeft_ -= pathSearch_->ClosedCells();
    return found;
}

// Returns 1 with world points to walk, or 0 with an empty path when the goal stays blocked, lies
// in the start cell or cannot be reached.
int CLandscape::BuildPath(CreaturePath& path, const Vector3& from, const Vector3& to, OccupancyBuffer* occupancy,
                          float radius, int shortcutPasses) {
    path.count = 0;
    // The creature's own footprint must not block its way out.
    if (occupancy) VacateCells(*occupancy);
    // A blocked goal moves to the first ring around it that has an open cell, and there to the
    // cell nearest the creature, so it stops on its own side of the obstacle.
    const Vector3 goal = GetWayPointValue(to) != kWayPointFree ? NearestAllowedCell(to, from, 0) : to;
    const PathCell start = CellOf(from), target = CellOf(goal);
    int built = 0;
    if (GetWayPointValue(goal) == kWayPointFree && start != target && FindPath(start, target)) {
        // A start cell blocked by someone else's footprint is not a point to walk to.
        if (wayPoints_[start.row][start.column] == kWayPointFree) path.points[path.count++] = CellCentre(start);
        for (const PathCell& cell : FoundPath())
            path.points[path.count++] = CellCentre(cell);
        // The last cell centre gives way to the exact goal. Start and target differ, so a found
        // path has at least one step and this index is valid.
        path.points[path.count - 1] = goal;

        // Each pass drops the middle one of three neighbouring points when the spot halfway
        // between the outer two is free, then moves on. Over open ground 9 points become 5 after
        // one pass and 3 after two.
        for (int pass = 0; pass < shortcutPasses; ++pass)
            for (int j = 0; j + 2 < path.count; ++j)
                if (GetWayPointValue((path.points[j] + path.points[j + 2]) * 0.5f) == kWayPointFree) {
                    std::copy(path.points.begin() + j + 2, path.points.begin() + path.count,
                              path.points.begin() + j + 1);
                    --path.count;
                }
        // When samples a quarter of a cell apart along the straight line from first to last are
        // all free, the whole path shrinks to those two points.
        if (shortcutPasses > 0 && path.count >= 3) {
            const Vector3 first = path.points[0], last = path.points[path.count - 1];
            const float step = parameters_.pixelSize / 8.0f, length = Distance(first, last);
            const Vector3 direction = Normalise(last - first);
            bool clear = true;
            for (int k = 0; clear && (k + 1) * step < length; ++k)
                clear = GetWayPointValue(first + direction * (k * step)) == kWayPointFree;
            if (clear) {
                path.points[1] = last;
                path.count = 2;
            }
        }
        built = 1;
    }
    // The footprint was given up at the top, so it is claimed again at the old position whether or
    // not a path was found.
    if (occupancy) OccupyCells(from, *occupancy, radius);
    return built;
}

// The ring around the point counts first and the distance to the reference only decides within a
// ring. The point comes back unchanged when nothing is found, so callers must test the result
// again, as BuildPath does.
Vector3 CLandscape::NearestAllowedCell(const Vector3& point, const Vector3& reference, uint8_t threshold) const {
    if (sizeMetres_ == 0.0f || GetWayPointValue(point) <= threshold) return point;
    const float half = sizeMetres_ / 2.0f, cell = parameters_.pixelSize / 2.0f;
    // These cells are not clamped to the map: from a point in column -5, the fifth ring is the
    // first to touch column 0.
    const float fx = (half + point.x) / cell, fy = (half - point.z) / cell;
    if (std::isnan(fx) || std::isnan(fy)) return point;
    const int cx = TruncatedCell(fx), cy = TruncatedCell(fy);
    // Every cell inside ring s - 1 was refused already, so only the ring itself can hold a new one;
    // the scan keeps the row-by-row order, so ties go to the same cell as a scan of the whole square.
    for (int s = 1; s <= kNearestCellRings; ++s) {
        float best = std::numeric_limits<float>::max();
        bool found = false;
        Vector3 bestCentre;
        for (int row = cy - s; row <= cy + s; ++row) {
            const bool edgeRow = row == cy - s || row == cy + s;
            // Top and bottom rows are walked cell by cell, the rows between only at their two
            // ends. Ring 2 visits 5 + 5 + 3 * 2 = 16 cells.
            for (int column = cx - s; column <= cx + s; column += edgeRow ? 1 : 2 * s) {
                const PathCell candidate = {column, row};
                if (!InsideMap(candidate) || wayPoints_[row][column] > threshold) continue;
                const Vector3 centre = CellCentre(candidate);
                const float distance = HorizontalDistance(centre, reference);
                if (distance < best) {
                    best = distance;
                    bestCentre = centre;
                    found = true;
                }
            }
        }
        if (found) return bestCentre;
    }
    return point;
}

// Tries random directions at the given distance from the centre. On failure `out` holds the last
// blocked try, not the centre. Drawing z before x is part of the result for a given random
// sequence.
int CLandscape::RandomFreePoint(const Vector3& centre, Vector3& out, float distance) const {
    out = centre;
    for (int attempt = 0; attempt < kRandomFreePointTries; ++attempt) {
        const float dz = static_cast<float>(GameRand() % 2001 - 1000);
        const float dx = static_cast<float>(GameRand() % 2001 - 1000);
        out = centre + Normalise({dx, 0.0f, dz}) * distance;
        if (GetWayPointValue(out) != kWayPointBlocked) return 1;
    }
    return 0;
}

// Only cells that were free are claimed and marked, so VacateCells later gives back this
// creature's own cells and leaves walls and other footprints alone.
void CLandscape::OccupyCells(const Vector3& position, OccupancyBuffer& occupancy, float radius) {
    VacateCells(occupancy);
    if (sizeMetres_ == 0.0f) return;
    // Half a side of 1 (3 x 3 cells) below a radius of one pixel, else 2 (5 x 5); NaN counts as small.
    const int half = radius / (parameters_.pixelSize / 2.0f) >= 2.0f ? 2 : 1;
    const PathCell centre = CellOf(position);
    occupancy.centre = centre;
    occupancy.mapSerial = wayPointsSerial_;
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx) {
            const PathCell cell = {centre.column + dx, centre.row + dy};
            if (!InsideMap(cell) || wayPoints_[cell.row][cell.column] != kWayPointFree) continue;
            wayPoints_[cell.row][cell.column] = kWayPointBlocked;
            // The offset of 2 is the same for both sizes, so a 3 x 3 claim fills the middle of the
            // buffer and VacateCells can read either.
            occupancy.cells[(dy + 2) * OccupancyBuffer::kSide + dx + 2] = 1;
        }
}

// Marks made on another map are dropped without touching the current one, where the same cells may
// be walls.
void CLandscape::VacateCells(OccupancyBuffer& occupancy) {
    const bool sameMap = occupancy.mapSerial == wayPointsSerial_ && sizeMetres_ != 0.0f;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            uint8_t& mark = occupancy.cells[(dy + 2) * OccupancyBuffer::kSide + dx + 2];
            const PathCell cell = {occupancy.centre.column + dx, occupancy.centre.row + dy};
            if (mark && sameMap && InsideMap(cell)) wayPoints_[cell.row][cell.column] = kWayPointFree;
            mark = 0;
        }
    occupancy.mapSerial = 0;
}
