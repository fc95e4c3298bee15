/*
 * Finds paths on a grid with A*, using a 1-based binary heap as the open list. FindPath takes the
 * cheapest open cell, closes it, opens or improves its neighbours, and stops as soon as the target
 * is opened; it then follows the parent indices back to fill the path. Entries settle through
 * Place, which records their position in the cell, so a cheaper route to an open cell can be
 * re-sorted without searching the heap.
 */
#include "world/path_search.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Whole-number costs in the ratio 1 to 1.4, close to the true length of a diagonal.
constexpr int32_t kStraightStep = 10;
constexpr int32_t kDiagonalStep = 14;
} // namespace

// The empty parentheses zero the records. Marker 0 matches no search, since the first one uses 11
// and 12.
CPathSearch::CPathSearch() : work_(new CellWork[kCells]()) {}

CPathSearch::~CPathSearch() = default;

void CPathSearch::Place(int position, const HeapEntry& entry) {
    heap_[position] = entry;
    work_[entry.cell].heapPosition = position;
}

// A newly opened cell rises past equal costs, so the latest of equals is expanded first; an
// improved cell stops below them. Changing this changes the paths found.
void CPathSearch::SiftUp(int position, bool equalRises) {
    const HeapEntry entry = heap_[position];
    while (position > 1) {
        const int up = position / 2;
        const int32_t upF = heap_[up].fCost;
        if (!(entry.fCost < upF || (equalRises && entry.fCost == upF))) break;
        Place(position, heap_[up]);
        position = up;
    }
    Place(position, entry);
}

void CPathSearch::SiftDown(int position) {
    const HeapEntry entry = heap_[position];
    for (;;) {
        // The entry moving down is compared as if it still sat at `position`: the same choices as
        // swapping it step by step.
        int v = position;
        int32_t vF = entry.fCost;
        const int left = 2 * position, right = left + 1;
        // Equal costs count as smaller, so an equal child moves up and the right child wins a tie:
        // under an entry of 50 with two children of 40, the right one rises.
        if (left <= heapSize_ && heap_[left].fCost <= vF) {
            v = left;
            vF = heap_[left].fCost;
        }
        if (right <= heapSize_ && heap_[right].fCost <= vF) v = right;
        if (v == position) break;
        Place(position, heap_[v]);
        position = v;
    }
    Place(position, entry);
}

int CPathSearch::FindPath(const uint8_t* cells, int usedSide, PathCell start, PathCell target, int maxClosed) {
    usedSide = std::clamp(usedSide, 0, kSide);
    pathLength_ = 0;
    closedCells_ = 0;
    if (counter_ > kCounterLimit) {
        for (int i = 0; i < kCells; ++i)
            work_[i].marker = 0;
        counter_ = kCounterStart;
    }
    const int32_t openValue = static_cast<int32_t>(counter_ + 1), closedValue = static_cast<int32_t>(counter_ + 2);
    counter_ += 2;
    const auto inside = [usedSide](int32_t column, int32_t row) {
        return column >= 0 && row >= 0 && column < usedSide && row < usedSide;
    };
    if (!inside(start.column, start.row) || !inside(target.column, target.row)) return 0;
    // Every step moves at most one cell on each axis: a target this far away can only be reached
    // by a path of 100 steps or more, which the search refuses anyway.
    if (std::max(std::abs(target.column - start.column), std::abs(target.row - start.row)) > kMaxPathSteps) return 0;
    const int32_t startCell = start.row * kSide + start.column, targetCell = target.row * kSide + target.column;
    // A diagonal neighbour is estimated at 20 although the step costs 14, so the estimate can
    // exceed the real cost.
    const auto heuristic = [&target](int32_t column, int32_t row) {
        return kStraightStep * (std::abs(column - target.column) + std::abs(row - target.row));
    };

    // The start's own byte is not tested, so a search can leave a blocked cell. Its parent stays
    // unset because the walk back stops there.
    work_[startCell].gCost = 0;
    heapSize_ = 1;
    heap_[1] = {heuristic(start.column, start.row), startCell};

    for (;;) {
        // A limit of -1 never equals the count, so it means no limit; 0 stops before the first
        // cell is closed.
        if (heapSize_ == 0 || closedCells_ == maxClosed) return 0;
        ++closedCells_;
        const int32_t parentCell = heap_[1].cell;
        const int32_t parentRow = parentCell / kSide, parentColumn = parentCell % kSide;
        CellWork& parent = work_[parentCell];
        parent.marker = closedValue;
        heap_[1] = heap_[heapSize_--];
        if (heapSize_ > 0) SiftDown(1);

        for (int32_t row = parentRow - 1; row <= parentRow + 1; ++row)
            for (int32_t column = parentColumn - 1; column <= parentColumn + 1; ++column) {
                if (!inside(column, row)) continue;
                const int32_t cell = row * kSide + column;
                CellWork& next = work_[cell];
                if (next.marker == closedValue || cells[cell] != 0) continue;
                const int32_t step = row != parentRow && column != parentColumn ? kDiagonalStep : kStraightStep;
                const int32_t g = parent.gCost + step;
                if (next.marker != openValue) {
                    next.marker = openValue;
                    next.gCost = g;
                    next.parent = parentCell;
                    ++heapSize_;
                    heap_[heapSize_] = {g + heuristic(column, row), cell};
                    SiftUp(heapSize_, true);
                } else if (g < next.gCost) {
                    next.parent = parentCell;
                    next.gCost = g;
                    heap_[next.heapPosition].fCost = g + heuristic(column, row);
                    // The cost only fell, so the entry can only need to move up.
                    SiftUp(next.heapPosition, false);
                }
            }

        // A target equal to the start is closed but never opened, so such a search ends with 0.
        if (work_[targetCell].marker == openValue) break;
        if (heapSize_ > kMaxOpenEntries) return 0;
    }

    int32_t steps = 0;
    // The first walk only counts, so a path too long for path_ is refused before anything is
    // written. The second fills it from the back, leaving the first step at index 0.
    for (int32_t cell = targetCell; cell != startCell; cell = work_[cell].parent)
        if (++steps > kMaxPathSteps) return 0;
    int32_t index = steps;
    for (int32_t cell = targetCell; cell != startCell; cell = work_[cell].parent)
        path_[--index] = {cell % kSide, cell / kSide};
    pathLength_ = steps;
    return 1;
}
