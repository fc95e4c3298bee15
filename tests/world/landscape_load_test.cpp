#include "app/configuration.h"
#include "app/debug_log.h"
#include "area_fixture.h"
#include "world/landscape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr int kArea = 8;
const LandscapeParameters kParameters{64, 2, 32, 1.0f, 8.0f};

struct LandscapeLoad : public ::testing::Test {
    AreaFixture fixture;
    std::unique_ptr<CLandscape> landscape = std::make_unique<CLandscape>();
};

TEST_F(LandscapeLoad, CompleteAreaLoadsAndDerivesItsValues) {
    fixture.WriteFlatArea(kArea, kParameters, 2.0f);
    ASSERT_EQ(landscape->LoadArea(kArea), 1);
    EXPECT_STREQ(landscape->AreaFolder(), "Data/Landscape/Area08");
    EXPECT_FLOAT_EQ(landscape->SizeMetres(), 64.0f);
    EXPECT_EQ(landscape->PartCount(), 4u);
    EXPECT_FLOAT_EQ(landscape->WaterLevel(), 1.0f);
    EXPECT_NEAR(landscape->PartRadius(), std::sqrt(16.0f * 16.0f * 2 + 64.0f), 1e-4f);
    EXPECT_FLOAT_EQ(landscape->StreamRange(), 2 * landscape->PartRadius());
    EXPECT_NEAR(landscape->GetHeight({1, 0, 1}), 2.0f, 1e-5f);
    landscape->Release();
    EXPECT_EQ(landscape->SizeMetres(), 0.0f);
    EXPECT_EQ(landscape->GetHeight({1, 0, 1}), 0.0f);
}

TEST_F(LandscapeLoad, EachMissingRequiredFileLeavesAnEmptyLandscapeAndIsNamed) {
    g_Config.debugOut = 1;
    for (const char* missing : {"LandscapeData.obj", "AltitudeMap.dat", "WayPointsMap.dat"}) {
        fixture.WriteFlatArea(kArea, kParameters, 2.0f);
        std::filesystem::remove(std::string("Data/Landscape/Area08/") + missing);
        DebugLog(nullptr);
        testing::internal::CaptureStderr();
        EXPECT_EQ(landscape->LoadArea(kArea), 0) << missing;
        const std::string errors = testing::internal::GetCapturedStderr();
        const std::string named = std::string("Data/Landscape/Area08/") + missing + ": missing";
        EXPECT_NE(errors.find(named), std::string::npos) << errors;
        std::ifstream log("debug.txt");
        const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        EXPECT_NE(logged.find(named), std::string::npos) << logged;
        EXPECT_EQ(landscape->SizeMetres(), 0.0f) << missing;
        EXPECT_EQ(landscape->GetHeight({1, 0, 1}), 0.0f) << missing;
        landscape->StreamParts({0, 0, 0});
        EXPECT_EQ(landscape->InnerPartCount(), 0u) << missing;
    }
    EXPECT_EQ(landscape->LoadArea(42), 0);
    g_Config.debugOut = 0;
}

TEST_F(LandscapeLoad, MapReadsOutsideTheLandscapeAndAfterReleaseAreBlockedOrZero) {
    fixture.WriteFlatArea(kArea, kParameters, 2.0f); // 64 pixels: 128 x 128 way point cells, all free
    fixture.WriteAltitude(kArea, std::vector<float>(size_t{kMaxLandscapePixels} * kMaxLandscapePixels, 2.0f));
    ASSERT_EQ(landscape->LoadArea(kArea), 1);
    EXPECT_EQ(landscape->WayPoint(127, 127), kWayPointFree);
    for (const auto& [row, column] : {std::pair{128u, 0u}, {0u, 128u}, {640u, 5u}, {5u, 4000000000u}})
        EXPECT_EQ(landscape->WayPoint(row, column), kWayPointBlocked) << row << "," << column;
    EXPECT_FLOAT_EQ(landscape->AltitudeAt(319, 0), 2.0f);
    for (const auto& [row, column] : {std::pair{320u, 0u}, {0u, 320u}, {4000000000u, 1u}})
        EXPECT_EQ(landscape->AltitudeAt(row, column), 0.0f) << row << "," << column;

    landscape->Release();
    for (const auto& [row, column] : {std::pair{0u, 0u}, {127u, 127u}, {639u, 639u}})
        EXPECT_EQ(landscape->WayPoint(row, column), kWayPointBlocked) << row << "," << column;
    EXPECT_EQ(landscape->AltitudeAt(5, 5), 0.0f);

    // A short way points file of the next area leaves the rest of its cells blocked, not the old ones free.
    fixture.Write(kArea, "WayPointsMap.dat", std::string(10, '\0'));
    ASSERT_EQ(landscape->LoadArea(kArea), 1);
    EXPECT_EQ(landscape->WayPoint(0, 9), kWayPointFree);
    EXPECT_EQ(landscape->WayPoint(0, 10), kWayPointBlocked);
}

TEST_F(LandscapeLoad, HeightsAndMaxAltitudeOutsideTheirRangesAreClamped) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    std::vector<float> heights(size_t{kMaxLandscapePixels} * kMaxLandscapePixels, 2.0f);
    const float damaged[] = {-5.0f, 9.0f, 1.0e30f, -inf, inf, nan};
    for (size_t i = 0; i < std::size(damaged); ++i)
        heights[i] = damaged[i];
    fixture.WriteFlatArea(kArea, kParameters, 2.0f); // max altitude 8 m
    fixture.WriteAltitude(kArea, heights);
    ASSERT_EQ(landscape->LoadArea(kArea), 1);
    const float expected[] = {0.0f, 8.0f, 8.0f, 0.0f, 8.0f, 0.0f};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(landscape->AltitudeAt(0, static_cast<uint32_t>(i)), expected[i]) << damaged[i];
    EXPECT_EQ(landscape->AltitudeAt(0, 6), 2.0f);

    // A max altitude of 1e20 m is lowered to the limit, so the part radius stays finite and parts stream.
    fixture.WriteParameters(kArea, {64, 2, 32, 1.0f, 1.0e20f});
    ASSERT_EQ(landscape->LoadArea(kArea), 1);
    EXPECT_EQ(landscape->Parameters().maxAltitude, kMaxAltitudeLimit);
    EXPECT_TRUE(std::isfinite(landscape->StreamRange()));
    landscape->StreamParts({0, 0, 0});
    EXPECT_EQ(landscape->InnerPartCount(), 4u);
}

TEST_F(LandscapeLoad, ParametersPastTheMapsFailTheArea) {
    fixture.WriteFlatArea(kArea, {400, 10, 40, 1.0f, 8.0f}, 2.0f);
    EXPECT_EQ(landscape->LoadArea(kArea), 0);
    fixture.WriteParameters(kArea, {64, 2, 32, 0.0f, 8.0f});
    EXPECT_EQ(landscape->LoadArea(kArea), 0);
    EXPECT_EQ(landscape->SizeMetres(), 0.0f);
}

TEST_F(LandscapeLoad, OversizedMapsAreReadOnlyAsFarAsTheirArrays) {
    fixture.WriteFlatArea(kArea, kParameters, 2.0f);
    // The bytes beyond each map would land in the next map (way points after altitude, grass after
    // way points) if the read were not bounded.
    fixture.WriteAltitude(kArea, std::vector<float>(size_t{kMaxLandscapePixels} * kMaxLandscapePixels, 2.0f), 5000);
    fixture.WriteWayPoints(kArea, 1, 5000);
    fixture.Write(kArea, "Map_Grass.dat", std::string(64 * 64, '\x3f') + std::string(9000, '\x70'));
    ASSERT_EQ(landscape->LoadArea(kArea), 1);
    EXPECT_FLOAT_EQ(landscape->AltitudeAt(319, 319), 2.0f);
    EXPECT_EQ(landscape->WayPoint(639, 639), 1);
    EXPECT_EQ(landscape->GrassAt(63, 63), 0x3f);
    EXPECT_EQ(landscape->GrassAt(0, 0), 0x3f);
}

TEST_F(LandscapeLoad, ShortAndMissingOptionalMapsLeaveZeros) {
    fixture.WriteFlatArea(kArea, kParameters, 2.0f);
    fixture.Write(kArea, "Map_Grass.dat", std::string(10, '\x3f'));
    fixture.Write(kArea, "AltitudeMap.dat", std::string(8, '\0'));
    ASSERT_EQ(landscape->LoadArea(kArea), 1);
    EXPECT_EQ(landscape->GrassAt(0, 9), 0x3f);
    EXPECT_EQ(landscape->GrassAt(0, 10), 0);
    // A short altitude file leaves zeros, not the heights of the area loaded before.
    EXPECT_EQ(landscape->AltitudeAt(5, 5), 0.0f);
}

TEST_F(LandscapeLoad, NpcListKeepsItsRecords) {
    fixture.WriteFlatArea(kArea, kParameters, 2.0f);
    ObjectListRecord hero;
    std::snprintf(hero.path, sizeof hero.path, "%s", "Data/AliveObjects/Hero/Main.obj");
    hero.position = {-20, 0, -20};
    hero.target = {0, 0, 0};
    const ObjectListRecord records[] = {hero, hero};
    fixture.Write(kArea, "NPCObjectsList.obj", WriteObjectList(records, "NPC objects list"));
    ASSERT_EQ(landscape->LoadArea(kArea), 1);
    landscape->LoadNpcList();
    ASSERT_EQ(landscape->NpcCount(), 2u);
    EXPECT_STREQ(landscape->NpcRecord(0).path, "Data/AliveObjects/Hero/Main.obj");
    EXPECT_NEAR(landscape->NpcRecord(0).position.x, -20.0f, 1e-3f);
    landscape->ClearNpcList();
    EXPECT_EQ(landscape->NpcCount(), 0u);
    // A missing list leaves the area without NPCs.
    std::filesystem::remove("Data/Landscape/Area08/NPCObjectsList.obj");
    landscape->LoadNpcList();
    EXPECT_EQ(landscape->NpcCount(), 0u);
}

TEST_F(LandscapeLoad, VerticesFadeAtTheEdgeAndWaterAlphaFollowsDepth) {
    // Max altitude 16 m: the water level is 2 m.
    std::vector<float> heights(size_t{kMaxLandscapePixels} * kMaxLandscapePixels, 4.0f);
    heights[10 * kMaxLandscapePixels + 10] = 1.0f; // 1 m deep: alpha 0.7
    heights[10 * kMaxLandscapePixels + 11] = 0.0f; // 2 m deep: alpha 1
    heights[10 * kMaxLandscapePixels + 12] = 1.5f; // 0.5 m deep: 0.35 x 255 = 89.25, truncated
    fixture.WriteFlatArea(kArea, {64, 2, 32, 1.0f, 16.0f}, 4.0f);
    fixture.WriteAltitude(kArea, heights);
    ASSERT_EQ(landscape->LoadArea(kArea), 1);
    const auto terrain = landscape->TerrainVertices();
    const auto water = landscape->WaterVertices();
    ASSERT_EQ(terrain.size(), 65u * 65u);
    EXPECT_EQ(terrain[0].diffuse >> 24, 0u);
    EXPECT_EQ(terrain[64 * 65 + 30].diffuse >> 24, 0u);
    EXPECT_EQ(terrain[65 + 1].diffuse, 0xFFFFFFFFu);
    EXPECT_NEAR(terrain[65 * 5 + 5].normal.y, 1.0f, 1e-5f);
    EXPECT_EQ(water[10 * 65 + 10].diffuse >> 24, 178u);
    EXPECT_EQ(water[10 * 65 + 11].diffuse >> 24, 255u);
    EXPECT_EQ(water[10 * 65 + 12].diffuse >> 24, 89u);
    EXPECT_EQ(water[10 * 65 + 13].diffuse >> 24, 0u);
    EXPECT_EQ(water[0].diffuse, 0u);
    // The last row and column repeat their neighbours' heights.
    EXPECT_FLOAT_EQ(terrain[64 * 65 + 64].position.y, landscape->AltitudeAt(63, 63));
}

} // namespace
