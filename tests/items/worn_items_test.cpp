// The hero as the game loads him, on the null device: the starting equipment is on him, the worn
// meshes have his frames and follow his frame, and drawing him draws each worn mesh and each armour
// overlay (the overlays only outside the shadow pass).
#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "creatures/creature_hooks.h"
#include "items/belt.h"
#include "platform/gfx/device.h"
#include "platform/gfx/null_device.h"
#include "render/d3d_render.h"
#include "render/mesh_container.h"
#include "resources/pack_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {
class WornItems : public ::testing::Test {
protected:
    void SetUp() override {
        g_PackManager.Open(false);
        gfx::DeviceParams params;
        ASSERT_EQ(g_Render.CreateDeviceOn(gfx::CreateNullDevice(params)), 0);
        hero = std::make_unique<CAliveObject>();
        ASSERT_TRUE(hero->Load("Data/AliveObjects/Hero/Main.obj", -1));
        ASSERT_EQ(g_Hero, hero.get());
        ASSERT_NE(hero->mesh, nullptr);
    }
    void TearDown() override {
        hero->Release();
        hero.reset();
        g_Hero = nullptr;
        g_Belt.Clear();
        g_Render.FreeD3DRender();
        g_MeshContainer.ReleaseAll();
        g_PackManager.Shutdown();
    }
    gfx::NullDevice& Device() const { return static_cast<gfx::NullDevice&>(*g_Render.GetDevice()); }

    std::unique_ptr<CAliveObject> hero;
};
} // namespace

TEST_F(WornItems, WornMeshesHaveTheHerosFramesAndFollowHisFrame) {
    const CItem* mace = hero->inventory.WornIn(EQUIP_SLOT_WEAPON);
    ASSERT_NE(mace, nullptr);
    ASSERT_NE(mace->mesh, nullptr);
    EXPECT_EQ(mace->mesh->frameCount, hero->mesh->frameCount);
    // Body armour has no mesh of its own: its texture is drawn over the hero's.
    const CItem* mail = hero->inventory.WornIn(EQUIP_SLOT_MAIL);
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->mesh, nullptr);
    EXPECT_GT(mail->textureCount, 0);
    // What the worn items add to the hero.
    EXPECT_FLOAT_EQ(hero->weaponDamage, 20.0f);
    EXPECT_FLOAT_EQ(hero->wornArmour, 16.0f);
    EXPECT_GT(hero->inventory.WeightLimit(), 100);

    hero->currentFrame = hero->mesh->frameCount - 1;
    hero->visible = 1;
    UpdateWornItems(*hero);
    EXPECT_EQ(mace->currentFrame, hero->currentFrame);
    EXPECT_EQ(mace->visible, 1);
    EXPECT_EQ(std::memcmp(&mace->worldMatrix, &hero->worldMatrix, sizeof(Matrix)), 0);
}

TEST_F(WornItems, DrawingTheHeroDrawsHisWornMeshesAndOverlays) {
    hero->visible = 1;
    UpdateWornItems(*hero);
    Device().ClearDraws();
    hero->Draw(false);
    // The hero, then in list order the mail and the trousers as passes of his mesh with their own
    // textures, and the mace.
    const auto& draws = Device().Draws();
    ASSERT_EQ(draws.size(), 4u);
    const uint32_t heroTriangles = draws[0].primitiveCount;
    EXPECT_EQ(draws[1].primitiveCount, heroTriangles);
    EXPECT_EQ(draws[2].primitiveCount, heroTriangles);
    EXPECT_NE(draws[1].stage0, draws[0].stage0);
    EXPECT_NE(draws[2].stage0, draws[1].stage0);
    EXPECT_EQ(draws[3].primitiveCount,
              static_cast<uint32_t>(hero->inventory.WornIn(EQUIP_SLOT_WEAPON)->mesh->FaceCount()));

    Device().ClearDraws();
    hero->Draw(true);
    EXPECT_EQ(Device().Draws().size(), 2u); // no overlays in the shadow pass

    // Taken off, the mace is no longer drawn.
    CItem* mace = hero->inventory.WornIn(EQUIP_SLOT_WEAPON);
    mace->SetPlace(ITEM_PLACE_BAG);
    EXPECT_FLOAT_EQ(hero->weaponDamage, 0.0f);
    Device().ClearDraws();
    hero->Draw(false);
    EXPECT_EQ(Device().Draws().size(), 3u);
}
