// Path searches on the generated areas, checked against a plain breadth-first search over the same
// way point cells: a found path is a walk over free neighbouring cells no shorter than the fewest
// steps the breadth-first search needs, and no path is found where that needs 100 steps or more.
#include "resources/pack_manager.h"
#include "world/landscape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// Each area's water is crossed on its bridge: a path from one bank to the other, starting and
// ending a few metres beyond the deck's ends, is found and passes over the deck's middle.
TEST_P(GeneratedPaths, CrossTheWaterOnTheBridge) {
    struct Deck {
        Vector3 from, to;
    };
    // The decks of the area plans.
    const Deck decks[] = {
        {{-11, 0, -61}, {11, 0, -59}}, {{-50, 0, -45}, {-30, 0, -35}}, {{18.4f, 0, -28.8f}, {31.6f, 0, -11.2f}}};
    const Deck& deck = decks[GetParam() - 1];
    const Vector3 along = Normalise(deck.to - deck.from), middle = (deck.from + deck.to) * 0.5f;
    const Vector3 start = landscape->NearestAllowedCell(deck.from - along * 4.0f, deck.from, 0);
    const Vector3 goal = deck.to + along * 4.0f;
    ASSERT_EQ(landscape->GetWayPointValue(start), 0);
    CreaturePath path;
    ASSERT_EQ(landscape->BuildPath(path, start, goal, nullptr, 0.5f, 0), 1);
    float nearestToMiddle = 1e9f;
    for (int i = 0; i < path.count; ++i) {
        EXPECT_EQ(landscape->GetWayPointValue(path.points[i]), 0) << i;
        nearestToMiddle =
            std::min(nearestToMiddle, std::hypot(path.points[i].x - middle.x, path.points[i].z - middle.z));
    }
    EXPECT_LT(nearestToMiddle, 2.0f);
    // Twenty-five metres beside the bridge the water cannot be waded: the search finds no way
    // across within its bounds, or one that goes round by the bridge, each step on a free cell.
    const Vector3 side = Vector3{-along.z, 0, along.x} * 25.0f;
    const Vector3 besideStart = landscape->NearestAllowedCell(start + side, start + side, 0);
    const Vector3 besideGoal = landscape->NearestAllowedCell(goal + side, goal + side, 0);
    CreaturePath beside;
    if (landscape->BuildPath(beside, besideStart, besideGoal, nullptr, 0.5f, 0)) {
        float byTheBridge = 1e9f;
        for (int i = 0; i < beside.count; ++i) {
            EXPECT_EQ(landscape->GetWayPointValue(beside.points[i]), 0) << i;
            byTheBridge =
                std::min(byTheBridge, std::hypot(beside.points[i].x - middle.x, beside.points[i].z - middle.z));
        }
        EXPECT_LT(byTheBridge, 3.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Areas, GeneratedPaths, ::testing::Values(1, 2, 3));

} // namespace
