// Every creature file the generator writes, read from the build's Data tree the way the game reads
// it: complete files, frame tables inside their meshes with the action set each kind needs, feet on
// the ground in the idle frames, the attachment and flame tracks, every texture look present, and
// numbers that rise from the monsters of area 1 to those of area 3.
#include "formats/creature_file.h"
#include "formats/description_file.h"
#include "formats/mesh_file.h"
#include "formats/object_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

CreatureFileData ReadCreature(const std::string& path) {
    const std::vector<uint8_t> bytes = Bytes(path);
    ByteLineReader lines(bytes);
    return ReadCreatureFile(lines);
}

std::string Trimmed(const std::string& label) {
    return label.substr(0, label.find_last_not_of(' ') + 1);
}

std::map<std::string, int> VariantCounts(const CreatureFileData& d) {
    std::map<std::string, int> counts;
    for (const CreatureActionLine& line : d.actions)
        ++counts[Trimmed(line.label)];
    return counts;
}

constexpr const char* kBums = "Data/AliveObjects/Monsters/Bums/";
// The seventeen files of the fixed creature table, and the area (1, 2 or 3) whose monsters they are.
const std::vector<std::pair<std::string, int>> kBumFiles = {
    {"01/Large.obj", 1},     {"01/Small.obj", 1},     {"02/Large.obj", 1},     {"02/Small.obj", 1},
    {"04/Large.obj", 1},     {"04/Small.obj", 1},     {"06/Large.obj", 1},     {"06/Small.obj", 1},
    {"07/Large.obj", 2},     {"07/Small.obj", 2},     {"05 1/Large01.obj", 3}, {"05 1/Large02.obj", 3},
    {"05 2/Large01.obj", 3}, {"05 2/Large02.obj", 3}, {"03 1/Small.obj", 3},   {"03 2/Small.obj", 3},
    {"03 3/Small.obj", 3},
};
const std::vector<std::string> kOtherFiles = {
    "Data/AliveObjects/Monsters/Bosses/01/Main.obj",
    "Data/AliveObjects/Monsters/Bosses/02/Main.obj",
    "Data/AliveObjects/Monsters/Bosses/03/Main.obj",
    "Data/AliveObjects/Animals/Chickens/01/Main.obj",
};

std::vector<std::string> NpcListFiles() {
    std::vector<std::string> files;
    for (int area = 1; area <= 3; ++area) {
        const std::vector<uint8_t> bytes = Bytes("Data/Landscape/Area0" + std::to_string(area) + "/NPCObjectsList.obj");
        ByteLineReader lines(bytes);
        ObjectListReader list(lines);
        for (ObjectListRecord r; list.Next(r);)
            files.emplace_back(r.path);
    }
    return files;
}

std::vector<std::string> AllFiles() {
    std::vector<std::string> files;
    for (const auto& [file, area] : kBumFiles)
        files.push_back(kBums + file);
    files.insert(files.end(), kOtherFiles.begin(), kOtherFiles.end());
    for (const std::string& f : NpcListFiles())
        if (std::find(files.begin(), files.end(), f) == files.end()) files.push_back(f);
    return files;
}

TEST(GeneratedCreatures, EveryFileIsCompleteWithItsActionSetInsideItsMesh) {
    const std::vector<std::string> files = AllFiles();
    ASSERT_GE(files.size(), 30u) << "run the data target first";
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        const CreatureFileData d = ReadCreature(path);
        ASSERT_TRUE(d.Complete());
        MeshFileData mesh;
        ASSERT_EQ(ReadMeshFile(Bytes(d.mesh), mesh), nullptr) << d.mesh;
        for (const CreatureActionLine& line : d.actions) {
            EXPECT_LE(line.startFrame, line.endFrame);
            EXPECT_LT(static_cast<uint32_t>(line.endFrame), mesh.frameCount);
            if (Trimmed(line.label) == "ACTION_ATTACK") {
                const int hit = ParseDecimal(line.extra);
                EXPECT_GE(hit, line.startFrame);
                EXPECT_LE(hit, line.endFrame);
            }
        }
        const std::map<std::string, int> v = VariantCounts(d);
        EXPECT_GE(v.count("ACTION_STAY") ? v.at("ACTION_STAY") : 0, 2);
        EXPECT_GE(v.count("ACTION_MOVE") ? v.at("ACTION_MOVE") : 0, 2) << "walk and run";
        EXPECT_EQ(v.count("ACTION_DAMAGE"), 1u);
        EXPECT_EQ(v.count("ACTION_DEAD"), 1u);
        const bool person = d.objectType.find("NPC") != std::string::npos;
        if (!person) {
            EXPECT_GE(v.count("ACTION_ATTACK") ? v.at("ACTION_ATTACK") : 0, 2);
        }
        if (d.objectType == "GTYPE_ALIVE_HERO") {
            EXPECT_EQ(v.at("ACTION_ATTACK"), 5) << "three blows, the bow and magic";
            EXPECT_EQ(v.count("ACTION_TIRED"), 1u);
            EXPECT_GE(d.phrases.size(), 7u) << "the scenes and hints use phrases 0 to 6";
        }
        if (person && d.objectType != "GTYPE_ALIVE_NPC_WALKMAN") {
            EXPECT_GE(d.phrases.size(), 2u);
        }
        // The idle frames stand on the ground: the lowest point within 3 cm of it.
        float lowest = 1e9f;
        for (const MeshFileVertex& vertex : mesh.Frame(0))
            lowest = std::min(lowest, vertex.position.y * d.scale.y);
        EXPECT_NEAR(lowest, 0.0f, 0.03f);
        // Every look of the texture exists (as the JPEG the game loads and the BMP it names).
        const size_t percent = d.texture.find('%');
        const int looks = percent == std::string::npos ? 1 : d.texture[percent + 1] - '0';
        for (int look = 1; look <= looks; ++look) {
            std::string texture = d.texture;
            if (percent != std::string::npos) texture.replace(percent, 2, "0" + std::to_string(look));
            EXPECT_TRUE(std::filesystem::exists(texture)) << texture;
            EXPECT_TRUE(std::filesystem::exists(texture.substr(0, texture.size() - 4) + ".jpg")) << texture;
        }
        // Shooters and fire breathers leave from track 3, one point per frame.
        if (d.weaponType == "WEAPON_TYPE_BOW" || path.find("Bosses") != std::string::npos) {
            EXPECT_EQ(mesh.tracks[kMeshTrackAttachment - 1].size(), mesh.frameCount);
        }
        const bool bleeds = d.blood[0] + d.blood[1] + d.blood[2] > 0;
        const bool bloodless = path.find("/06/") != std::string::npos || path.find("/03 3/") != std::string::npos;
        EXPECT_NE(bleeds, bloodless) << "skeletons and shades do not bleed, everyone else does";
    }
}

TEST(GeneratedCreatures, TheLordBurnsOnThreeTracksAndTheBossesHaveTheirSpecialAttack) {
    const CreatureFileData lord = ReadCreature(kOtherFiles[2]);
    ASSERT_EQ(lord.effects.size(), 1u);
    EXPECT_EQ(lord.effects[0].kind, "GEFFECT_SIMPLE_FLAME");
    EXPECT_EQ(lord.effects[0].lines.size(), 10u);
    MeshFileData mesh;
    ASSERT_EQ(ReadMeshFile(Bytes(lord.mesh), mesh), nullptr);
    for (int track = 3; track <= 5; ++track)
        EXPECT_EQ(mesh.tracks[static_cast<size_t>(track - 1)].size(), mesh.frameCount) << "track " << track;
    for (const int boss : {0, 2})
        EXPECT_EQ(VariantCounts(ReadCreature(kOtherFiles[static_cast<size_t>(boss)])).at("ACTION_ATTACK"), 5)
            << "attack variant 4 is the special";
}

TEST(GeneratedCreatures, MonstersGrowStrongerFromAreaOneToAreaThreeAndBossesStrongerStill) {
    double health[4] = {}, damage[4] = {};
    int count[4] = {};
    for (const auto& [file, area] : kBumFiles) {
        const CreatureFileData d = ReadCreature(kBums + file);
        EXPECT_EQ(d.objectType, "GTYPE_ALIVE_MONSTER_BUM") << file;
        health[area] += d.health;
        damage[area] += d.damage;
        ++count[area];
    }
    for (int area = 1; area < 3; ++area) {
        EXPECT_LT(health[area] / count[area], health[area + 1] / count[area + 1]) << "area " << area;
        EXPECT_LT(damage[area] / count[area], damage[area + 1] / count[area + 1]) << "area " << area;
    }
    float previousBoss = 0.0f;
    for (int boss = 0; boss < 3; ++boss) {
        const CreatureFileData d = ReadCreature(kOtherFiles[static_cast<size_t>(boss)]);
        EXPECT_EQ(d.objectType, "GTYPE_ALIVE_MONSTER_BOSS");
        EXPECT_GT(d.health, previousBoss);
        EXPECT_GT(d.health, health[boss + 1] / count[boss + 1] * 4.0);
        previousBoss = d.health;
    }
}

TEST(GeneratedCreatures, EveryNpcListStartsWithTheHeroAndNamesOnlyGeneratedPeople) {
    for (int area = 1; area <= 3; ++area) {
        const std::vector<uint8_t> bytes = Bytes("Data/Landscape/Area0" + std::to_string(area) + "/NPCObjectsList.obj");
        ByteLineReader lines(bytes);
        ObjectListReader list(lines);
        std::vector<ObjectListRecord> records;
        for (ObjectListRecord r; list.Next(r);)
            records.push_back(r);
        ASSERT_GE(records.size(), 3u) << "area " << area;
        EXPECT_STREQ(records[0].path, "Data/AliveObjects/Hero/Main.obj");
        EXPECT_EQ(ReadCreature(records[1].path).objectType, "GTYPE_ALIVE_NPC_BOSS") << "area " << area;
        for (const ObjectListRecord& r : records)
            EXPECT_TRUE(ReadCreature(r.path).Complete()) << r.path;
    }
}

} // namespace
