// When only the creatures change, the shadow pass redraws the rectangle they covered and cover;
// the layers must come out as a full redraw draws them, texel for texel. On the OpenGL device of a
// hidden window, in the first area of a new game.
#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "platform/clock/clock.h"
#include "platform/gfx/device.h"
#include "render/d3d_render.h"
#include "render/mesh_container.h"
#include "session/game_session.h"
#include "support/gl_session.h"
#include "world/land_part.h"
#include "world/landscape.h"
#include "world/static_object.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

namespace {

constexpr const char* kVillager = "Data/AliveObjects/NPC/Villager/Main.obj";

using Layers = std::array<std::vector<uint32_t>, 3>;

class ShadowRedraw : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartGlGameSession(session, 1, 800, 600));
        // The camera settles on the hero; from then on nothing runs but the shadow pass.
        for (int frame = 0; frame < 5; ++frame) {
            platform::AdvanceManualClock(20);
            session.Frame();
        }
        heroMatrix = g_Hero->worldMatrix;
        heroFrame = g_Hero->currentFrame;
    }
    void TearDown() override { StopGlGameSession(session); }

    static Layers ReadLayers() {
        Layers layers;
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(g_Render.GetDevice()->ReadSurface(g_Render.ShadowTarget(i)->SurfaceLevel(0), layers[i]));
        return layers;
    }
    CGameSession::ShadowUpdate Pass() {
        session.RenderShadows();
        return session.LastShadowUpdate();
    }
    // The layers drawn in full for the creatures as they are, with the static casters kept for a
    // redraw of the creatures alone: a full pass keeps them when the one before had the same
    // static casters.
    void DrawInFull() {
        session.InvalidateShadowLayers();
        EXPECT_EQ(Pass(), CGameSession::ShadowUpdate::Full);
        g_Hero->currentFrame = heroFrame == 0 ? 1 : 0;
        EXPECT_EQ(Pass(), CGameSession::ShadowUpdate::Full);
        g_Hero->currentFrame = heroFrame;
        EXPECT_EQ(Pass(), CGameSession::ShadowUpdate::Creatures);
    }

    // A point on the ground `right` metres to the light camera's right of the shadow focus and
    // `across` metres across (the light's square is 40 m wide).
    Vector3 Ground(float right, float across) {
        const Matrix lightToWorld = session.LightCamera().InverseView();
        const Vector3 side = Normalise(TransformNormal({1, 0, 0}, lightToWorld));
        const Vector3 other = Normalise(Cross(side, {0, 1, 0}));
        Vector3 point = session.ShadowFocus() + side * right + other * across;
        point.y = g_Landscape.GetHeight(point);
        return point;
    }
    CAliveObject* Villager(const Vector3& at, int visible = 1) {
        CAliveObject* villager = g_AliveObjectManager.Create(kVillager, at, at + Vector3{0, 0, 5}, 0, -1);
        EXPECT_NE(villager, nullptr);
        if (villager != nullptr) villager->visible = visible;
        return villager;
    }
    static void Move(CAliveObject& creature, float x, float z) {
        creature.worldMatrix.m[3][0] += x;
        creature.worldMatrix.m[3][2] += z;
    }
    void MoveCamera(const Vector3& step) {
        CCamera& camera = session.MainCamera();
        camera.SetView(camera.Eye() + step, camera.Target() + step);
        camera.UpdateView();
    }
    // Static objects of the visible parts in the light camera's view that cast no shadow now (out
    // of the main view and far from the focus).
    std::vector<CStaticObject*> SilentCasters() {
        std::vector<CStaticObject*> silent;
        for (uint32_t p = 0; CLandPart* part = g_Landscape.InnerPart(p); ++p) {
            if (part->visible == 0) continue;
            for (uint32_t i = 0; i < part->staticCount; ++i) {
                CStaticObject& object = *part->staticObjects[i];
                if (object.HasMesh() && !object.CastsShadow() &&
                    session.LightCamera().SphereVisible(object.centre, object.radius) != 0)
                    silent.push_back(&object);
            }
        }
        return silent;
    }

    CGameSession session;
    Matrix heroMatrix;
    int heroFrame = 0;
};

TEST_F(ShadowRedraw, RedrawingTheCreaturesAloneGivesTheLayersOfAFullRedraw) {
    struct Case {
        const char* name;
        // The creatures before (the hero stands where the game put him), and the change.
        std::function<void(std::vector<CAliveObject*>&)> before;
        std::function<void(std::vector<CAliveObject*>&)> change;
    };
    const Case cases[] = {
        {"the hero moved by a step", [](auto&) {}, [](auto&) { Move(*g_Hero, 0.3f, 0.2f); }},
        {"the hero shows another animation frame", [](auto&) {},
         [](auto&) { g_Hero->currentFrame = (g_Hero->currentFrame + 3) % g_Hero->mesh->frameCount; }},
        {"a villager vanished", [&](auto& added) { added.push_back(Villager(Ground(6, 3))); },
         [](auto& added) {
             g_AliveObjectManager.Remove(added.back());
             added.clear();
         }},
        {"a villager appeared at the edge of the light's square",
         [&](auto& added) { added.push_back(Villager(Ground(19.8f, -4), 0)); },
         [](auto& added) { added.back()->visible = 1; }},
        {"two villagers far apart moved",
         [&](auto& added) {
             added.push_back(Villager(Ground(-14, -12)));
             added.push_back(Villager(Ground(13, 14)));
         },
         [](auto& added) {
             Move(*added[0], 0.5f, 0);
             Move(*added[1], 0, -0.4f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_Hero->worldMatrix = heroMatrix;
        g_Hero->currentFrame = heroFrame;
        std::vector<CAliveObject*> added;
        c.before(added);
        DrawInFull();
        const Layers before = ReadLayers();

        c.change(added);
        ASSERT_EQ(Pass(), CGameSession::ShadowUpdate::Creatures);
        const Layers redrawn = ReadLayers();
        session.InvalidateShadowLayers();
        ASSERT_EQ(Pass(), CGameSession::ShadowUpdate::Full);
        const Layers full = ReadLayers();

        EXPECT_GT(DifferingPixels(before[0], full[0]), 0) << "the change shows in layer 0";
        EXPECT_GT(DifferingPixels(before[2], full[2]), 0) << "and in layer 2";
        for (int layer = 0; layer < 3; ++layer)
            EXPECT_EQ(DifferingPixels(redrawn[layer], full[layer]), 0) << "layer " << layer;
        for (CAliveObject* creature : added)
            g_AliveObjectManager.Remove(creature);
    }
}

// When the light camera moves by whole texels, the layers move with it, and only the texels that came
// in, the creatures and the static objects whose cast changed are drawn again: the layers must be
// those of a full pass from the new camera, texel for texel.
TEST_F(ShadowRedraw, LayersMovedWithTheLightCameraAreThoseOfAFullPass) {
    struct Case {
        const char* name;
        Vector3 step;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a step across the light", {0.3f, 0, 0}, [] {}},
        {"a step the other way and along", {-0.2f, 0, 0.35f}, [] {}},
        {"eleven metres", {7.0f, 0, -8.0f}, [] {}},
        {"the hero walks with the camera", {0.25f, 0, 0.25f}, [] { Move(*g_Hero, 0.25f, 0.25f); }},
        {"static objects begin to cast",
         {0.1f, 0, 0.1f},
         [&] {
             const std::vector<CStaticObject*> silent = SilentCasters();
             ASSERT_FALSE(silent.empty());
             for (CStaticObject* object : silent)
                 object->visible = 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.InvalidateShadowLayers();
        ASSERT_EQ(Pass(), CGameSession::ShadowUpdate::Full);
        const Layers before = ReadLayers();
        MoveCamera(c.step);
        c.change();
        ASSERT_EQ(Pass(), CGameSession::ShadowUpdate::Moved);
        const Layers moved = ReadLayers();
        session.InvalidateShadowLayers();
        ASSERT_EQ(Pass(), CGameSession::ShadowUpdate::Full);
        const Layers full = ReadLayers();
        EXPECT_GT(DifferingPixels(before[0], full[0]), 0) << "the move shows in the layers";
        for (int layer = 0; layer < 3; ++layer)
            EXPECT_EQ(DifferingPixels(moved[layer], full[layer]), 0) << "layer " << layer;
    }
}

// A full pass copies and smooths only the rectangle the grey casters may cover, over layers cleared
// to white: the layers must be those of a pass that works every texel.
TEST_F(ShadowRedraw, AFullPassLimitedToTheCastersGivesTheLayersOfOneOverEveryTexel) {
    struct Case {
        const char* name;
        std::function<void(std::vector<CAliveObject*>&)> place;
    };
    const Case cases[] = {
        {"the start, the hero among the village's casters", [](auto&) {}},
        {"a villager at the edge of the light's square",
         [&](auto& added) { added.push_back(Villager(Ground(19.6f, -6))); }},
        {"two villagers at opposite corners",
         [&](auto& added) {
             added.push_back(Villager(Ground(-18, -18)));
             added.push_back(Villager(Ground(18, 18)));
         }},
        {"no creature in sight", [](auto&) { g_Hero->visible = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CAliveObject*> added;
        c.place(added);
        session.LimitShadowWork(false);
        session.InvalidateShadowLayers();
        ASSERT_EQ(Pass(), CGameSession::ShadowUpdate::Full);
        const Layers whole = ReadLayers();
        session.LimitShadowWork(true);
        session.InvalidateShadowLayers();
        ASSERT_EQ(Pass(), CGameSession::ShadowUpdate::Full);
        const Layers limited = ReadLayers();
        for (int layer = 0; layer < 3; ++layer)
            EXPECT_EQ(DifferingPixels(limited[layer], whole[layer]), 0) << "layer " << layer;
        for (CAliveObject* creature : added)
            g_AliveObjectManager.Remove(creature);
        g_Hero->visible = 1;
    }
}

} // namespace
