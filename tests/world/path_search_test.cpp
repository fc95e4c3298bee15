// The bounded A* search on hand-made cell maps.
#include "world/path_search.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kSide = CPathSearch::kSide;

class PathSearch : public ::testing::Test {
protected:
    void Block(int column, int row) { cells[size_t(row) * kSide + column] = 1; }
    int Find(PathCell start, PathCell target, int used = 128) {
        return search->FindPath(cells.data(), used, start, target);
    }
    // Every step goes to a neighbouring free cell inside `used`, and the last is the target.
    void ExpectWalkable(PathCell start, PathCell target, int used = 128) {
        PathCell at = start;
        for (const PathCell& step : search->Path()) {
            EXPECT_LE(std::abs(step.column - at.column), 1);
            EXPECT_LE(std::abs(step.row - at.row), 1);
            EXPECT_FALSE(step == at);
            ASSERT_TRUE(step.column >= 0 && step.row >= 0 && step.column < used && step.row < used);
            EXPECT_EQ(cells[size_t(step.row) * kSide + step.column], 0);
            at = step;
        }
        EXPECT_EQ(at, target);
    }

    std::vector<uint8_t> cells = std::vector<uint8_t>(size_t{kSide} * kSide, 0);
    std::unique_ptr<CPathSearch> search = std::make_unique<CPathSearch>();
};

TEST_F(PathSearch, NeighbouringFreeCellsAreOneStep) {
    for (PathCell target : {PathCell{21, 20}, PathCell{19, 21}, PathCell{20, 19}}) {
        ASSERT_EQ(Find({20, 20}, target), 1);
        ASSERT_EQ(search->Path().size(), 1u);
        EXPECT_EQ(search->Path()[0], target);
    }
}

TEST_F(PathSearch, DiagonalStepSqueezesBetweenCornerTouchingBlocks) {
    Block(11, 10);
    Block(10, 11);
    ASSERT_EQ(Find({10, 10}, {11, 11}), 1);
    ASSERT_EQ(search->Path().size(), 1u);
    EXPECT_EQ(search->Path()[0], (PathCell{11, 11}));
}

TEST_F(PathSearch, GoesRoundAWall) {
    for (int row = 5; row < 40; ++row)
        Block(30, row);
    ASSERT_EQ(Find({25, 20}, {35, 20}), 1);
    ExpectWalkable({25, 20}, {35, 20});
    EXPECT_GT(search->Path().size(), 20u);
}

TEST_F(PathSearch, OpenListAbove200EntriesGivesNoPath) {
    // A wall wider than the search may spread: the way round exists, but costs more than 200 open entries.
    for (int column = 10; column < 118; ++column)
        Block(column, 60);
    EXPECT_EQ(Find({64, 55}, {64, 65}), 0);
    EXPECT_TRUE(search->Path().empty());
    // The same goal with a gap in the wall is found.
    cells[size_t(60) * kSide + 64] = 0;
    EXPECT_EQ(Find({64, 55}, {64, 65}), 1);
    ExpectWalkable({64, 55}, {64, 65});
}

TEST_F(PathSearch, PathsOf100StepsOrMoreAreRefused) {
    // A corridor one cell wide keeps the open list short, so only the step bound ends the search.
    for (int column = 0; column < 128; ++column) {
        Block(column, 9);
        Block(column, 11);
    }
    ASSERT_EQ(Find({0, 10}, {99, 10}), 1);
    EXPECT_EQ(search->Path().size(), 99u);
    ExpectWalkable({0, 10}, {99, 10});
    EXPECT_EQ(Find({0, 10}, {100, 10}), 0);
    EXPECT_TRUE(search->Path().empty());
}

TEST_F(PathSearch, CellsBeyondTheUsedMapAreBlockedWhateverTheirBytes) {
    // The wall closes the used 64 x 64 map; the free bytes of row 64 and beyond must not open a way.
    for (int row = 0; row < 64; ++row)
        Block(32, row);
    EXPECT_EQ(Find({30, 62}, {34, 62}, 64), 0);
    ASSERT_EQ(Find({30, 62}, {34, 62}, 128), 1);
    ExpectWalkable({30, 62}, {34, 62});
    // Start or target outside the used map: no path.
    EXPECT_EQ(Find({30, 64}, {30, 62}, 64), 0);
    EXPECT_EQ(Find({30, 62}, {-1, 62}, 64), 0);
}

TEST_F(PathSearch, ExhaustedOpenListGivesNoPath) {
    for (int d = -1; d <= 1; ++d) {
        Block(50 + d, 49);
        Block(50 + d, 51);
    }
    Block(49, 50);
    Block(51, 50);
    EXPECT_EQ(Find({50, 50}, {60, 50}), 0);
    EXPECT_EQ(Find({60, 50}, {50, 50}), 0);
}

TEST_F(PathSearch, ResultsHoldAcrossTheCounterReset) {
    for (int row = 5; row < 40; ++row)
        Block(30, row);
    ASSERT_EQ(Find({25, 20}, {35, 20}), 1);
    const std::vector<PathCell> first(search->Path().begin(), search->Path().end());
    // Each search adds 2; run until the counter has passed the limit and started again.
    uint32_t previous = search->SearchCounter();
    bool reset = false;
    while (!reset) {
        ASSERT_EQ(Find({25, 20}, {26, 20}), 1);
        reset = search->SearchCounter() < previous;
        previous = search->SearchCounter();
    }
    EXPECT_EQ(search->SearchCounter(), CPathSearch::kCounterStart + 2);
    ASSERT_EQ(Find({25, 20}, {35, 20}), 1);
    EXPECT_EQ(std::vector<PathCell>(search->Path().begin(), search->Path().end()), first);
}

} // namespace
