// CPathSearch: the bounded A* search over a way points map (8-connected cells of half a pixel).
// One instance, owned by the landscape, serves every search of the program; searches run one at a
// time and each overwrites the previous result. The search is bounded twice, by 200 open entries
// and by paths under 100 steps; a search whose open list stays short can still flood a long strip
// of ground before it gives up, so callers that share a frame also pass a work limit. It may
// return a path that is not the shortest (the heuristic prefers straight expansions, and a
// diagonal step may squeeze between two blocked cells that touch at a corner). Creatures rely on
// exactly these paths, so the bounds and the tie rules are part of the behaviour.
// The list markers are never cleared per search: the counter gives each search its own "open"
// and "closed" values, and only when it passes 1,000,000 are the markers reset.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

struct PathCell {
    int32_t column = 0, row = 0;
    constexpr bool operator==(const PathCell&) const = default;
};

class CPathSearch {
public:
    static constexpr int kMaxOpenEntries = 200;
    // A found path has fewer than 100 steps.
    static constexpr int kMaxPathSteps = 99;
    static constexpr int kSide = 640;
    static constexpr uint32_t kCounterLimit = 1000000;
    static constexpr uint32_t kCounterStart = 10;

    CPathSearch();
    ~CPathSearch();
    CPathSearch(const CPathSearch&) = delete;
    CPathSearch& operator=(const CPathSearch&) = delete;

    // Searches from `start` to `target` over `cells` (row-major, row stride kSide). Only the first
    // `usedSide` rows and columns are the map: every cell at or beyond it counts as blocked, so a
    // damaged margin never lets a path leave the landscape. A cell is blocked when its byte is not 0.
    // Returns 1 with Path() holding the steps after the start (the target last), or 0 with an empty
    // Path() when the open list runs out or passes 200 entries, or the path would have 100 steps or
    // more. Start and target must lie inside the used map. `maxClosed` (-1: no limit) ends the search
    // with 0 once that many cells are closed: the caller's share of a frame's search work.
    int FindPath(const uint8_t* cells, int usedSide, PathCell start, PathCell target, int maxClosed = -1);
    // Cells the last search closed: the work it did.
    int ClosedCells() const { return closedCells_; }

    std::span<const PathCell> Path() const { return {path_, static_cast<size_t>(pathLength_)}; }
    uint32_t SearchCounter() const { return counter_; }

private:
    // What the search keeps per cell. The marker equals this search's "open" or "closed" value, or
    // anything else for a cell it has not touched; the rest is valid only while it is open or closed.
    struct CellWork {
        int32_t marker;
        int32_t gCost;
        int32_t parent;       // cell index of the predecessor
        int32_t heapPosition; // while open: where its one heap entry sits
    };
    struct HeapEntry {
        int32_t fCost;
        int32_t cell;
    };

    void Place(int position, const HeapEntry& entry);
    void SiftUp(int position, bool equalRises);
    void SiftDown(int position);

    // The open list is checked after every expansion, which can add 8 entries to 200: room for 208
    // (1-based) keeps a capped search inside the heap.
    static constexpr int kHeapCapacity = kMaxOpenEntries + 8 + 1;
    static constexpr int kCells = kSide * kSide;

    // One record per cell, and one heap entry per open cell.
    std::unique_ptr<CellWork[]> work_;
    HeapEntry heap_[kHeapCapacity] = {};
    int heapSize_ = 0;
    uint32_t counter_ = kCounterStart;
    PathCell path_[kMaxPathSteps] = {};
    int32_t pathLength_ = 0;
    int closedCells_ = 0;
};
