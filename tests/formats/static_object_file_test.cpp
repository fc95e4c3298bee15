/*
 * Checks that a static object description survives being written and read back, and that damaged
 * text is still read to a bounded end. Building supplies a description with a light-map block and
 * a collision block; one test compares it with what Read returns, another cuts its written text
 * short. Read takes a string through Bytes and a line reader, with ParseEffectKind turning the
 * effect names into kinds.
 */
#include "creatures/enumerations.h"
#include "formats/line_reader.h"
#include "formats/static_object_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The span points into text and owns nothing, so the string has to outlive it.
std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

StaticObjectDescription Read(const std::string& text) {
    ByteLineReader lines(Bytes(text));
    return ReadStaticObjectDescription(lines, ParseEffectKind);
}

StaticObjectDescription Building() {
    StaticObjectDescription d;
    d.className = "GCLASS_STATIC";
    d.typeName = "GTYPE_BUILDING";
    d.mesh = "Data/Static/Buildings/House 01/Main.msh";
    d.mipLevels = 0;
    d.texture = "Data/Static/Buildings/Village.bmp";
    // The texture count has to agree with the number of texture lines after it, or the block would
    // not read back with the same lines.
    d.effects.push_back({GEFFECT_SIMPLE_LIGHTMAPS,
                         "GEFFECT_SIMPLE_LIGHTMAPS",
                         {EffectValueLine("Mesh:", "Data/Static/Buildings/House 01/LightMap.msh"),
                          EffectValueLine("Texture count:", "2"), EffectValueLine("Mip levels:", "1"),
                          EffectValueLine("Texture:", "a.dds"), EffectValueLine("Texture:", "b.dds"),
                          EffectColourLine("Colour:", 255, 128, 7)}});
    d.effects.push_back({GEFFECT_COLLISION_MODEL,
                         "GEFFECT_COLLISION_MODEL",
                         {EffectValueLine("Collision mesh:", "Data/Static/Buildings/House 01/Collision.msh")}});
    return d;
}

} // namespace

TEST(StaticObjectFile, WrittenFilesReadBackWithEveryBlockAndTheEndMarker) {
    const StaticObjectDescription written = Building();
    const StaticObjectDescription read = Read(WriteStaticObjectDescription(written, "House"));
    EXPECT_TRUE(read.ended);
    EXPECT_EQ(read.className, "GCLASS_STATIC");
    EXPECT_EQ(read.typeName, "GTYPE_BUILDING");
    EXPECT_EQ(read.mesh, written.mesh);
    EXPECT_EQ(read.texture, written.texture);
    ASSERT_EQ(read.effects.size(), 2u);
    EXPECT_EQ(read.effects[0].kind, GEFFECT_SIMPLE_LIGHTMAPS);
    EXPECT_EQ(read.effects[0].lines, written.effects[0].lines); // the count decides how many textures follow
    EXPECT_EQ(read.effects[1].kind, GEFFECT_COLLISION_MODEL);
    EXPECT_EQ(read.effects[1].lines, written.effects[1].lines);
}

TEST(StaticObjectFile, StonesHaveNoTextureLinesAndUnknownEffectsNoLines) {
    StaticObjectDescription stone;
    stone.className = "GCLASS_STATIC";
    stone.typeName = "GTYPE_STONE";
    stone.mesh = "Data/Static/Stones/Boulder 01/Main.msh";
    stone.texture = "never written";
    // ParseEffectKind does not know this name, so the block reads back as GEFFECT_NONE. The
    // collision block after it shows that the reader takes no line of the next block for the
    // unknown one.
    stone.effects.push_back({0, "GEFFECT_GLOW_OF_SOMETHING", {}});
    stone.effects.push_back({GEFFECT_COLLISION_MODEL, "GEFFECT_COLLISION_MODEL", {EffectValueLine("Mesh:", "c.msh")}});
    const std::string text = WriteStaticObjectDescription(stone, "Stone");
    EXPECT_EQ(text.find("never written"), std::string::npos);
    const StaticObjectDescription read = Read(text);
    EXPECT_TRUE(read.texture.empty());
    ASSERT_EQ(read.effects.size(), 2u);
    EXPECT_EQ(read.effects[0].kind, GEFFECT_NONE);
    EXPECT_TRUE(read.effects[0].lines.empty());
    EXPECT_EQ(read.effects[1].kind, GEFFECT_COLLISION_MODEL);
}

TEST(StaticObjectFile, DamagedFilesEndWhereTheDataEnds) {
    const std::string whole = WriteStaticObjectDescription(Building(), "House");
    // Every cut of the file reads to its end without the marker; none runs on or fails.
    for (size_t cut = 0; cut < whole.size(); cut += 7) {
        // The loop stops below whole.size(), so the complete text, which would set ended, is not
        // among the cuts; the first cut, 0, reads an empty input.
        const StaticObjectDescription read = Read(whole.substr(0, cut));
        EXPECT_FALSE(read.ended) << cut;
        // A cut end marker ("//-") reads as one more block of no known kind.
        EXPECT_LE(read.effects.size(), 3u);
    }
    // A light-map block with a huge texture count reads at most eight texture lines.
    std::string huge = "1\r\n2\r\n3\r\n";
    huge +=
        EffectValueLine("Class:", "GCLASS_STATIC") + "\r\n" + EffectValueLine("Type:", "GTYPE_STATIC") + "\r\n-\r\n";
    huge += EffectValueLine("Mesh:", "m.msh") + "\r\n" + EffectValueLine("Mips:", "0") + "\r\n-\r\n-\r\n";
    huge += EffectValueLine("Effect:", "GEFFECT_SIMPLE_LIGHTMAPS") + "\r\n";
    // The count does not fit in 32 bits. No mip-level line follows it, so the first texture line
    // takes that place in the block.
    huge += EffectValueLine("Mesh:", "l.msh") + "\r\n" + EffectValueLine("Count:", "99999999999") + "\r\n";
    for (int i = 0; i < 40; ++i)
        huge += EffectValueLine("Texture:", "t.dds") + "\r\n";
    const StaticObjectDescription read = Read(huge);
    ASSERT_FALSE(read.effects.empty());
    // With a limit of eight this is twelve: the mesh and count lines, one texture line in the
    // mip-level place, eight as textures and one in the colour place. The thirty texture lines
    // left over are not checked.
    EXPECT_EQ(read.effects[0].lines.size(), 3u + kMaxEffectTextures + 1u);
}
