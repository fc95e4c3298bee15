// The static objects of the generated Ember Vale as the game streams them: lists read and released
// with their land parts, stone textures by serial number, restorers, teleport registration, the
// world queries against buildings and walls, and the footprints in the way point map.
#include "app/game_timer.h"
#include "app/globals.h"
#include "creatures/enumerations.h"
#include "platform/gfx/device.h"
#include "render/camera.h"
#include "render/d3d_render.h"
#include "render/effect_component.h"
#include "render/mesh_container.h"
#include "resources/pack_manager.h"
#include "world/land_part.h"
#include "world/landscape.h"
#include "world/world_hero.h"

#include "landscape_surroundings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr Vector3 kVillage = {-95, 0, -95};

class FakeHero final : public IWorldHero {
public:
    Vector3 Position() const override { return at; }
    bool IsDead() const override { return false; }
    bool IsPlayerControlled() const override { return true; }
    void RefillHealthAndVigour() override { ++refills; }
    void PlayHeroSound(const char* path) override { sounds.emplace_back(path); }
    void ShowHint(int32_t kind, int32_t phrase, int32_t lines) override { hints.push_back({kind, phrase, lines}); }
    Vector3 at;
    int refills = 0;
    std::vector<std::string> sounds;
    std::vector<std::vector<int32_t>> hints;
};

int TexturesInUse() {
    int count = 0;
    for (int id = 0; id < 1024; ++id)
        count += g_Render.Textures().TextureName(id) != nullptr ? 1 : 0;
    return count;
}

class StaticObjects : public ::testing::Test {
protected:
    void SetUp() override {
        g_PackManager.Open();
        ASSERT_EQ(g_Render.CreateDeviceOn(gfx::CreateNullDevice({})), 0);
        meshesBefore = g_MeshContainer.CountMeshes();
        texturesBefore = TexturesInUse();
        ASSERT_EQ(g_Landscape.LoadArea(1), 1);
        texturesOfArea = TexturesInUse();
        camera.Init({0, 50, -40}, {0, 0, 0}, 0.5236f, 4.0f / 3.0f, 1.0f, 400.0f);
        camera.SetSurroundings(&surroundings);
        LookAt(kVillage);
    }
    void TearDown() override {
        g_Landscape.SetHero(nullptr);
        g_Landscape.Release();
        EXPECT_EQ(g_MeshContainer.CountMeshes(), meshesBefore);
        EXPECT_EQ(TexturesInUse(), texturesBefore);
        g_Render.FreeD3DRender();
        g_PackManager.Shutdown();
    }
    void LookAt(const Vector3& target) {
        camera.SetView(target + Vector3{0, 50, -40}, target);
        camera.UpdateStep(1, 0.02f);
        g_Landscape.Update(camera, target);
    }
    // The part of the grid under a world point.
    CLandPart* PartUnder(const Vector3& p) {
        const auto column = static_cast<uint32_t>((p.x + 160) / 32), row = static_cast<uint32_t>((160 - p.z) / 32);
        for (uint32_t i = 0; i < g_Landscape.InnerPartCount(); ++i) {
            CLandPart* part = g_Landscape.InnerPart(i);
            if (part->column == column && part->row == row) return part;
        }
        return nullptr;
    }
    // The first loaded static object whose description path holds `name`, nearest to `near`.
    CStaticObject* Find(const char* name, const Vector3& near = kVillage) {
        CStaticObject* best = nullptr;
        for (uint32_t i = 0; i < g_Landscape.InnerPartCount(); ++i) {
            CLandPart* part = g_Landscape.InnerPart(i);
            for (uint32_t k = 0; k < part->staticCount; ++k) {
                CStaticObject* o = part->staticObjects[k].get();
                if (o->SourcePath().find(name) == std::string_view::npos) continue;
                if (!best || Distance(o->PlacementPosition(), near) < Distance(best->PlacementPosition(), near))
                    best = o;
            }
        }
        return best;
    }
    StaticObjectFrame FrameAt(uint32_t clock) {
        StaticObjectFrame frame;
        frame.camera = &camera;
        frame.gameClock = clock;
        frame.hero = &hero;
        return frame;
    }
    int meshesBefore = 0, texturesBefore = 0, texturesOfArea = 0;
    LandscapeSurroundings surroundings{g_Landscape};
    CCamera camera;
    FakeHero hero;
};

TEST_F(StaticObjects, AVillagePartStreamsOutAndInWithItsObjectsAndTheReleaseBalances) {
    CLandPart* part = PartUnder(kVillage);
    ASSERT_NE(part, nullptr);
    ASSERT_GT(part->staticCount, 5u);
    std::vector<std::string> paths;
    for (uint32_t k = 0; k < part->staticCount; ++k) {
        EXPECT_TRUE(part->staticObjects[k]->HasMesh()) << part->staticObjects[k]->SourcePath();
        paths.emplace_back(part->staticObjects[k]->SourcePath());
    }
    EXPECT_GT(g_MeshContainer.CountMeshes(), meshesBefore);

    LookAt({120, 0, 120}); // the far corner: the village parts stream out
    EXPECT_EQ(PartUnder(kVillage), nullptr);
    LookAt(kVillage);
    part = PartUnder(kVillage);
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->staticCount, paths.size());
    for (uint32_t k = 0; k < part->staticCount; ++k)
        EXPECT_EQ(part->staticObjects[k]->SourcePath(), paths[k]);

    // With every part gone only the area's own textures and no object mesh are left.
    g_Landscape.StreamParts({100000, 0, 100000});
    EXPECT_EQ(g_Landscape.InnerPartCount(), 0u);
    EXPECT_EQ(g_MeshContainer.CountMeshes(), meshesBefore);
    EXPECT_EQ(TexturesInUse(), texturesOfArea);
}

TEST_F(StaticObjects, StonesTakeOneOfTwelveTexturesByTheirPlaceInThePart) {
    int stones = 0;
    for (uint32_t i = 0; i < g_Landscape.InnerPartCount(); ++i) {
        const CLandPart* part = g_Landscape.InnerPart(i);
        for (uint32_t k = 0; k < part->staticCount; ++k) {
            const CStaticObject& o = *part->staticObjects[k];
            if (o.SourcePath().find("/Stones/") == std::string_view::npos) {
                EXPECT_EQ(o.serialNumber, static_cast<int32_t>(k));
                continue;
            }
            char expected[64];
            std::snprintf(expected, sizeof expected, "Data/Static/Stones/Stone%02u.bmp",
                          ((part->column + part->row) * 11 + k) % 12 + 1);
            EXPECT_EQ(o.objectType, GTYPE_STONE);
            EXPECT_STREQ(o.textureNames[0], expected);
            EXPECT_NE(o.textureIds[0], -1) << expected;
            ++stones;
        }
    }
    EXPECT_GT(stones, 5);
}

TEST_F(StaticObjects, ARestorerHealsAHeroOnItOnlyAfter120SecondsAndIsReadyAgainAfterAReload) {
    CStaticObject* restorer = Find("/Restorers/");
    ASSERT_NE(restorer, nullptr);
    ASSERT_EQ(restorer->objectType, GTYPE_RESTORER);
    auto* flame = dynamic_cast<CFlameComponent*>(restorer->Effect(GEFFECT_SIMPLE_FLAME));
    ASSERT_NE(flame, nullptr);
    hero.at = restorer->PlacementPosition() + Vector3{0.6f, 0, 0.6f};

    restorer->UpdateObject(FrameAt(120000)); // a game 110 s old (the clock starts at 10 s)
    EXPECT_EQ(hero.refills, 0);
    restorer->UpdateObject(FrameAt(120001));
    EXPECT_EQ(hero.refills, 1);
    ASSERT_EQ(hero.sounds.size(), 1u);
    EXPECT_EQ(hero.sounds[0], "Data/Audio/Hro/Tlprt_On.wav");
    ASSERT_EQ(hero.hints.size(), 1u);
    EXPECT_EQ(hero.hints[0], (std::vector<int32_t>{3, 6, 3}));
    EXPECT_FALSE(flame->Lit());
    restorer->UpdateObject(FrameAt(240001)); // 120 s later: still waiting
    EXPECT_EQ(hero.refills, 1);
    EXPECT_FALSE(flame->Lit());
    hero.at = {0, 0, 0};
    restorer->UpdateObject(FrameAt(240002)); // ready again: the flame comes back
    EXPECT_TRUE(flame->Lit());
    hero.at = restorer->PlacementPosition();
    restorer->UpdateObject(FrameAt(240003));
    EXPECT_EQ(hero.refills, 2);

    // Streamed out and in, it is a new object: usable at once.
    const Vector3 at = restorer->PlacementPosition();
    LookAt({120, 0, 120});
    LookAt(kVillage);
    restorer = Find("/Restorers/");
    ASSERT_NE(restorer, nullptr);
    EXPECT_EQ(restorer->PlacementPosition(), at);
    EXPECT_EQ(restorer->lastUseTime, 0u);
    restorer->UpdateObject(FrameAt(240004));
    EXPECT_EQ(hero.refills, 3);
}

TEST_F(StaticObjects, TeleportsRegisterOnceWhenTheirPartsLoad) {
    const CTeleportTable& teleports = g_Landscape.Teleports();
    ASSERT_GE(teleports.Count(), 1u);
    bool village = false;
    for (uint32_t i = 0; i < teleports.Count(); ++i)
        village = village || std::hypot(teleports.Position(i).x + 72, teleports.Position(i).z + 112) < 0.01f;
    EXPECT_TRUE(village);
    const uint32_t count = teleports.Count();
    LookAt({-40, 0, -20});
    LookAt(kVillage);
    EXPECT_GE(teleports.Count(), count); // parts reloaded register nothing twice
    for (uint32_t i = 0; i < teleports.Count(); ++i)
        for (uint32_t j = i + 1; j < teleports.Count(); ++j)
            EXPECT_GT(Distance(teleports.Position(i), teleports.Position(j)), 1.0f);
}

TEST_F(StaticObjects, LinesStopAtBuildingsAndWallsAndClicksFindThem) {
    CStaticObject* hall = Find("/Hall 01/");
    ASSERT_NE(hall, nullptr);
    const Vector3 base = hall->PlacementPosition();
    const Vector3 front = base + Vector3{hall->worldMatrix.m[2][0], 0, hall->worldMatrix.m[2][2]} * 25.0f;
    Vector3 point;
    // A line at chest height from the front into the hall meets its wall, well before its centre.
    ASSERT_EQ(g_Landscape.SegmentQuery(front + Vector3{0, 1.5f, 0}, base + Vector3{0, 1.5f, 0}, point, 1), 1);
    EXPECT_EQ(g_Landscape.GetLastHit().object, hall);
    EXPECT_EQ(g_Landscape.GetLastHit().objectType, GTYPE_BUILDING);
    EXPECT_GT(Distance(point, base), 2.0f);
    EXPECT_LT(Distance(point, base), 8.0f);
    // An arrow's line of sight stops there too; with the building filter off it does not.
    EXPECT_EQ(g_Landscape.RayQuery(front + Vector3{0, 1.5f, 0}, base + Vector3{0, 1.5f, 0}, 30.0f, point), 1);
    EXPECT_EQ(g_Landscape.GetLastHit().object, hall);
    g_Landscape.Filters().buildings = false;
    g_Landscape.Filters().terrain = false;
    EXPECT_EQ(g_Landscape.RayQuery(front + Vector3{0, 1.5f, 0}, base + Vector3{0, 1.5f, 0}, 30.0f, point), 0);
    g_Landscape.Filters().buildings = true;
    g_Landscape.Filters().terrain = true;
    // Well above the roof nothing is met.
    Vector3 untouched{7, 7, 7};
    g_Landscape.Filters().terrain = false;
    EXPECT_EQ(g_Landscape.SegmentQuery(front + Vector3{0, 30, 0}, base + Vector3{0, 30, 0}, untouched, 1), 0);
    g_Landscape.Filters().terrain = true;
    EXPECT_EQ(untouched, (Vector3{7, 7, 7}));

    CStaticObject* palisade = Find("/Palisade 01/");
    ASSERT_NE(palisade, nullptr);
    const Vector3 p = palisade->PlacementPosition();
    const Vector3 across = {palisade->worldMatrix.m[2][0] * 6, 1.0f, palisade->worldMatrix.m[2][2] * 6};
    EXPECT_EQ(g_Landscape.RayQuery(p + across, p - across + Vector3{0, 2.0f, 0}, 20.0f, point), 1);
    EXPECT_EQ(g_Landscape.GetLastHit().object, palisade);
    EXPECT_EQ(g_Landscape.GetLastHit().objectType, GTYPE_FENCE);
}

// Placed again, turned a quarter and 40 m east, the hall answers rays at its new place with the
// same hit as before in its own frame, and no more at its old one.
TEST_F(StaticObjects, AnObjectPlacedAgainIsHitWhereItNowStands) {
    CStaticObject* hall = Find("/Hall 01/");
    ASSERT_NE(hall, nullptr);
    const Vector3 base = hall->PlacementPosition();
    const auto axis = [&](int row) {
        return Vector3{hall->worldMatrix.m[row][0], hall->worldMatrix.m[row][1], hall->worldMatrix.m[row][2]};
    };
    const Vector3 chest{0, 1.5f, 0};
    const Vector3 front = base + axis(2) * 25.0f + chest;
    Vector3 point;
    ASSERT_TRUE(hall->RayHit(front, base + chest, point, true));
    const float depth = Distance(point, front);

    const Vector3 moved = base + Vector3{40, 0, 0};
    hall->Place(moved, moved + axis(0));
    const Vector3 movedFront = moved + axis(2) * 25.0f + chest;
    Vector3 movedPoint;
    ASSERT_TRUE(hall->RayHit(movedFront, moved + chest, movedPoint, true));
    EXPECT_NEAR(Distance(movedPoint, movedFront), depth, 1e-3f);
    EXPECT_FALSE(hall->RayHit(front, base + chest, point, true));
    EXPECT_FALSE(hall->SegmentHit(front, base + chest, 30.0f, point));
}

TEST_F(StaticObjects, BuildingsBlockTheWayPointsAndPathsGoRoundThem) {
    CStaticObject* house = Find("/House 0");
    CStaticObject* teleport = Find("/Teleport/");
    CStaticObject* restorer = Find("/Restorers/");
    ASSERT_TRUE(house && teleport && restorer);
    EXPECT_EQ(g_Landscape.GetWayPointValue(house->PlacementPosition()), 1);
    // Teleports and restorers are stood on.
    EXPECT_EQ(g_Landscape.GetWayPointValue(teleport->PlacementPosition()), 0);
    EXPECT_EQ(g_Landscape.GetWayPointValue(restorer->PlacementPosition()), 0);

    // From the door's side to the back of a house with open ground on both: the path walks round
    // the house, never through it.
    Vector3 from, to;
    bool found = false;
    for (uint32_t i = 0; i < g_Landscape.InnerPartCount() && !found; ++i) {
        CLandPart* part = g_Landscape.InnerPart(i);
        for (uint32_t k = 0; k < part->staticCount && !found; ++k) {
            const CStaticObject& o = *part->staticObjects[k];
            if (o.SourcePath().find("/House 0") == std::string_view::npos) continue;
            const Vector3 forward = {o.worldMatrix.m[2][0], 0, o.worldMatrix.m[2][2]};
            from = o.PlacementPosition() + forward * 5.0f;
            to = o.PlacementPosition() - forward * 5.0f;
            found = g_Landscape.GetWayPointValue(from) == 0 && g_Landscape.GetWayPointValue(to) == 0;
        }
    }
    ASSERT_TRUE(found);
    ASSERT_EQ(g_Landscape.FindPath(g_Landscape.CellOf(from), g_Landscape.CellOf(to)), 1);
    float length = 0.0f;
    Vector3 previous = g_Landscape.CellCentre(g_Landscape.CellOf(from));
    for (const PathCell& cell : g_Landscape.FoundPath()) {
        const Vector3 at = g_Landscape.CellCentre(cell);
        EXPECT_EQ(g_Landscape.GetWayPointValue(at), 0);
        length += Distance(previous, at);
        previous = at;
    }
    EXPECT_GT(length, Distance(from, to) + 1.0f);

    // The bridge over the Ember river is walked on.
    LookAt({0, 0, -60});
    CStaticObject* bridge = Find("/Bridges/", {0, 0, -60});
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->objectType, GTYPE_BRIDGE);
    EXPECT_EQ(g_Landscape.GetWayPointValue(bridge->PlacementPosition()), 0);
    EXPECT_NE(bridge->Effect(GEFFECT_COLLISION_MODEL_2), nullptr);
}

} // namespace

#include "area_fixture.h"
#include "formats/object_list.h"
#include "formats/static_object_file.h"
#include "formats/text.h"

#include <filesystem>
#include <fstream>

namespace {

void WriteLoose(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

ObjectListRecord Record(const char* path, float x, float z) {
    ObjectListRecord r;
    BoundedCopy(r.path, path);
    r.position = {x, 1, z};
    r.target = {x, 1, z + 1};
    return r;
}

} // namespace

TEST(StaticObjectLists, DamagedListsAndDescriptionsGiveAbsentObjectsNeverACrashOrAHang) {
    AreaFixture fixture;
    fixture.WriteFlatArea(9, {64, 2, 32, 1.0f, 25.0f}, 1.0f);
    // A tree and a stone whose meshes are missing, and a description cut off in its effect list with a
    // mip count beyond any texture.
    StaticObjectDescription tree;
    tree.className = "GCLASS_STATIC";
    tree.typeName = "GTYPE_TREE";
    tree.mesh = "Data/Static/Trees/T/None.msh";
    WriteLoose("Data/Static/Trees/T/Main.obj", WriteStaticObjectDescription(tree, "T"));
    StaticObjectDescription stone = tree;
    stone.typeName = "GTYPE_STONE";
    stone.mesh = "Data/Static/Stones/S/None.msh";
    WriteLoose("Data/Static/Stones/S/Main.obj", WriteStaticObjectDescription(stone, "S"));
    StaticObjectDescription cut = tree;
    cut.typeName = "GTYPE_BUILDING";
    cut.mipLevels = 2000000000;
    cut.texture = "Data/None.dds";
    cut.effects.push_back({GEFFECT_SIMPLE_FLAME, "GEFFECT_SIMPLE_FLAME", {EffectValueLine("Size:", "nan")}});
    const std::string cutText = WriteStaticObjectDescription(cut, "Cut");
    WriteLoose("Data/Static/Cut/Main.obj", cutText.substr(0, cutText.size() - 12));

    std::vector<ObjectListRecord> records;
    records.push_back(Record("Data/Static/Missing/Main.obj", 0, 0));
    for (int i = 0; i < 120; ++i)
        records.push_back(Record("Data/Static/Trees/T/Main.obj", -20.0f + i * 0.1f, 10));
    for (int i = 0; i < 3; ++i)
        records.push_back(Record("Data/Static/Stones/S/Main.obj", -10.0f + i, 5));
    records.push_back(Record("Data/Static/Cut/Main.obj", -5, -5));
    std::string list = WriteObjectList(records, "Damaged");
    list = list.substr(0, list.rfind("////")); // the end marker lost
    // A last record with huge and non-numeric coordinates, cut off after its position line.
    list += "Object:                         Data/Static/Stones/S/Main.obj\r\n";
    list += "Position:                       99999999999 nan      -1e39\r\n";
    WriteLoose("Data/Landscape/Area09/00_00/StaticObjects.obj", list);

    CLandscape landscape;
    ASSERT_EQ(landscape.LoadArea(9), 1);
    landscape.StreamParts({-16, 0, 16});
    const CLandPart* part = landscape.PartAt(0, 0);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->treeCount, CLandPart::kMaxTrees); // the trees beyond 100 are left out
    ASSERT_EQ(part->staticCount, 6u);
    for (uint32_t k = 0; k < part->staticCount; ++k) {
        const CStaticObject& o = *part->staticObjects[k];
        EXPECT_FALSE(o.HasMesh()) << k;
        for (int c = 0; c < 4; ++c)
            EXPECT_TRUE(std::isfinite(o.worldMatrix.m[3][c]) && std::isfinite(o.worldMatrix.m[2][c])) << k;
    }
    // The missing description leaves a bare object; stones count their serials from the part's
    // corner, (0 + 0) x 11 + their place in the list.
    EXPECT_EQ(part->staticObjects[0]->objectType, GTYPE_NOTDEFINED);
    for (uint32_t k = 1; k <= 3; ++k) {
        EXPECT_EQ(part->staticObjects[k]->serialNumber, static_cast<int32_t>(k));
        EXPECT_EQ(part->staticObjects[k]->objectType, GTYPE_STONE);
    }
    // The cut file: its type is read, the failing flame is not attached.
    EXPECT_EQ(part->staticObjects[4]->objectType, GTYPE_BUILDING);
    EXPECT_EQ(part->staticObjects[4]->Effect(GEFFECT_SIMPLE_FLAME), nullptr);
    EXPECT_EQ(part->staticObjects[4]->alphaTexture, 1);
    landscape.Release();
}
