#include "walkable_map.h"

#include "objects/object_layout.h"

#include <array>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>

namespace {

constexpr int kSide = static_cast<int>(kWayPointsSide);

std::vector<uint8_t> BuildWayPoints(int area) {
    const AreaTerrain& terrain = TerrainOf(area);
    std::vector<uint8_t> wayPoints = terrain.WayPoints();
    // The static objects' footprints go in before the check, so that no building or fence cuts a
    // planned place off.
    StampObjectFootprints(area, wayPoints);
    const std::vector<area_plan::NamedPoint> mustReach = area_plan::MustReachPoints(terrain.Plan());
    KeepStartRegion(terrain, mustReach, wayPoints);
    return wayPoints;
}

} // namespace

void KeepStartRegion(const AreaTerrain& terrain, std::span<const area_plan::NamedPoint> mustReach,
                     std::vector<uint8_t>& wayPoints) {
    const std::vector<uint8_t> reached = ReachableFromStart(terrain, wayPoints);
    for (const area_plan::NamedPoint& p : mustReach) {
        const WayPointCell cell = CellOf(terrain, p.at.x, p.at.z);
        if (!reached[size_t(cell.row) * kSide + cell.column])
            throw std::runtime_error("area " + std::to_string(terrain.Plan().area) + ": " + p.name +
                                     " cannot be reached on foot from the start");
    }
    for (size_t i = 0; i < wayPoints.size(); ++i)
        if (!reached[i]) wayPoints[i] = kWayPointBlocked;
}

RegionCount CountRegions(const std::vector<uint8_t>& wayPoints) {
    RegionCount count;
    std::vector<uint8_t> seen(wayPoints.size(), 0);
    std::deque<int> open;
    for (int first = 0; first < kSide * kSide; ++first) {
        if (seen[first] || wayPoints[first] != kWayPointFree) continue;
        ++count.regions;
        int size = 0;
        seen[first] = 1;
        open.push_back(first);
        while (!open.empty()) {
            const int at = open.front();
            open.pop_front();
            ++size;
            const int row = at / kSide, column = at % kSide;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int r = row + dy, c = column + dx;
                    if (r < 0 || c < 0 || r >= kSide || c >= kSide) continue;
                    const int next = r * kSide + c;
                    if (seen[next] || wayPoints[next] != kWayPointFree) continue;
                    seen[next] = 1;
                    open.push_back(next);
                }
        }
        count.largest = std::max(count.largest, size);
    }
    return count;
}

const std::vector<uint8_t>& WayPointsOf(int area) {
    static std::array<std::once_flag, area_plan::kAreaCount> once;
    static std::array<std::vector<uint8_t>, area_plan::kAreaCount> built;
    const size_t slot = static_cast<size_t>(area_plan::PlanOf(area).area - 1);
    std::call_once(once[slot], [&] { built[slot] = BuildWayPoints(area); });
    return built[slot];
}
