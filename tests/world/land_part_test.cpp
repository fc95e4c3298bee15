#include "area_fixture.h"
#include "landscape_surroundings.h"
#include "render/camera.h"
#include "world/land_part.h"
#include "world/landscape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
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
                    CLandPart probe;
                    probe.Init(*landscape, column, row, nullptr);
                    if (probe.UpdateVisibility(camera, {}) == 0) continue;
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
    // The four cells around the low vertex (40, 40) have water, both triangles each.
    EXPECT_EQ(part.waterIndices.size(), 4u * 6u);
    EXPECT_EQ(part.boxMinimum, (Vector3{0, 0, -32}));
    EXPECT_EQ(part.boxMaximum, (Vector3{32, 8, 0}));
    EXPECT_EQ(part.centre, (Vector3{16, 4, -16}));
    EXPECT_NEAR(part.ownRadius, std::sqrt(16.0f * 16.0f * 2 + 16.0f), 1e-4f);
    CLandPart dry;
    dry.Init(*landscape, 0, 0, nullptr);
    EXPECT_TRUE(dry.waterIndices.empty());
}

} // namespace
