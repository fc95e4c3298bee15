// Path searches on the generated areas, checked against a plain breadth-first search over the same
// way point cells: a found path is a walk over free neighbouring cells no shorter than the fewest
// steps the breadth-first search needs, and no path is found where that needs 100 steps or more.
#include "resources/pack_manager.h"
#include "world/landscape.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <random>
#include <vector>

extern CPackManager g_PackManager;

namespace {

constexpr int kSide = 640;
constexpr int kUnreached = -1;

// Fewest 8-connected steps from `start` to every free cell, up to `limit` steps.
std::vector<int> StepsFrom(const CLandscape& landscape, PathCell start, int limit) {
    std::vector<int> steps(size_t{kSide} * kSide, kUnreached);
    std::deque<PathCell> open = {start};
    steps[size_t(start.row) * kSide + start.column] = 0;
    while (!open.empty()) {
        const PathCell at = open.front();
        open.pop_front();
        const int next = steps[size_t(at.row) * kSide + at.column] + 1;
        if (next > limit) continue;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const PathCell c = {at.column + dx, at.row + dy};
                if (c.column < 0 || c.row < 0 || c.column >= kSide || c.row >= kSide) continue;
                int& s = steps[size_t(c.row) * kSide + c.column];
                if (s != kUnreached || landscape.WayPoint(c.row, c.column) != 0) continue;
                s = next;
                open.push_back(c);
            }
    }
    return steps;
}

class GeneratedPaths : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        g_PackManager.Open(false);
        ASSERT_EQ(landscape->LoadArea(GetParam()), 1);
    }
    void TearDown() override { g_PackManager.Shutdown(); }
    std::unique_ptr<CLandscape> landscape = std::make_unique<CLandscape>();
};

TEST_P(GeneratedPaths, AgreeWithABreadthFirstOracle) {
    std::mt19937 random(static_cast<uint32_t>(GetParam()) * 7919u);
    int pairs = 0, near = 0, nearFound = 0, found = 0;
    while (pairs < 60) {
        const PathCell start = {static_cast<int>(random() % kSide), static_cast<int>(random() % kSide)};
        if (landscape->WayPoint(start.row, start.column) != 0) continue;
        ++pairs;
        const std::vector<int> steps = StepsFrom(*landscape, start, CPathSearch::kMaxPathSteps + 1);
        for (int goal = 0; goal < 10; ++goal) {
            // Goals up to 60 cells (30 m) away in each direction, free or not.
            const PathCell target = {std::clamp(start.column + static_cast<int>(random() % 121) - 60, 0, kSide - 1),
                                     std::clamp(start.row + static_cast<int>(random() % 121) - 60, 0, kSide - 1)};
            if (target == start) continue;
            const int fewest = steps[size_t(target.row) * kSide + target.column];
            const int result = landscape->FindPath(start, target);
            if (fewest != kUnreached && fewest <= 20) {
                ++near;
                nearFound += result;
            }
            if (!result) {
                EXPECT_TRUE(landscape->FoundPath().empty());
                continue;
            }
            ++found;
            ASSERT_NE(fewest, kUnreached) << "a path to an unreachable cell";
            const auto path = landscape->FoundPath();
            EXPECT_GE(static_cast<int>(path.size()), fewest);
            EXPECT_LE(static_cast<int>(path.size()), CPathSearch::kMaxPathSteps);
            PathCell at = start;
            for (const PathCell& step : path) {
                ASSERT_LE(std::abs(step.column - at.column), 1);
                ASSERT_LE(std::abs(step.row - at.row), 1);
                ASSERT_EQ(landscape->WayPoint(step.row, step.column), 0);
                at = step;
            }
            EXPECT_EQ(at, target);
        }
    }
    // The bounds give up on some reachable goals, but not on most nearby ones.
    EXPECT_GT(found, 0);
    EXPECT_GE(nearFound * 10, near * 9) << nearFound << " of " << near;
}

INSTANTIATE_TEST_SUITE_P(Areas, GeneratedPaths, ::testing::Values(1, 2, 3));

} // namespace
