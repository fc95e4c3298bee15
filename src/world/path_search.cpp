#include "world/path_search.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int32_t kStraightStep = 10;
constexpr int32_t kDiagonalStep = 14;
} // namespace

CPathSearch::CPathSearch()
    : marker_(new int32_t[kCells]()), gCost_(new int32_t[kCells]()), parent_(new int32_t[kCells]()),
      itemCell_(new int32_t[kCells + 1]()), fCost_(new int32_t[kCells + 1]()), hCost_(new int32_t[kCells + 1]()) {}

CPathSearch::~CPathSearch() = default;

void CPathSearch::SiftUp(int position, bool equalRises) {
    while (position > 1) {
        const int up = position / 2;
        const int32_t f = fCost_[heap_[position]], upF = fCost_[heap_[up]];
        if (!(f < upF || (equalRises && f == upF))) break;
        std::swap(heap_[position], heap_[up]);
        position = up;
    }
}

void CPathSearch::SiftDown(int position) {
    for (;;) {
        int v = position;
        const int left = 2 * position, right = left + 1;
        if (left <= heapSize_ && fCost_[heap_[left]] <= fCost_[heap_[v]]) v = left;
        if (right <= heapSize_ && fCost_[heap_[right]] <= fCost_[heap_[v]]) v = right;
        if (v == position) return;
        std::swap(heap_[position], heap_[v]);
        position = v;
    }
}

int CPathSearch::FindPath(const uint8_t* cells, int usedSide, PathCell start, PathCell target) {
    usedSide = std::clamp(usedSide, 0, kSide);
    pathLength_ = 0;
    if (counter_ > kCounterLimit) {
        std::fill(marker_.get(), marker_.get() + kCells, 0);
        counter_ = kCounterStart;
    }
    const int32_t openValue = static_cast<int32_t>(counter_ + 1), closedValue = static_cast<int32_t>(counter_ + 2);
    counter_ += 2;
    const auto inside = [usedSide](PathCell c) {
        return c.column >= 0 && c.row >= 0 && c.column < usedSide && c.row < usedSide;
    };
    if (!inside(start) || !inside(target)) return 0;
    const int32_t startCell = start.row * kSide + start.column, targetCell = target.row * kSide + target.column;

    gCost_[startCell] = 0;
    int32_t lastItem = 1;
    itemCell_[1] = startCell;
    hCost_[1] = kStraightStep * (std::abs(start.column - target.column) + std::abs(start.row - target.row));
    fCost_[1] = hCost_[1];
    heap_[1] = 1;
    heapSize_ = 1;

    for (;;) {
        if (heapSize_ == 0) return 0;
        const int32_t parentCell = itemCell_[heap_[1]];
        const int32_t parentRow = parentCell / kSide, parentColumn = parentCell % kSide;
        marker_[parentCell] = closedValue;
        heap_[1] = heap_[heapSize_--];
        SiftDown(1);

        for (int32_t row = parentRow - 1; row <= parentRow + 1; ++row)
            for (int32_t column = parentColumn - 1; column <= parentColumn + 1; ++column) {
                if (!inside({column, row})) continue;
                const int32_t cell = row * kSide + column;
                if (marker_[cell] == closedValue || cells[cell] != 0) continue;
                const int32_t step = row != parentRow && column != parentColumn ? kDiagonalStep : kStraightStep;
                const int32_t g = gCost_[parentCell] + step;
                if (marker_[cell] != openValue) {
                    const int32_t item = ++lastItem;
                    itemCell_[item] = cell;
                    gCost_[cell] = g;
                    hCost_[item] = kStraightStep * (std::abs(column - target.column) + std::abs(row - target.row));
                    fCost_[item] = g + hCost_[item];
                    parent_[cell] = parentCell;
                    heap_[++heapSize_] = item;
                    SiftUp(heapSize_, true);
                    marker_[cell] = openValue;
                } else if (g < gCost_[cell]) {
                    parent_[cell] = parentCell;
                    gCost_[cell] = g;
                    for (int position = 1; position <= heapSize_; ++position)
                        if (itemCell_[heap_[position]] == cell) {
                            fCost_[heap_[position]] = g + hCost_[heap_[position]];
                            SiftUp(position, false);
                            break;
                        }
                }
            }

        if (marker_[targetCell] == openValue) break;
        if (heapSize_ > kMaxOpenEntries) return 0;
    }

    int32_t steps = 0;
    for (int32_t cell = targetCell; cell != startCell; cell = parent_[cell])
        if (++steps > kMaxPathSteps) return 0;
    int32_t index = steps;
    for (int32_t cell = targetCell; cell != startCell; cell = parent_[cell])
        path_[--index] = {cell % kSide, cell / kSide};
    pathLength_ = steps;
    return 1;
}
