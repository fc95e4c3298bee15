// CPathSearch: the bounded A* search over a way points map (8-connected cells of half a pixel).
// One instance, owned by the landscape, serves every search of the program; searches run one at a
// time and each overwrites the previous result. The search is bounded twice, by 200 open entries
// and by paths under 100 steps, so a frame with many creatures planning stays short; it may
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
    // more. Start and target must lie inside the used map.
    int FindPath(const uint8_t* cells, int usedSide, PathCell start, PathCell target);

    std::span<const PathCell> Path() const { return {path_, static_cast<size_t>(pathLength_)}; }
    uint32_t SearchCounter() const { return counter_; }

private:
    void SiftUp(int position, bool equalRises);
    void SiftDown(int position);

    // The open list is checked after every expansion, which can add 8 entries to 200: room for 208
    // (1-based) keeps a capped search inside the heap.
    static constexpr int kHeapCapacity = kMaxOpenEntries + 8 + 1;
    static constexpr int kCells = kSide * kSide;

    // Per cell.
    std::unique_ptr<int32_t[]> marker_, gCost_, parent_;
    // Per item number: every cell opened in one search gets one, so up to one per cell.
    std::unique_ptr<int32_t[]> itemCell_, fCost_, hCost_;
    int32_t heap_[kHeapCapacity] = {};
    int heapSize_ = 0;
    uint32_t counter_ = kCounterStart;
    PathCell path_[kMaxPathSteps] = {};
    int32_t pathLength_ = 0;
};
