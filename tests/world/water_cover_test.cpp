// The ground under opaque water: which cells count as covered, how far each stays from the water's
// edge, and that the cells the main pass draws for their depth only are seen through opaque water
// from the eye of the frame.
#include "area_fixture.h"
#include "landscape_surroundings.h"
#include "render/camera.h"
#include "world/land_part.h"
#include "world/landscape.h"
#include "world/water_cover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

// The Chebyshev distance to the nearest uncovered cell or beyond the grid, cell by cell.
uint8_t ClearanceByHand(const std::vector<uint8_t>& covered, int side, int r, int c) {
    if (covered[static_cast<size_t>(r * side + c)] == 0) return 0;
    int nearest = std::min({r + 1, c + 1, side - r, side - c});
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            if (covered[static_cast<size_t>(i * side + j)] == 0)
                nearest = std::min(nearest, std::max(std::abs(i - r), std::abs(j - c)));
    return static_cast<uint8_t>(nearest);
}

TEST(CoverClearance, IsTheDistanceToTheNearestUncoveredCellOrTheGridsEdge) {
    // All covered: rings counting in from the edge.
    const std::vector<uint8_t> full(25, 1);
    EXPECT_EQ(CoverClearance(full, 5),
              (std::vector<uint8_t>{1, 1, 1, 1, 1, 1, 2, 2, 2, 1, 1, 2, 3, 2, 1, 1, 2, 2, 2, 1, 1, 1, 1, 1, 1}));
    // Random grids of several densities against the distance found by hand.
    std::mt19937 random(7);
    for (const int side : {1, 6, 17}) {
        for (const unsigned holesIn : {2u, 9u, 60u}) {
            std::vector<uint8_t> covered(static_cast<size_t>(side * side));
            for (uint8_t& cell : covered)
                cell = random() % holesIn != 0 ? 1 : 0;
            const std::vector<uint8_t> clearance = CoverClearance(covered, static_cast<uint32_t>(side));
            for (int r = 0; r < side; ++r)
                for (int c = 0; c < side; ++c)
                    ASSERT_EQ(clearance[static_cast<size_t>(r * side + c)], ClearanceByHand(covered, side, r, c))
                        << "side " << side << " cell " << r << "," << c;
        }
    }
    // A grid too short for its side is all uncovered.
    EXPECT_EQ(CoverClearance(std::vector<uint8_t>(3, 1), 2), (std::vector<uint8_t>(3, 0)));
}

TEST(CoverRatio, GrowsWithTheClearanceAndShrinksWithTheDepth) {
    EXPECT_FLOAT_EQ(CoverRatio(1, 2.0f, 2.0f), 0.0f); // an uncovered neighbour: only straight down
    EXPECT_FLOAT_EQ(CoverRatio(4, 2.0f, 2.0f), 3.0f);
    EXPECT_FLOAT_EQ(CoverRatio(4, 1.0f, 2.0f), 1.5f);
    EXPECT_LT(CoverRatio(0, 1.0f, 2.0f), 0.0f);
}

// A river valley: 60 x 60 pixels of 2 m in 3 x 3 parts of 20 cells, the water level at 2.5 m, a
// floor 0 to 0.3 m high eleven cells wide, banks rising half a metre a metre to 12 m.
class RiverArea : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<float> heights(size_t{kMaxLandscapePixels} * kMaxLandscapePixels, 0.0f);
        for (int r = 0; r < 60; ++r)
            for (int c = 0; c < 60; ++c)
                heights[static_cast<size_t>(r) * kMaxLandscapePixels + static_cast<size_t>(c)] =
                    std::clamp(std::abs(c - 30) - 5.0f, 0.0f, 12.0f) + 0.15f + 0.15f * std::sin(r * 0.7f);
        fixture.WriteParameters(12, {60, 3, 20, 2.0f, 20.0f});
        fixture.WriteAltitude(12, heights);
        fixture.WriteWayPoints(12, 0);
        ASSERT_EQ(landscape->LoadArea(12), 1);
        ASSERT_FLOAT_EQ(landscape->WaterLevel(), 2.5f);
        camera.SetSurroundings(&surroundings);
    }
    // The grid cell under world point (x, z).
    bool Covered(float x, float z) const {
        const float half = landscape->SizeMetres() / 2.0f;
        const auto row = static_cast<int>(std::floor((half - z) / 2.0f)),
                   column = static_cast<int>(std::floor((x + half) / 2.0f));
        if (row < 0 || column < 0 || row >= 60 || column >= 60) return false;
        return landscape->CoverClearanceAt(static_cast<uint32_t>(row), static_cast<uint32_t>(column)) != 0;
    }
    AreaFixture fixture;
    std::unique_ptr<CLandscape> landscape = std::make_unique<CLandscape>();
    LandscapeSurroundings surroundings{*landscape};
    CCamera camera;
};

TEST_F(RiverArea, TheCellsLastInEachBlockAreExactlyThoseUnderOpaqueWaterAtAllFourCorners) {
    // The alpha the queries use is the one the water vertices hold.
    const std::vector<WaterVertex> water = landscape->WaterVertices();
    for (uint32_t r = 0; r <= 60; ++r)
        for (uint32_t c = 0; c <= 60; ++c)
            ASSERT_EQ(landscape->WaterAlpha(r, c), water[r * 61 + c].diffuse >> 24) << r << "," << c;
    const std::vector<TerrainVertex> vertices = landscape->TerrainVertices();
    uint32_t hiddenCells = 0;
    for (uint32_t row = 0; row < 3; ++row)
        for (uint32_t column = 0; column < 3; ++column) {
            CLandPart part;
            part.Init(*landscape, column, row, nullptr);
            for (const TerrainBlock& block : part.blocks) {
                ASSERT_TRUE(std::is_sorted(block.coverRatios.begin(), block.coverRatios.end()));
                const uint32_t cells = block.indexCount / 6, covered = static_cast<uint32_t>(block.coverRatios.size());
                hiddenCells += covered;
                for (uint32_t k = 0; k < cells; ++k) {
                    const uint32_t northWest = part.terrainIndices[block.firstIndex + k * 6];
                    const uint32_t r = northWest / 61, c = northWest % 61;
                    const bool opaque = landscape->WaterAlpha(r, c) == 255 && landscape->WaterAlpha(r, c + 1) == 255 &&
                                        landscape->WaterAlpha(r + 1, c) == 255 &&
                                        landscape->WaterAlpha(r + 1, c + 1) == 255;
                    EXPECT_EQ(opaque, k >= cells - covered) << "cell " << r << "," << c;
                }
            }
        }
    EXPECT_GT(hiddenCells, 200u);
}

TEST_F(RiverArea, GroundDrawnForItsDepthOnlyIsSeenThroughOpaqueWaterFromTheEye) {
    struct Case {
        Vector3 eye, target;
        bool hidesSome;
    };
    const Case cases[] = {
        {{0, 50, -40}, {0, 0, 0}, true},     // the game camera's pitch, across the river
        {{0, 50, 40}, {0, 0, 0}, true},      // along it
        {{-10, 30, 0}, {5, 0, 5}, true},     // steep, close
        {{-50, 8, -50}, {30, 0, 30}, false}, // low over the bank: too flat a view for any
        {{0, 3.5f, -40}, {0, 2, 40}, false}, // a metre over the water: nothing hidden
        {{0, 2.0f, -20}, {0, 0, 20}, false}, // under the water level
    };
    const float level = landscape->WaterLevel();
    for (const Case& c : cases) {
        camera.Init(c.eye, c.target, 0.5236f, 4.0f / 3.0f, 0.25f, 400.0f);
        camera.SetView(c.eye, c.target);
        camera.UpdateStep(1, 0.02f); // keeps the eye over the ground
        const Vector3 eye = camera.Eye();
        landscape->Update(camera, c.target);
        uint32_t hidden = 0;
        for (uint32_t i = 0; i < landscape->InnerPartCount(); ++i) {
            const CLandPart& part = *landscape->InnerPart(i);
            for (const TerrainBlock& block : part.blocks) {
                if (part.visible == 0 || !block.visible) continue;
                hidden += block.hiddenIndexCount / 6;
                const uint32_t end = block.firstIndex + block.indexCount;
                for (uint32_t k = end - block.hiddenIndexCount; k < end; k += 6) {
                    const uint32_t northWest = part.terrainIndices[k];
                    const float x = static_cast<float>(northWest % 61) * 2.0f - 60.0f,
                                z = 60.0f - static_cast<float>(northWest / 61) * 2.0f;
                    // Corners and inner points of the cell, at their ground height.
                    for (const float u : {0.0f, 0.5f, 1.0f, 1.999f})
                        for (const float v : {0.0f, 0.5f, 1.0f, 1.999f}) {
                            const Vector3 ground{x + u, landscape->GetHeight({x + u, 0, z - v}), z - v};
                            const float t = (eye.y - level) / (eye.y - ground.y);
                            const Vector3 entry = eye + (ground - eye) * t;
                            for (const float dx : {-0.01f, 0.01f})
                                for (const float dz : {-0.01f, 0.01f})
                                    ASSERT_TRUE(Covered(entry.x + dx, entry.z + dz))
                                        << "eye " << eye.x << "," << eye.y << "," << eye.z << " ground " << ground.x
                                        << "," << ground.z << " entry " << entry.x << "," << entry.z;
                        }
                }
            }
        }
        EXPECT_EQ(hidden > 0, c.hidesSome) << "eye " << eye.x << "," << eye.y << "," << eye.z;
    }
}

} // namespace
