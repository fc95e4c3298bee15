#include "formats/creature_file.h"

#include "formats/description_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

CreatureFileData Read(const std::string& text) {
    ByteLineReader lines(Bytes(text));
    return ReadCreatureFile(lines);
}

std::string Padded(const char* action) {
    std::string label = action;
    label.resize(32, ' ');
    return label;
}

CreatureFileData Sample() {
    CreatureFileData d;
    d.objectClass = "GCLASS_ALIVE";
    d.objectType = "GTYPE_ALIVE_MONSTER_BUM";
    d.name[0] = "Гоблин";
    d.name[1] = "Goblin";
    d.mesh = "Data/AliveObjects/Monsters/Bums/01/Small.msh";
    d.scale = {0.9f, 1.1f, 1.25f};
    d.textureOption = 2;
    d.texture = "Data/AliveObjects/Monsters/Bums/01/Small%3.bmp";
    d.effects.push_back({"GEFFECT_SIMPLE_FLAME", std::vector<std::string>(10, "Flame value:                    1.0")});
    d.effects.push_back({"GEFFECT_SIMPLE_CHROME", {}});
    d.effects.push_back({"GEFFECT_COLLISION_MODEL", {"Collision:                      Data/x.msh"}});
    d.specular[0] = 10;
    d.specular[1] = 200;
    d.specular[2] = 255;
    d.specularPower = 12.5f;
    d.blood[0] = 120;
    d.blood[1] = 5;
    d.blood[2] = 9;
    d.mass = 40;
    d.health = 55;
    d.walkSpeed = 1.5f;
    d.runSpeed = 4.25f;
    d.damage = 6;
    d.armour = 2;
    d.viewRange = 14;
    d.weaponType = "WEAPON_TYPE_MACE";
    d.dropChance = 35;
    d.actions = {{Padded("ACTION_STAY"), 0, 1.0f, 0, 3, "-"},
                 {Padded("ACTION_MOVE"), 0, 1.5f, 4, 11, ""},
                 {Padded("ACTION_ATTACK"), 0, 1.0f, 12, 16, "15"},
                 {Padded("ACTION_DAMAGE"), 0, 1.2f, 17, 19, "+"}};
    d.actionSounds[2] = "Data/Audio/Creatures/Goblin/Step.wav";
    d.actionSounds[6] = "Data/Audio/Creatures/Goblin/Death.wav";
    d.level = 3;
    for (int i = 0; i < 5; ++i)
        d.parameters[i] = 10 + i;
    d.skills[1] = 1;
    d.skills[7] = 1;
    d.phrases = {{"Привет", "Hello", "Data/Audio/Voices/G/01.wav"}, {"Пока", "Bye", "Data/Audio/Voices/G/02.wav"}};
    return d;
}

TEST(CreatureFile, WrittenFileReadsBackFieldForField) {
    const CreatureFileData in = Sample();
    const CreatureFileData out = Read(WriteCreatureFile(in));
    ASSERT_TRUE(out.Complete());
    EXPECT_EQ(out.objectType, in.objectType);
    EXPECT_EQ(out.name[0], in.name[0]);
    EXPECT_EQ(out.name[1], in.name[1]);
    EXPECT_EQ(out.mesh, in.mesh);
    EXPECT_FLOAT_EQ(out.scale.x, 0.9f);
    EXPECT_FLOAT_EQ(out.scale.y, 1.1f);
    EXPECT_FLOAT_EQ(out.scale.z, 1.25f);
    EXPECT_EQ(out.textureOption, 2);
    EXPECT_EQ(out.texture, in.texture);
    ASSERT_EQ(out.effects.size(), 3u);
    EXPECT_EQ(out.effects[0].lines.size(), 10u);
    EXPECT_TRUE(out.effects[1].lines.empty());
    EXPECT_EQ(out.effects[2].lines, in.effects[2].lines);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(out.specular[i], in.specular[i]);
        EXPECT_EQ(out.blood[i], in.blood[i]);
    }
    EXPECT_FLOAT_EQ(out.runSpeed, 4.25f);
    EXPECT_EQ(out.weaponType, in.weaponType);
    EXPECT_EQ(out.dropChance, 35);
    ASSERT_EQ(out.actions.size(), in.actions.size());
    for (size_t i = 0; i < in.actions.size(); ++i) {
        EXPECT_EQ(out.actions[i].label, in.actions[i].label);
        EXPECT_EQ(out.actions[i].startFrame, in.actions[i].startFrame);
        EXPECT_EQ(out.actions[i].endFrame, in.actions[i].endFrame);
        EXPECT_FLOAT_EQ(out.actions[i].speed, in.actions[i].speed);
    }
    EXPECT_EQ(out.actions[0].extra, "-");
    EXPECT_EQ(ParseDecimal(out.actions[2].extra), 15);
    EXPECT_EQ(out.actionSounds, in.actionSounds);
    EXPECT_EQ(out.level, 3);
    EXPECT_EQ(out.parameters[4], 14);
    EXPECT_EQ(out.skills[7], 1);
    ASSERT_EQ(out.phrases.size(), 2u);
    EXPECT_EQ(out.phrases[1].english, "Bye");
    EXPECT_EQ(out.phrases[1].voice, "Data/Audio/Voices/G/02.wav");
}

TEST(CreatureFile, AFileCutAtAnyLineStopsWhereItEndsAndNeverGoesBack) {
    const std::string text = WriteCreatureFile(Sample());
    std::vector<size_t> lineEnds;
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '\r' && text[i + 1] == '\n') lineEnds.push_back(i + 2);
    CreatureFileStage last = CREATURE_FILE_EMPTY;
    for (const size_t end : lineEnds) {
        // Cut both at the line end and in the middle of the line.
        for (const size_t cut : {end, end - 3}) {
            const CreatureFileData d = Read(text.substr(0, cut));
            EXPECT_GE(d.stage, cut == end ? last : CREATURE_FILE_EMPTY);
            if (cut == end) last = d.stage;
            EXPECT_LE(d.phrases.size(), 2u);
        }
    }
    EXPECT_EQ(last, CREATURE_FILE_COMPLETE);
    EXPECT_LT(Read(text.substr(0, text.size() / 2)).stage, CREATURE_FILE_COMPLETE);
}

TEST(CreatureFile, MissingEndMarkersEndTheReadAtTheEndOfTheData) {
    std::string text = WriteCreatureFile(Sample());
    for (const char* marker : {"//--", "////"}) {
        size_t at;
        while ((at = text.find(marker)) != std::string::npos)
            text.replace(at, 4, "xxxx");
    }
    const CreatureFileData d = Read(text); // must return, not loop
    EXPECT_FALSE(d.Complete());
    EXPECT_LE(d.effects.size(), static_cast<size_t>(kCreatureMaxEffects));
}

TEST(CreatureFile, OnlyTwentyFourPhrasesAreKeptAndTheListStillEnds) {
    CreatureFileData d = Sample();
    d.phrases.clear();
    for (int i = 0; i < 30; ++i)
        d.phrases.push_back({"ru" + std::to_string(i), "en" + std::to_string(i), "v"});
    const CreatureFileData out = Read(WriteCreatureFile(d));
    EXPECT_TRUE(out.Complete());
    ASSERT_EQ(out.phrases.size(), 24u);
    EXPECT_EQ(out.phrases[23].english, "en23");
}

TEST(CreatureFile, ShortMultiFieldLinesGiveEmptyFieldsNotTheNextLine) {
    std::string text = WriteCreatureFile(Sample());
    // A trimmed action line: label and variant only. Its other fields read empty (0), and the next
    // action line is still read as its own line.
    const std::string moveLine = Padded("ACTION_MOVE") + "    0 1.50    4   11";
    const size_t at = text.find(moveLine);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, moveLine.size(), Padded("ACTION_MOVE") + "    0");
    const CreatureFileData d = Read(text);
    ASSERT_TRUE(d.Complete());
    ASSERT_EQ(d.actions.size(), 4u);
    EXPECT_EQ(d.actions[1].startFrame, 0);
    EXPECT_EQ(d.actions[1].endFrame, 0);
    EXPECT_FLOAT_EQ(d.actions[1].speed, 0.0f);
    EXPECT_EQ(d.actions[2].startFrame, 12);
}

TEST(CreatureFile, LfOnlyLineEndsReadTheSame) {
    std::string text = WriteCreatureFile(Sample());
    std::string lf;
    for (const char c : text)
        if (c != '\r') lf += c;
    const CreatureFileData d = Read(lf);
    EXPECT_TRUE(d.Complete());
    EXPECT_EQ(d.phrases.size(), 2u);
    EXPECT_EQ(d.actions.size(), 4u);
}

} // namespace
