// The draw passes on the null device: one indexed draw per run of blocks in view, the triangles
// counted, the textures chosen by area and by the bump capability, and nothing drawn without an area.
#include "landscape_surroundings.h"

#include "app/configuration.h"
#include "app/globals.h"
#include "platform/gfx/device.h"
#include "platform/gfx/null_device.h"
#include "render/camera.h"
#include "render/d3d_render.h"
#include "resources/pack_manager.h"
#include "world/land_part.h"
#include "world/landscape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

class LandscapeDraw : public ::testing::Test {
protected:
    void SetUp() override {
        g_PackManager.Open(false);
        ASSERT_EQ(g_Render.CreateDeviceOn(gfx::CreateNullDevice({})), 0);
        camera.Init({0, 50, -40}, {0, 0, 0}, 0.5236f, 4.0f / 3.0f, 1.0f, 400.0f);
        camera.SetSurroundings(&surroundings);
    }
    void TearDown() override {
        g_Landscape.Release();
        g_Render.FreeD3DRender();
        g_PackManager.Shutdown();
    }
    std::string TextureName(int id) const {
        const char* name = g_Render.Textures().TextureName(id);
        return name != nullptr ? name : "";
    }
    // Streams and tests visibility around a target, seen by the game camera's pitch.
    void LookAt(const Vector3& target) {
        camera.SetView(target + Vector3{0, 50, -40}, target);
        camera.UpdateStep(1, 0.02f);
        g_Landscape.Update(camera, target);
    }
    LandscapeSurroundings surroundings{g_Landscape};
    CCamera camera;
};

TEST_F(LandscapeDraw, TexturesFollowTheAreaAndTheBumpCapability) {
    ASSERT_EQ(g_Render.BumpMapping(), 1);
    ASSERT_EQ(g_Landscape.LoadArea(3), 1);
    EXPECT_EQ(TextureName(g_Landscape.ColourTexture()), "Data/Landscape/Area03/LandscapeTex.bmp");
    EXPECT_EQ(TextureName(g_Landscape.DetailTexture()), "Data/Landscape/Surfaces/Detail01.bmp");
    EXPECT_EQ(TextureName(g_Landscape.SkyTexture()), "Data/Landscape/Surfaces/Sky03.bmp");
    EXPECT_EQ(TextureName(g_Landscape.WaterTexture()), "Data/Landscape/Surfaces/WaterNoise.dds");
    ASSERT_EQ(g_Landscape.LoadArea(1), 1);
    EXPECT_EQ(TextureName(g_Landscape.SkyTexture()), "Data/Landscape/Surfaces/Sky01-02.bmp");
    // Every generated surface loads.
    for (int id : {g_Landscape.ColourTexture(), g_Landscape.DetailTexture(), g_Landscape.SkyTexture(),
                   g_Landscape.WaterTexture()})
        EXPECT_NE(id, -1);
    // Release gives every texture back.
    const int colour = g_Landscape.ColourTexture();
    g_Landscape.Release();
    EXPECT_EQ(g_Render.Textures().ReferenceCount(colour), 0);
}

TEST_F(LandscapeDraw, TheBlocksInViewDrawInRunsWithAllTheirTriangles) {
    ASSERT_EQ(g_Landscape.LoadArea(1), 1);
    LookAt({-72, 0, 80}); // Mirror lake: terrain and water
    uint32_t visibleBlocks = 0, terrainTriangles = 0, partTriangles = 0, waterBlocks = 0, waterTriangles = 0;
    for (uint32_t i = 0; i < g_Landscape.InnerPartCount(); ++i) {
        const CLandPart& part = *g_Landscape.InnerPart(i);
        if (part.visible == 0) continue;
        partTriangles += static_cast<uint32_t>(part.terrainIndices.size() / 3);
        for (const TerrainBlock& block : part.blocks) {
            if (!block.visible) continue;
            ++visibleBlocks;
            terrainTriangles += block.indexCount / 3;
            waterBlocks += block.waterIndexCount != 0;
            waterTriangles += block.waterIndexCount / 3;
        }
    }
    ASSERT_GT(waterBlocks, 0u);
    // The view leaves out blocks of the visible parts.
    EXPECT_LT(terrainTriangles, partTriangles);
    gfx::Device& device = *g_Render.GetDevice();
    const uint32_t colourOp = device.GetTextureStageState(0, gfx::TSS_COLOROP),
                   alphaArgument = device.GetTextureStageState(0, gfx::TSS_ALPHAARG1);
    device.ResetCounters();
    g_Landscape.DrawTerrain(nullptr, MatrixIdentity(), kDetailsMaximum);
    // Neighbouring blocks draw together: fewer draws than blocks.
    EXPECT_LT(device.Counters().drawCalls, visibleBlocks);
    EXPECT_EQ(device.Counters().primitives, terrainTriangles);
    // The ground under opaque water drew for its depth alone, and the pass left stage 0, the colour
    // write and the lighting as it found them.
    EXPECT_EQ(device.GetRenderState(gfx::RS_LIGHTING), 1u);
    EXPECT_EQ(device.GetRenderState(gfx::RS_COLORWRITEENABLE), gfx::COLORWRITE_ALL);
    EXPECT_EQ(device.GetTextureStageState(0, gfx::TSS_COLOROP), colourOp);
    EXPECT_EQ(device.GetTextureStageState(0, gfx::TSS_ALPHAARG1), alphaArgument);
    device.ResetCounters();
    g_Landscape.DrawWater(camera, 12345, {0.3f, 0.3f, 0.3f, 1}, 1.0f, kDetailsMaximum);
    EXPECT_LE(device.Counters().drawCalls, waterBlocks);
    EXPECT_EQ(device.Counters().primitives, waterTriangles);
    // The water pass leaves no texture bound above stage 0, and the stage 0 operations at modulate.
    for (int stage = 1; stage <= 3; ++stage)
        EXPECT_EQ(device.GetTexture(stage), nullptr);
    EXPECT_EQ(device.GetTextureStageState(0, gfx::TSS_COLOROP), gfx::TOP_MODULATE);
    EXPECT_EQ(device.GetTextureStageState(1, gfx::TSS_COLOROP), gfx::TOP_DISABLE);
    EXPECT_EQ(device.GetTransform(gfx::TS_TEXTURE2), MatrixIdentity());
}

// Each detail level's texture cascade as the draws see it: the layers a lower level leaves out
// close up, so that the shadow layer and the reflected sky stay at the cascade's end; and the
// passes leave every stage above 0 off and unbound, whichever stages they used.
TEST_F(LandscapeDraw, TheDetailLevelsLeaveOutTheirLayersAndCloseUpTheCascade) {
    ASSERT_EQ(g_Landscape.LoadArea(1), 1);
    LookAt({-72, 0, 80}); // Mirror lake: terrain and water
    auto& device = static_cast<gfx::NullDevice&>(*g_Render.GetDevice());
    std::unique_ptr<gfx::Texture> shadow = device.CreateTexture(64, 64, 1, 0, gfx::FMT_A8R8G8B8);
    ASSERT_NE(shadow, nullptr);
    gfx::Texture* const colour = g_Render.GetTexture(g_Landscape.ColourTexture());
    gfx::Texture* const detail = g_Render.GetTexture(g_Landscape.DetailTexture());
    gfx::Texture* const sky = g_Render.GetTexture(g_Landscape.SkyTexture());
    gfx::Texture* const water = g_Render.GetTexture(g_Landscape.WaterTexture());
    using Stages = std::vector<gfx::Texture*>;
    struct Case {
        int details;
        Stages terrain, water;
    };
    const Case cases[] = {
        {2, {colour, detail, shadow.get()}, {water, water, sky}},
        {1, {colour, detail, shadow.get()}, {water, sky}},
        {0, {colour, shadow.get()}, {water, sky}},
    };
    // Every draw of a pass, the hidden ground's depth-only draws apart, has the same cascade.
    const auto cascades = [&device](uint32_t fvf) {
        std::vector<Stages> seen;
        for (const gfx::DrawRecord& draw : device.Draws())
            if (draw.fvf == fvf && draw.stages.size() > 1 &&
                std::find(seen.begin(), seen.end(), draw.stages) == seen.end())
                seen.push_back(draw.stages);
        return seen;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.details);
        device.ClearDraws();
        g_Landscape.DrawTerrain(shadow.get(), MatrixIdentity(), c.details);
        EXPECT_EQ(cascades(kTerrainVertexFormat), std::vector<Stages>{c.terrain});
        device.ClearDraws();
        g_Landscape.DrawWater(camera, 12345, {0.3f, 0.3f, 0.3f, 1}, 1.0f, c.details);
        EXPECT_EQ(cascades(kWaterVertexFormat), std::vector<Stages>{c.water});
        for (int stage = 1; stage <= 3; ++stage) {
            EXPECT_EQ(device.GetTexture(stage), nullptr);
            EXPECT_EQ(device.GetTextureStageState(stage, gfx::TSS_COLOROP), gfx::TOP_DISABLE);
            EXPECT_EQ(device.GetSamplerState(stage, gfx::SAMP_ADDRESSU), gfx::TADDRESS_WRAP);
            EXPECT_EQ(device.GetTextureStageState(stage, gfx::TSS_TEXTURETRANSFORMFLAGS), gfx::TTF_DISABLE);
        }
    }
}

// A light camera looking straight down on (x, z), seeing a square of `half` metres either side.
CCamera LightAbove(float x, float z, float half) {
    CCamera light;
    light.Init({x, 100, z}, {x, 0, z}, 1.5707964f, 1.0f, 1.0f, 200.0f);
    light.SetProjection(MatrixOrthoOffCenterLH(-half, half, -half, half, 1.0f, 200.0f));
    light.SetView({x, 100, z}, {x, 0, z}, {0, 0, 1});
    return light;
}

TEST_F(LandscapeDraw, ShadowPassTakesOnlyPartsNearTheFocusThatTheLightSees) {
    ASSERT_EQ(g_Landscape.LoadArea(1), 1);
    LookAt({0, 0, 0});
    uint32_t near = 0;
    for (uint32_t i = 0; i < g_Landscape.InnerPartCount(); ++i) {
        const CLandPart& part = *g_Landscape.InnerPart(i);
        near += part.visible != 0 && part.shadowFocusDistance < 20.0f;
    }
    ASSERT_GT(near, 1u);
    gfx::Device& device = *g_Render.GetDevice();
    // A light seeing the whole area takes every part near the focus.
    device.ResetCounters();
    g_Landscape.DrawTerrainShadow(LightAbove(0, 0, 200));
    EXPECT_EQ(device.Counters().drawCalls, near);
    EXPECT_EQ(device.GetRenderState(gfx::RS_LIGHTING), 1u);
    // A light seeing 2 m around the middle of the part north-east of the focus takes the four blocks
    // that meet there, two runs of two.
    device.ResetCounters();
    g_Landscape.DrawTerrainShadow(LightAbove(16, 16, 2));
    EXPECT_EQ(device.Counters().drawCalls, 2u);
    EXPECT_EQ(device.Counters().primitives, 4u * 8u * 8u * 2u);
    // One seeing only ground far from the focus takes none.
    device.ResetCounters();
    g_Landscape.DrawTerrainShadow(LightAbove(140, 140, 2));
    EXPECT_EQ(device.Counters().drawCalls, 0u);
}

TEST_F(LandscapeDraw, NothingIsDrawnWithoutAnArea) {
    gfx::Device& device = *g_Render.GetDevice();
    device.ResetCounters();
    g_Landscape.DrawTerrain(nullptr, MatrixIdentity(), kDetailsMaximum);
    g_Landscape.DrawWater(camera, 0, {}, 0.0f, kDetailsMaximum);
    g_Landscape.DrawTerrainShadow(camera);
    EXPECT_EQ(device.Counters().drawCalls, 0u);
}

} // namespace
