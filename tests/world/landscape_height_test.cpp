#include "area_fixture.h"
#include "world/landscape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr int kArea = 7;
constexpr uint32_t kSide = 64; // 64 m across: x and z from -32 to 32
const LandscapeParameters kParameters{kSide, 2, 32, 1.0f, 20.0f};

// Height of grid vertex (r, c): flat at 5 in the west half, a ramp rising 1 m per column in the
// east half, and one pixel (rows 10..11, columns 10..11) whose south-east corner stands at 9.
float FixtureHeight(uint32_t r, uint32_t c) {
    if (r == 11 && c == 11) return 9.0f;
    return c < 32 ? 5.0f : 5.0f + static_cast<float>(c - 32) * 0.25f;
}

class LandscapeHeight : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<float> heights(size_t{kMaxLandscapePixels} * kMaxLandscapePixels, 0.0f);
        for (uint32_t r = 0; r < kSide; ++r)
            for (uint32_t c = 0; c < kSide; ++c)
                heights[r * kMaxLandscapePixels + c] = FixtureHeight(r, c);
        fixture.WriteParameters(kArea, kParameters);
        fixture.WriteAltitude(kArea, heights);
        fixture.WriteWayPoints(kArea, 0);
        ASSERT_EQ(landscape->LoadArea(kArea), 1);
    }
    // World x of grid column c, world z of grid row r.
    static float X(float c) { return c - 32.0f; }
    static float Z(float r) { return 32.0f - r; }

    AreaFixture fixture;
    std::unique_ptr<CLandscape> landscape = std::make_unique<CLandscape>();
};

TEST(LandscapeHeightEmpty, NoAreaLoadedGivesZero) {
    auto landscape = std::make_unique<CLandscape>();
    EXPECT_EQ(landscape->GetHeight({3, 0, 4}), 0.0f);
    EXPECT_EQ(landscape->GetCellHeight({3, 0, 4}), 0.0f);
}

TEST_F(LandscapeHeight, FlatPixelsGiveTheirHeightEverywhere) {
    for (float dx : {0.1f, 0.5f, 0.9f})
        for (float dz : {0.1f, 0.5f, 0.9f})
            EXPECT_FLOAT_EQ(landscape->GetHeight({X(4 + dx), 0, Z(20 + dz)}), 5.0f);
}

TEST_F(LandscapeHeight, PointsOutsideTakeTheNearestEdge) {
    EXPECT_FLOAT_EQ(landscape->GetCellHeight({500, 0, Z(20.5f)}), FixtureHeight(20, 63));
    EXPECT_FLOAT_EQ(landscape->GetCellHeight({-500, 0, 500}), FixtureHeight(0, 0));
    EXPECT_FLOAT_EQ(landscape->GetHeight({-500, 0, -500}), 5.0f);
    EXPECT_NEAR(landscape->GetHeight({500, 0, Z(20.5f)}), FixtureHeight(20, 63), 1e-4f);
}

TEST_F(LandscapeHeight, HugeAndNotANumberPositionsReadTheEdgeCells) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct Case {
        float x, z;
        uint32_t row, column;
    } cases[] = {
        {X(40.5f), 3.0e9f, 0, 40},  {X(40.5f), -3.0e9f, 63, 40}, {3.0e9f, Z(11.5f), 11, 63},
        {-3.0e9f, Z(11.5f), 11, 0}, {1.0e38f, -1.0e38f, 63, 63}, {inf, inf, 0, 63},
        {-inf, -inf, 63, 0},        {nan, Z(11.5f), 11, 0},      {X(40.5f), nan, 0, 40},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(landscape->GetCellHeight({c.x, 0, c.z}), FixtureHeight(c.row, c.column)) << c.x << "," << c.z;
        EXPECT_TRUE(std::isfinite(landscape->GetHeight({c.x, 0, c.z}))) << c.x << "," << c.z;
    }
}

TEST_F(LandscapeHeight, CellHeightIsTheNorthWestCorner) {
    EXPECT_FLOAT_EQ(landscape->GetCellHeight({X(40.7f), 0, Z(3.2f)}), FixtureHeight(3, 40));
    EXPECT_FLOAT_EQ(landscape->GetCellHeight({X(10.5f), 0, Z(10.5f)}), FixtureHeight(10, 10));
}

TEST_F(LandscapeHeight, OnASlopeAVertexReadsSlightlyAboveItsAltitude) {
    // The quad is enlarged by 0.1 m while keeping its corner heights: at a vertex of the ramp the
    // height is 0.1 / 1.2 of a pixel's rise above the vertex.
    const float rise = 0.25f, expected = FixtureHeight(5, 40) + rise * 0.1f / 1.2f;
    EXPECT_NEAR(landscape->GetHeight({X(40), 0, Z(5.5f)}), expected, 1e-4f);
    EXPECT_GT(landscape->GetHeight({X(40), 0, Z(5.5f)}), FixtureHeight(5, 40));
}

TEST_F(LandscapeHeight, NegativeBordersKeepCornersAndHeightsTogether) {
    // Column 20 lies at x = -12: its height must follow the same rule as a vertex at positive x.
    auto ramp = [](uint32_t c) { return 5.0f + static_cast<float>(c) * 0.25f; };
    std::vector<float> heights(size_t{kMaxLandscapePixels} * kMaxLandscapePixels, 0.0f);
    for (uint32_t r = 0; r < kSide; ++r)
        for (uint32_t c = 0; c < kSide; ++c)
            heights[r * kMaxLandscapePixels + c] = ramp(c);
    fixture.WriteAltitude(kArea, heights);
    ASSERT_EQ(landscape->LoadArea(kArea), 1);
    const float step = 0.25f * 0.1f / 1.2f;
    EXPECT_NEAR(landscape->GetHeight({X(20), 0, Z(5.5f)}), ramp(20) + step, 1e-4f);
    EXPECT_NEAR(landscape->GetHeight({X(40), 0, Z(5.5f)}), ramp(40) + step, 1e-4f);
    // Rows work the same way on the positive z side (row 10 is at z = 22).
    EXPECT_NEAR(landscape->GetHeight({X(20.5f), 0, Z(10)}), ramp(20) + 0.125f, 1e-3f);
}

TEST_F(LandscapeHeight, BordersAndTheDiagonalTakeTheHigherTriangle) {
    // Pixel (10, 10): NW, NE, SW corners at 5, SE corner at 9. On the diagonal both triangles are hit
    // and agree on 5; into the south-east triangle the height rises, into the north-west one not.
    EXPECT_NEAR(landscape->GetHeight({X(10.5f), 0, Z(10.5f)}), 5.0f, 1e-4f);
    EXPECT_GT(landscape->GetHeight({X(10.75f), 0, Z(10.75f)}), 6.0f);
    EXPECT_NEAR(landscape->GetHeight({X(10.25f), 0, Z(10.25f)}), 5.0f, 1e-4f);
    // A point on the pixel's west border belongs to this pixel's quad, its heights those of pixel (10, 10).
    EXPECT_NEAR(landscape->GetHeight({X(10), 0, Z(10.25f)}), 5.0f, 1e-4f);
}

} // namespace
