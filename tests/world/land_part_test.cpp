#include "area_fixture.h"
#include "landscape_surroundings.h"
#include "render/camera.h"
#include "world/land_part.h"
#include "world/landscape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

// The game camera's view of a target: 40 m back, eye 1.25 x that above, 30 degree field of view.
void LookAt(CCamera& camera, const Vector3& target, float yaw) {
    const float back = 40.0f;
    const Vector3 eye = target + Vector3{-std::sin(yaw) * back, back * 1.25f, -std::cos(yaw) * back};
    camera.SetView(eye, target);
    camera.UpdateStep(1, 0.02f);
}

class Streaming : public ::testing::Test {
protected:
    void SetUp() override {
        fixture.WriteFlatArea(9, {320, 10, 32, 1.0f, 25.0f}, 1.0f);
        ASSERT_EQ(landscape->LoadArea(9), 1);
        camera.Init({0, 50, -40}, {0, 0, 0}, 0.5236f, 4.0f / 3.0f, 1.0f, 500.0f);
        camera.SetSurroundings(&surroundings);
    }
    AreaFixture fixture;
    std::unique_ptr<CLandscape> landscape = std::make_unique<CLandscape>();
    LandscapeSurroundings surroundings{*landscape};
    CCamera camera;
};

TEST_F(Streaming, AcrossTheWholeAreaAtMost64PartsAndNoneVisibleMissing) {
    // Every part of the grid, built once: what the view test would draw from each camera.
    std::vector<CLandPart> probes(100);
    for (uint32_t row = 0; row < 10; ++row)
        for (uint32_t column = 0; column < 10; ++column)
            probes[row * 10 + column].Init(*landscape, column, row, nullptr);
    uint32_t most = 0;
    for (float z = -150; z <= 150; z += 12.5f)
        for (float x = -150; x <= 150; x += 12.5f) {
            LookAt(camera, {x, 0, z}, (x + z) * 0.01f);
            landscape->Update(camera, camera.CentreGroundPoint());
            const uint32_t inner = landscape->InnerPartCount();
            ASSERT_LE(inner, static_cast<uint32_t>(CLandscape::kMaxInnerParts));
            most = std::max(most, inner);
            // Every part of the grid that the view test would draw is loaded.
            for (uint32_t row = 0; row < 10; ++row)
                for (uint32_t column = 0; column < 10; ++column) {
                    if (probes[row * 10 + column].UpdateVisibility(camera, {}) == 0) continue;
                    const CLandPart* loaded = landscape->PartAt(column, row);
                    ASSERT_NE(loaded, nullptr) << "part " << column << "," << row << " seen from " << x << "," << z;
                    EXPECT_EQ(loaded->visible, 1);
                }
            // The part under the camera's target is always among them.
            const uint32_t column = static_cast<uint32_t>((x + 160) / 32), row = static_cast<uint32_t>((160 - z) / 32);
            ASSERT_NE(landscape->PartAt(column, row), nullptr);
        }
    EXPECT_GT(most, 20u);
}

// A max altitude of 100 m makes the part radius 102.5 m and puts all 100 parts in range of any point.
TEST(StreamingHighArea, WithMorePartsInRangeThanTheListHoldsTheNearestAreLoadedInRowOrder) {
    AreaFixture fixture;
    fixture.WriteFlatArea(9, {320, 10, 32, 1.0f, 100.0f}, 1.0f);
    auto landscape = std::make_unique<CLandscape>();
    ASSERT_EQ(landscape->LoadArea(9), 1);
    auto distance = [](const Vector3& point, uint32_t column, uint32_t row) {
        return Distance(point, {column * 32.0f + 16.0f - 160.0f, 0.0f, 160.0f - (row * 32.0f + 16.0f)});
    };
    for (const Vector3& point : {Vector3{-150, 0, -150}, Vector3{140, 0, 20}, Vector3{-150, 0, 150}}) {
        landscape->StreamParts(point);
        ASSERT_EQ(landscape->InnerPartCount(), static_cast<uint32_t>(CLandscape::kMaxInnerParts));
        float farthestLoaded = 0.0f, nearestLeftOut = 1e9f;
        for (uint32_t row = 0; row < 10; ++row)
            for (uint32_t column = 0; column < 10; ++column) {
                const float d = distance(point, column, row);
                if (landscape->PartAt(column, row) != nullptr)
                    farthestLoaded = std::max(farthestLoaded, d);
                else
                    nearestLeftOut = std::min(nearestLeftOut, d);
            }
        EXPECT_LE(farthestLoaded, nearestLeftOut) << point.x << "," << point.z;
    }
    // From scratch the list runs in row order; after a move the parts kept stay in their order and
    // the arrivals follow them in row order.
    landscape->Release();
    ASSERT_EQ(landscape->LoadArea(9), 1);
    landscape->StreamParts({-150, 0, -150});
    auto order = [&] {
        std::vector<uint32_t> indices;
        for (uint32_t i = 0; i < landscape->InnerPartCount(); ++i)
            indices.push_back(landscape->InnerPart(i)->row * 10 + landscape->InnerPart(i)->column);
        return indices;
    };
    const std::vector<uint32_t> first = order();
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
    landscape->StreamParts({-150, 0, 150});
    const std::vector<uint32_t> second = order();
    std::vector<uint32_t> kept, arrived;
    for (const uint32_t index : second)
        (std::find(first.begin(), first.end(), index) != first.end() ? kept : arrived).push_back(index);
    EXPECT_FALSE(kept.empty());
    EXPECT_FALSE(arrived.empty());
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), second.begin()));
    EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
    EXPECT_TRUE(std::is_sorted(arrived.begin(), arrived.end()));
}

TEST_F(Streaming, AnUnmovedCameraStreamsOnceAndASmallMoveNotAgain) {
    LookAt(camera, {10, 0, 10}, 0.0f);
    landscape->Update(camera, {});
    const Vector3 centre = landscape->StreamingCentre();
    EXPECT_FLOAT_EQ(centre.y, 12.5f);
    const CLandPart* first = landscape->InnerPart(0);
    landscape->Update(camera, {});
    EXPECT_EQ(landscape->StreamingCentre(), centre);
    EXPECT_EQ(landscape->InnerPart(0), first);
    LookAt(camera, {12, 0, 10}, 0.0f); // well within a quarter of the stream range
    landscape->Update(camera, {});
    EXPECT_EQ(landscape->StreamingCentre(), centre);
}

TEST_F(Streaming, PartsNearTheTargetAreDrawnEvenBehindTheCamera) {
    LookAt(camera, {0, 0, 0}, 0.0f);
    landscape->Update(camera, {});
    // The part just south of the target lies behind the eye's view direction... but within half the
    // ground-point distance, so it is drawn.
    const CLandPart* part = landscape->PartAt(4, 5);
    ASSERT_NE(part, nullptr);
    EXPECT_LT(part->cameraDistance, 0.5f * camera.GroundPointDistance());
    EXPECT_EQ(part->visible, 1);
    EXPECT_EQ(landscape->VisiblePartCount() > 0, true);
}

TEST_F(Streaming, PickingAGroundPointAndARayPointingUp) {
    LookAt(camera, {20, 0, -30}, 0.0f);
    Vector3 point = {1, 2, 3};
    landscape->PickGroundPlane(camera, 400, 300, point);
    EXPECT_NEAR(point.x, 20.0f, 0.05f);
    EXPECT_NEAR(point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(point.z, -30.0f, 0.05f);
    // Looking up at the sky: the ray meets no ground and the point stays.
    camera.SetView({0, 10, 0}, {0, 60, 5});
    camera.UpdateView();
    point = {1, 2, 3};
    landscape->PickGroundPlane(camera, 400, 300, point);
    EXPECT_EQ(point, (Vector3{1, 2, 3}));
}

TEST(LandPart, IndexListsBoxAndWater) {
    AreaFixture fixture;
    std::vector<float> heights(size_t{kMaxLandscapePixels} * kMaxLandscapePixels, 5.0f);
    heights[40 * kMaxLandscapePixels + 40] = 0.5f; // one vertex below the water level of 1
    fixture.WriteParameters(10, {64, 2, 32, 1.0f, 8.0f});
    fixture.WriteAltitude(10, heights);
    fixture.WriteWayPoints(10, 0);
    auto landscape = std::make_unique<CLandscape>();
    ASSERT_EQ(landscape->LoadArea(10), 1);
    CLandPart part;
    part.Init(*landscape, 1, 1, nullptr);
    EXPECT_STREQ(part.folder, "Data/Landscape/Area10/01_01");
    EXPECT_EQ(part.seed, 1 * 2 + 1 + 100);
    ASSERT_EQ(part.terrainIndices.size(), 32u * 32u * 6u);
    // The list starts at vertex row i x size x (L + 1) + j x size.
    EXPECT_EQ(part.terrainIndices[0], 32u * 65u + 32u);
    const uint32_t firstCell[6] = {2112, 2177, 2113, 2113, 2177, 2178};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(part.terrainIndices[k], firstCell[k]);
    // The water shows only in the six triangles around the low vertex (40, 40): of the four cells
    // around it, the two on its diagonal hold it in one triangle each.
    ASSERT_EQ(part.waterIndices.size(), 6u * 3u);
    for (size_t k = 0; k < part.waterIndices.size(); k += 3)
        EXPECT_TRUE(std::count(&part.waterIndices[k], &part.waterIndices[k] + 3, 40u * 65u + 40u) == 1) << k;
    EXPECT_EQ(part.boxMinimum, (Vector3{0, 0, -32}));
    EXPECT_EQ(part.boxMaximum, (Vector3{32, 8, 0}));
    EXPECT_EQ(part.centre, (Vector3{16, 4, -16}));
    EXPECT_NEAR(part.ownRadius, std::sqrt(16.0f * 16.0f * 2 + 16.0f), 1e-4f);
    CLandPart dry;
    dry.Init(*landscape, 0, 0, nullptr);
    EXPECT_TRUE(dry.waterIndices.empty());
}

// A rolling area: 60 x 60 pixels of 2 m in 3 x 3 parts of 20 cells (blocks of 8, 8 and 4 cells on
// a side), heights between 0 and 16 m about the water level of 2.5 m.
class HillyArea : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<float> heights(size_t{kMaxLandscapePixels} * kMaxLandscapePixels, 0.0f);
        for (uint32_t r = 0; r < 60; ++r)
            for (uint32_t c = 0; c < 60; ++c)
                heights[r * kMaxLandscapePixels + c] = 8.0f + 8.0f * std::sin(r * 0.37f) * std::cos(c * 0.23f);
        fixture.WriteParameters(11, {60, 3, 20, 2.0f, 20.0f});
        fixture.WriteAltitude(11, heights);
        fixture.WriteWayPoints(11, 0);
        ASSERT_EQ(landscape->LoadArea(11), 1);
        vertices = landscape->TerrainVertices();
        for (uint32_t row = 0; row < 3; ++row)
            for (uint32_t column = 0; column < 3; ++column) {
                parts.push_back(std::make_unique<CLandPart>());
                parts.back()->Init(*landscape, column, row, nullptr);
            }
    }
    AreaFixture fixture;
    std::unique_ptr<CLandscape> landscape = std::make_unique<CLandscape>();
    std::vector<TerrainVertex> vertices;
    std::vector<std::unique_ptr<CLandPart>> parts;
};

bool Inside(const Vector3& point, const Vector3 corners[8]) {
    return point.x >= corners[0].x && point.x <= corners[7].x && point.y >= corners[0].y && point.y <= corners[7].y &&
           point.z <= corners[0].z && point.z >= corners[7].z;
}

TEST_F(HillyArea, BlocksFollowEachOtherInBothListsAndEachBoxHoldsItsCellsAndWater) {
    for (const auto& part : parts) {
        ASSERT_EQ(part->blocks.size(), 9u);
        ASSERT_EQ(part->terrainIndices.size(), 20u * 20u * 6u);
        uint32_t next = 0, nextWater = 0;
        std::set<uint32_t> cells;
        for (const TerrainBlock& block : part->blocks) {
            EXPECT_EQ(block.firstIndex, next);
            EXPECT_EQ(block.firstWaterIndex, nextWater);
            next += block.indexCount;
            nextWater += block.waterIndexCount;
            for (uint32_t i = block.firstIndex; i < block.firstIndex + block.indexCount; ++i)
                ASSERT_TRUE(Inside(vertices[part->terrainIndices[i]].position, block.corners))
                    << "part " << part->column << "," << part->row << " index " << i;
            for (uint32_t i = block.firstIndex; i < block.firstIndex + block.indexCount; i += 6)
                cells.insert(part->terrainIndices[i]);
            // The water lies flat at the water level over the block's own cells.
            for (uint32_t i = block.firstWaterIndex; i < block.firstWaterIndex + block.waterIndexCount; ++i) {
                Vector3 point = vertices[part->waterIndices[i]].position;
                point.y = landscape->WaterLevel();
                ASSERT_TRUE(Inside(point, block.corners)) << "water index " << i;
            }
        }
        EXPECT_EQ(next, part->terrainIndices.size());
        EXPECT_EQ(nextWater, part->waterIndices.size());
        EXPECT_EQ(cells.size(), 20u * 20u); // every cell once
    }
    // The edge blocks are 4 cells wide; a box is as low and high as its cells, not the part.
    EXPECT_EQ(parts[0]->blocks[2].indexCount, 8u * 4u * 6u);
    EXPECT_EQ(parts[0]->blocks[8].indexCount, 4u * 4u * 6u);
    EXPECT_GT(parts[4]->blocks[4].corners[0].y, 0.0f);
    EXPECT_LT(parts[4]->blocks[4].corners[7].y, 16.0f);
}

TEST_F(HillyArea, TheWaterListsEveryTriangleWhereTheWaterShowsAndNoOther) {
    // A triangle clear at all three corners is clear all over; any other shows the water somewhere.
    const uint32_t width = 61;
    const auto shows = [&](uint32_t index) { return landscape->WaterAlpha(index / width, index % width) != 0; };
    uint32_t clearLeftOut = 0;
    for (const auto& part : parts) {
        std::set<std::array<uint32_t, 3>> listed, expected;
        for (size_t k = 0; k < part->waterIndices.size(); k += 3)
            listed.insert({part->waterIndices[k], part->waterIndices[k + 1], part->waterIndices[k + 2]});
        EXPECT_EQ(listed.size() * 3, part->waterIndices.size()); // none twice
        for (size_t k = 0; k < part->terrainIndices.size(); k += 6) {
            const uint32_t i = part->terrainIndices[k]; // the cell's north-west vertex
            const float cellLowest = std::min({vertices[i].position.y, vertices[i + 1].position.y,
                                               vertices[i + width].position.y, vertices[i + width + 1].position.y});
            for (const std::array<uint32_t, 3>& triangle : {std::array<uint32_t, 3>{i, i + width, i + 1},
                                                            std::array<uint32_t, 3>{i + 1, i + width, i + width + 1}}) {
                const bool any = shows(triangle[0]) || shows(triangle[1]) || shows(triangle[2]);
                if (any) expected.insert(triangle);
                // Clear triangles of cells that reach down into the water: the banks.
                clearLeftOut += !any && cellLowest < landscape->WaterLevel();
            }
        }
        EXPECT_EQ(listed, expected) << "part " << part->column << "," << part->row;
    }
    EXPECT_GT(clearLeftOut, 0u); // the area has banks whose clear triangles are left out
}

// Whether `point` is inside the camera's view: the view test of a box shrunk to the point.
bool InView(const CCamera& camera, const Vector3& point) {
    const Vector3 corners[8] = {point, point, point, point, point, point, point, point};
    return camera.BoxVisible(corners) != 0;
}

TEST_F(HillyArea, TheViewTestKeepsEveryBlockWithAPointOfItsTrianglesInView) {
    struct Case {
        Vector3 eye, target;
        float fieldOfView;
    };
    const Case cases[] = {
        {{0, 50, -40}, {0, 0, 0}, 0.5236f},   // the game camera's pitch
        {{30, 50, 40}, {-10, 0, 0}, 0.5236f}, // from the north-east
        {{-55, 12, -55}, {20, 4, 20}, 0.9f},  // low across the hills, corner to corner
        {{10, 3, 0}, {-50, 8, 5}, 1.2f},      // among the hills, looking at a slope
        {{5, 80, 5.5f}, {5, 0, 5}, 0.3f},     // nearly straight down, narrow
        {{-20, 18, 50}, {-20, 0, -20}, 0.7f}, // along a column of parts
    };
    std::vector<Case> views(std::begin(cases), std::end(cases));
    // Narrow views from all round, low and high, so that many blocks lie on the edge of a view.
    for (int i = 0; i < 24; ++i) {
        const float angle = static_cast<float>(i) * 0.2618f, height = i % 2 == 0 ? 6.0f : 30.0f;
        views.push_back({{70 * std::cos(angle), height, 70 * std::sin(angle)},
                         {10 * std::sin(angle * 3), 8, 10 * std::cos(angle * 2)},
                         0.15f});
    }
    uint32_t culled = 0;
    for (const Case& c : views) {
        CCamera camera;
        camera.Init(c.eye, c.target, c.fieldOfView, 4.0f / 3.0f, 1.0f, 400.0f);
        camera.SetView(c.eye, c.target);
        camera.UpdateView();
        for (const auto& part : parts) {
            if (part->UpdateVisibility(camera, {}) == 0) continue;
            for (const TerrainBlock& block : part->blocks) {
                culled += block.visible ? 0 : 1;
                bool seen = false;
                for (uint32_t i = block.firstIndex; i < block.firstIndex + block.indexCount && !seen; i += 3) {
                    const Vector3 a = vertices[part->terrainIndices[i]].position,
                                  b = vertices[part->terrainIndices[i + 1]].position,
                                  d = vertices[part->terrainIndices[i + 2]].position;
                    for (const Vector3& p :
                         {a, b, d, (a + b) * 0.5f, (b + d) * 0.5f, (a + d) * 0.5f, (a + b + d) / 3.0f})
                        seen = seen || InView(camera, p);
                }
                EXPECT_TRUE(!seen || block.visible)
                    << "eye " << c.eye.x << "," << c.eye.y << "," << c.eye.z << " part " << part->column << ","
                    << part->row << " block at " << block.corners[0].x << "," << block.corners[0].z;
            }
        }
    }
    EXPECT_GT(culled, 0u); // the cases do leave blocks out
}

TEST(TerrainBlockRuns, NeighbouringKeptBlocksDrawAsOneRunAndEmptyBlocksBreakNone) {
    struct Case {
        std::vector<uint32_t> counts; // indices per block, in list order
        std::vector<bool> kept;
        std::vector<std::pair<uint32_t, uint32_t>> runs;
    };
    const Case cases[] = {
        {{6, 6, 6}, {true, true, true}, {{0, 18}}},
        {{6, 6, 6}, {false, false, false}, {}},
        {{6, 6, 6, 6}, {true, false, true, true}, {{0, 6}, {12, 12}}},
        {{6, 0, 6}, {true, false, true}, {{0, 12}}}, // the empty block between holds nothing to skip
        {{6, 12, 6}, {false, true, false}, {{6, 12}}},
        {{0, 0}, {true, true}, {}},
    };
    for (const Case& c : cases) {
        std::vector<TerrainBlock> blocks(c.counts.size());
        uint32_t first = 0;
        for (size_t i = 0; i < blocks.size(); ++i) {
            blocks[i].firstIndex = first;
            blocks[i].indexCount = c.counts[i];
            blocks[i].visible = c.kept[i];
            first += c.counts[i];
        }
        std::vector<std::pair<uint32_t, uint32_t>> runs;
        ForEachBlockRun(
            blocks, [](const TerrainBlock& b) { return b.visible; },
            [](const TerrainBlock& b) { return std::make_pair(b.firstIndex, b.indexCount); },
            [&](uint32_t at, uint32_t count) { runs.emplace_back(at, count); });
        EXPECT_EQ(runs, c.runs) << "case with " << c.counts.size() << " blocks, first kept " << c.kept[0];
    }
    // Ranges that stop short of the next block's (the main pass leaves the hidden cells at the end of
    // a block to the depth program) draw apart.
    std::vector<TerrainBlock> blocks(3);
    for (uint32_t i = 0; i < 3; ++i) {
        blocks[i].firstIndex = i * 12;
        blocks[i].indexCount = 12;
        blocks[i].hiddenIndexCount = i == 1 ? 6 : 0;
    }
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    ForEachBlockRun(
        blocks, [](const TerrainBlock&) { return true; },
        [](const TerrainBlock& b) { return std::make_pair(b.firstIndex, b.indexCount - b.hiddenIndexCount); },
        [&](uint32_t at, uint32_t count) { runs.emplace_back(at, count); });
    EXPECT_EQ(runs, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 18}, {24, 12}}));
}

} // namespace
