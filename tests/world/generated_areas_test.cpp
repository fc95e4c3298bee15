// Checks of the three generated areas in the build's Data tree, read through the game's own loader.
#include "render/camera.h"
#include "resources/pack_manager.h"
#include "world/land_part.h"
#include "world/landscape.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

extern CPackManager g_PackManager;

namespace {

class GeneratedArea : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        g_PackManager.Open(false);
        ASSERT_EQ(landscape->LoadArea(GetParam()), 1);
    }
    void TearDown() override { g_PackManager.Shutdown(); }
    // The way point cell of a world point.
    static std::pair<int, int> Cell(float x, float z) {
        return {static_cast<int>((x + 160.0f) * 2.0f), static_cast<int>((160.0f - z) * 2.0f)};
    }
    std::unique_ptr<CLandscape> landscape = std::make_unique<CLandscape>();
};

TEST_P(GeneratedArea, HasTheNaturalSizeHeroAndWater) {
    EXPECT_FLOAT_EQ(landscape->SizeMetres(), 320.0f);
    EXPECT_EQ(landscape->PartCount(), 100u);
    landscape->LoadNpcList();
    ASSERT_GE(landscape->NpcCount(), 1u);
    EXPECT_STREQ(landscape->NpcRecord(0).path, "Data/AliveObjects/Hero/Main.obj");
    EXPECT_NEAR(landscape->NpcRecord(0).position.x, -128.0f, 0.01f);
    EXPECT_NEAR(landscape->NpcRecord(0).position.z, -128.0f, 0.01f);
    int wet = 0;
    for (uint32_t r = 0; r < 320; ++r)
        for (uint32_t c = 0; c < 320; ++c)
            wet += landscape->AltitudeAt(r, c) < landscape->WaterLevel() - 0.5f;
    EXPECT_GT(wet, 200) << "no water below the water level";
    // Grass stays within what a land part can grow (4095 tufts of up to 4 per pixel); none in area 3.
    int grass = 0;
    for (uint32_t pr = 0; pr < 10; ++pr)
        for (uint32_t pc = 0; pc < 10; ++pc) {
            int inPart = 0;
            for (uint32_t r = pr * 32; r < pr * 32 + 32; ++r)
                for (uint32_t c = pc * 32; c < pc * 32 + 32; ++c)
                    inPart += landscape->GrassAt(r, c) != 0;
            EXPECT_LE(inPart, 1023);
            grass += inPart;
        }
    EXPECT_EQ(grass > 0, GetParam() != 3);
}

TEST_P(GeneratedArea, DeepWaterIsBlockedAndTheStartIsFree) {
    const auto start = Cell(-128, -128);
    EXPECT_EQ(landscape->WayPoint(start.second, start.first), 0);
    int deepFree = 0;
    for (uint32_t cy = 0; cy < 640; cy += 3)
        for (uint32_t cx = 0; cx < 640; cx += 3) {
            const float x = cx * 0.5f - 160 + 0.25f, z = 160 - cy * 0.5f - 0.25f;
            const bool deep = landscape->WaterLevel() - landscape->GetHeight({x, 0, z}) > 1.0f;
            deepFree += deep && landscape->WayPoint(cy, cx) == 0;
        }
    // Only bridge decks cross deep water.
    EXPECT_LT(deepFree, 40);
}

// The whole map is one walkable region round the hero's start, and every person of the NPC list
// stands in it with the point 1.5 m in front of him, where the hero comes to talk.
TEST_P(GeneratedArea, TheWayPointsMapIsOneRegionHoldingEveryPerson) {
    landscape->LoadNpcList();
    ASSERT_GE(landscape->NpcCount(), 1u);
    std::vector<uint8_t> seen(640 * 640, 0);
    const auto start = Cell(landscape->NpcRecord(0).position.x, landscape->NpcRecord(0).position.z);
    std::deque<std::pair<int, int>> open = {start};
    seen[start.second * 640 + start.first] = 1;
    while (!open.empty()) {
        auto [cx, cy] = open.front();
        open.pop_front();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = cx + dx, ny = cy + dy;
                if (nx < 0 || ny < 0 || nx >= 640 || ny >= 640 || seen[ny * 640 + nx]) continue;
                if (landscape->WayPoint(ny, nx) != 0) continue;
                seen[ny * 640 + nx] = 1;
                open.push_back({nx, ny});
            }
    }
    int free = 0, reached = 0;
    for (uint32_t cy = 0; cy < 640; ++cy)
        for (uint32_t cx = 0; cx < 640; ++cx) {
            free += landscape->WayPoint(cy, cx) == 0;
            reached += seen[cy * 640 + cx];
        }
    EXPECT_EQ(reached, free);
    EXPECT_GT(free, 640 * 640 / 5);
    for (uint32_t i = 0; i < landscape->NpcCount(); ++i) {
        const ObjectListRecord& npc = landscape->NpcRecord(i);
        const Vector3 forward = Normalise(npc.target - npc.position);
        for (const Vector3& p : {npc.position, npc.position + forward * 1.5f}) {
            const auto [cx, cy] = Cell(p.x, p.z);
            EXPECT_EQ(seen[cy * 640 + cx], 1) << npc.path << " at " << p.x << ", " << p.z;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Areas, GeneratedArea, ::testing::Values(1, 2, 3));

TEST(GeneratedAreaOne, IntroPointsLieOnAClearPath) {
    g_PackManager.Open(false);
    auto landscape = std::make_unique<CLandscape>();
    ASSERT_EQ(landscape->LoadArea(1), 1);
    // Breadth-first over free way point cells from the first intro point.
    auto cell = [](float x, float z) { return std::pair<int, int>((x + 160.0f) * 2.0f, (160.0f - z) * 2.0f); };
    std::vector<uint8_t> seen(640 * 640, 0);
    std::deque<std::pair<int, int>> open = {cell(-144.4f, -130.0f)};
    seen[open.front().second * 640 + open.front().first] = 1;
    while (!open.empty()) {
        auto [cx, cy] = open.front();
        open.pop_front();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = cx + dx, ny = cy + dy;
                if (nx < 0 || ny < 0 || nx >= 640 || ny >= 640 || seen[ny * 640 + nx]) continue;
                if (landscape->WayPoint(ny, nx) != 0) continue;
                seen[ny * 640 + nx] = 1;
                open.push_back({nx, ny});
            }
    }
    for (auto [x, z] : {std::pair{-144.4f, -130.0f}, {-136.0f, -129.6f}, {-128.0f, -128.0f}, {-95.0f, -95.0f}}) {
        const auto [cx, cy] = cell(x, z);
        EXPECT_EQ(landscape->WayPoint(cy, cx), 0) << x << "," << z;
        EXPECT_EQ(seen[cy * 640 + cx], 1) << x << "," << z;
    }
    // Straight segments between the intro points cross no blocked cell.
    const std::pair<float, float> points[] = {{-144.4f, -130.0f}, {-136.0f, -129.6f}, {-128.0f, -128.0f}};
    for (int i = 0; i < 2; ++i)
        for (float t = 0; t <= 1.0f; t += 0.02f) {
            const auto [cx, cy] = cell(points[i].first + (points[i + 1].first - points[i].first) * t,
                                       points[i].second + (points[i + 1].second - points[i].second) * t);
            EXPECT_EQ(landscape->WayPoint(cy, cx), 0);
        }
    g_PackManager.Shutdown();
}

} // namespace
