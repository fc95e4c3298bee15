// The mesh viewer on the generated test creature: a grid of every frame, or one frame, in a PNG
// where the figure covers part of each cell; a damaged mesh is refused with its reason.
#include "mesh_samples.h"

#include "platform/image/image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

int RunMeshView(const std::string& arguments) {
    return std::system((std::string(EK_MESHVIEW) + " " + arguments).c_str());
}

platform::Image ReadPng(const std::string& path) {
    const std::string bytes = ReadText(path);
    platform::Image image;
    EXPECT_TRUE(platform::DecodePng(bytes.data(), bytes.size(), image)) << path;
    return image;
}

// The share of a cell's pixels that differ from its top-left corner (the background there).
float Covered(const platform::Image& image, uint32_t x0, uint32_t y0, uint32_t size) {
    const uint32_t background = image.argb[size_t{y0} * image.width + x0];
    uint32_t covered = 0;
    for (uint32_t y = y0; y < y0 + size; y += 2)
        for (uint32_t x = x0; x < x0 + size; ++x) {
            const uint32_t p = image.argb[size_t{y} * image.width + x];
            const int dr = static_cast<int>(p >> 16 & 0xFF) - static_cast<int>(background >> 16 & 0xFF);
            const int db = static_cast<int>(p & 0xFF) - static_cast<int>(background & 0xFF);
            covered += std::abs(dr) + std::abs(db) > 40 ? 1 : 0;
        }
    return static_cast<float>(covered) / static_cast<float>(size * size / 2);
}

TEST(MeshView, DrawsEveryFrameOfTheTestCreature) {
    ASSERT_EQ(
        RunMeshView("Data/Tests/Creature/Main.msh --texture Data/Tests/Creature/Main.bmp Data/Tests/Creature/Sword.msh "
                    "--out meshview_test_all.png --size 64 --columns 4 > /dev/null"),
        0);
    const platform::Image all = ReadPng("meshview_test_all.png");
    ASSERT_EQ(all.width, 4u * 64u);
    ASSERT_EQ(all.height, 3u * 64u) << "twelve frames in rows of four";
    for (uint32_t cell = 0; cell < 12; ++cell) {
        const float covered = Covered(all, (cell % 4) * 64, (cell / 4) * 64, 64);
        EXPECT_GT(covered, 0.05f) << "frame " << cell;
        EXPECT_LT(covered, 0.6f) << "frame " << cell;
    }
    ASSERT_EQ(RunMeshView("Data/Tests/Creature/Main.msh --frame 11 --out meshview_test_one.png --size 96 > /dev/null"),
              0);
    EXPECT_EQ(ReadPng("meshview_test_one.png").width, 96u);
}

TEST(MeshView, DrawsTheAnimationSheetOfACreatureFileRowByRow) {
    // The goblin's file: 3 idle, walk, run, 3 blows, a flinch, two deaths and the tired stance.
    ASSERT_EQ(RunMeshView("--creature Data/AliveObjects/Monsters/Bums/01/Small.obj --out meshview_test_sheet.png "
                          "--size 48 --samples 3 > /dev/null"),
              0);
    const platform::Image sheet = ReadPng("meshview_test_sheet.png");
    ASSERT_EQ(sheet.width, 3u * 48u);
    ASSERT_EQ(sheet.height, 12u * 48u);
    for (uint32_t row = 0; row < 12; ++row)
        EXPECT_GT(Covered(sheet, 0, row * 48, 48), 0.02f) << "row " << row;
    EXPECT_NE(RunMeshView("--creature Data/AliveObjects/Nobody.obj --out meshview_test_sheet.png > /dev/null 2>&1"), 0);
}

TEST(MeshView, RefusesDamagedMeshes) {
    std::vector<uint8_t> bytes = WriteMeshFile(SampleMesh(1, 3, 1));
    bytes.resize(bytes.size() - 2);
    PutBytes("MeshTestData/Cut.msh", bytes);
    EXPECT_NE(RunMeshView("MeshTestData/Cut.msh --out meshview_test_cut.png > /dev/null 2>&1"), 0);
    EXPECT_NE(RunMeshView("Data/Tests/Creature/Main.msh --frame 12 --out meshview_test_cut.png > /dev/null 2>&1"), 0);
    EXPECT_NE(RunMeshView("--out meshview_test_cut.png > /dev/null 2>&1"), 0);
}

} // namespace
