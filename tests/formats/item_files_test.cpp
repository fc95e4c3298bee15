#include "formats/item_catalogue.h"
#include "formats/item_description.h"
#include "formats/item_record.h"
#include "formats/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {
std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

ItemDescription Sword() {
    ItemDescription d;
    d.nameKey = "Длинный меч";
    d.meshFile = "Data/Items/Weapon/Swords/Heavy/01/Main.msh";
    d.extraText = "blade";
    d.textureVariants = 3;
    d.textureBase = "Data/Items/Weapon/Swords/Heavy/01/Tex";
    d.iconBase = "Data/Items/Weapon/Swords/Heavy/01/Icon";
    d.arrowKind = 0;
    d.emissive[0] = 10.0f / 255.0f;
    d.specular[1] = 1.0f;
    d.specularPower = 12.5f;
    d.weight = {12, 18};
    d.damage = {30, 45};
    d.value = {0, 0};
    d.bonusMaxima[0] = 4;
    d.bonusMaxima[4] = 2;
    d.skillGrants[1] = 1;
    d.requiredLevel = 6;
    d.requirements[0] = 30;
    return d;
}
} // namespace

TEST(ItemCatalogue, FoldersFollowClassSubKindAndWeightClass) {
    EXPECT_EQ(ItemFolder(3, 4, 1), "Data/Items/Weapon/Swords/Heavy/");
    EXPECT_EQ(ItemFolder(1, 5, 0), "Data/Items/Armor/Helmets/Light/");
    EXPECT_EQ(ItemFolder(2, 1, 1), "Data/Items/Shield/Heavy/");
    EXPECT_EQ(ItemFolder(4, 2, 0), "Data/Items/Potion/Wearing/Light/");
    EXPECT_EQ(ItemFolder(5, 0, 0), "Data/Items/Money/");
    EXPECT_EQ(ItemVariantFile(ItemFolder(3, 4, 1), 3), "Data/Items/Weapon/Swords/Heavy/03/Main.obj");
    EXPECT_EQ(ItemVariantCountFile(ItemFolder(5, 0, 0)), "Data/Items/Money/ObjectsNumber.obj");
    // Entries the catalogue does not have give no folder.
    for (const auto& [c, s, h] : {std::tuple{0, 1, 0},
                                  {6, 1, 0},
                                  {1, 0, 0},
                                  {1, 6, 0},
                                  {2, 2, 0},
                                  {4, 3, 0},
                                  {5, 0, 1},
                                  {5, 1, 0},
                                  {3, 1, 2},
                                  {3, 1, -1}}) {
        EXPECT_FALSE(IsCatalogueEntry(c, s, h)) << c << " " << s << " " << h;
        EXPECT_EQ(ItemFolder(c, s, h), "");
    }
}

TEST(ItemDescription, WhatTheGeneratorWritesReadsBackLineForLine) {
    for (const bool bow : {false, true}) {
        const ItemDescription written = Sword();
        const std::string text = WriteItemDescription(written, bow, "Test item");
        ByteLineReader lines(Bytes(text));
        const ItemDescription read = ReadItemDescription(lines, bow);
        EXPECT_EQ(read.nameKey, written.nameKey);
        EXPECT_EQ(read.meshFile, written.meshFile);
        EXPECT_EQ(read.extraText, written.extraText);
        EXPECT_EQ(read.textureVariants, 3);
        EXPECT_EQ(read.textureBase, written.textureBase);
        EXPECT_EQ(read.iconBase, written.iconBase);
        EXPECT_EQ(read.arrowKind, bow ? 0 : -1);
        EXPECT_NEAR(read.emissive[0], 10.0f / 255.0f, 1e-6);
        EXPECT_FLOAT_EQ(read.specular[1], 1.0f);
        EXPECT_FLOAT_EQ(read.specularPower, 12.5f);
        EXPECT_EQ(read.weight.minimum, 12);
        EXPECT_EQ(read.weight.maximum, 18);
        EXPECT_EQ(read.damage.minimum, 30);
        EXPECT_EQ(read.damage.maximum, 45);
        EXPECT_EQ(read.bonusMaxima[0], 4);
        EXPECT_EQ(read.bonusMaxima[4], 2);
        EXPECT_EQ(read.skillGrants[1], 1);
        EXPECT_EQ(read.requiredLevel, 6);
        EXPECT_EQ(read.requirements[0], 30);
        EXPECT_TRUE(lines.AtEnd());
    }
}

TEST(ItemDescription, ValuesThatWouldBreakTheRollsAreMended) {
    ItemDescription d = Sword();
    d.textureVariants = 0;
    d.weight = {20, 5};
    d.bonusMaxima[2] = -3;
    const std::string text = WriteItemDescription(d, false, "Damaged");
    ByteLineReader lines(Bytes(text));
    const ItemDescription read = ReadItemDescription(lines, false);
    EXPECT_EQ(read.textureVariants, 1);
    EXPECT_EQ(read.weight.minimum, 20);
    EXPECT_EQ(read.weight.maximum, 20);
    EXPECT_EQ(read.bonusMaxima[2], 0);
    // A file cut short reads the rest as empty and 0 instead of running on.
    const std::string cut = text.substr(0, text.size() / 2);
    ByteLineReader cutLines(Bytes(cut));
    const ItemDescription partial = ReadItemDescription(cutLines, false);
    EXPECT_EQ(partial.requiredLevel, 0);
    EXPECT_EQ(partial.nameKey, d.nameKey);
}

TEST(ItemDescription, WriterRefusesARangeMinimumWiderThanItsField) {
    ItemDescription d = Sword();
    d.weight = {1000, 1200};
    EXPECT_THROW(WriteItemDescription(d, false, "Too heavy"), std::invalid_argument);
}

TEST(ItemDescription, VariantCountIsTheFirstLine) {
    const std::string text = WriteItemVariantCount(3);
    ByteLineReader lines(Bytes(text));
    EXPECT_EQ(ReadItemVariantCount(lines), 3);
    ByteLineReader empty(Bytes(std::string()));
    EXPECT_EQ(ReadItemVariantCount(empty), 0);
}

namespace {
ItemRecord SampleRecord() {
    ItemRecord r;
    r.itemClass = 3;
    r.subKind = 5;
    r.heavy = 1;
    BoundedCopy(r.name, "Длинный лук");
    BoundedCopy(r.descriptionFile, "Data/Items/Weapon/Bows/Heavy/02/Main.obj");
    BoundedCopy(r.meshFile, "Data/Items/Weapon/Bows/Heavy/02/Main.msh");
    BoundedCopy(r.extraText, "yew");
    BoundedCopy(r.textureFile, "Data/Items/Weapon/Bows/Heavy/02/Tex01.dds");
    BoundedCopy(r.iconFile, "Data/Items/Weapon/Bows/Heavy/02/Icon01.dds");
    r.arrowKind = 0;
    r.weight = 7;
    r.damage = 33;
    r.price = 1234;
    r.place = 2;
    r.count = 1;
    r.parameterBonus[3] = 4;
    r.skillGrant[2] = 1;
    r.requiredLevel = 5;
    r.parameterRequirement[1] = 12;
    r.centre = {1.5f, 2.0f, -3.25f};
    r.startPosition = {1, 2, 3};
    r.targetPosition = {4, 5, 6};
    r.velocity = {-0.5f, 5.0f, 0.25f};
    r.landed = 1;
    for (size_t i = 0; i < kItemMaterialFloats; ++i)
        r.material[i] = 0.1f * static_cast<float>(i);
    return r;
}

std::vector<uint8_t> Written(const ItemRecord& r) {
    std::vector<uint8_t> bytes;
    WriteItemRecord(r, bytes);
    return bytes;
}
} // namespace

TEST(ItemRecord, SaveThenRestoreGivesTheSameBytes) {
    const std::vector<uint8_t> bytes = Written(SampleRecord());
    ASSERT_EQ(bytes.size(), kItemRecordSize);
    ItemRecord read;
    size_t offset = 0;
    std::string error;
    ASSERT_TRUE(ReadItemRecord(bytes, offset, read, &error)) << error;
    EXPECT_EQ(offset, kItemRecordSize);
    EXPECT_EQ(Written(read), bytes);
    EXPECT_STREQ(read.meshFile, "Data/Items/Weapon/Bows/Heavy/02/Main.msh");
    EXPECT_EQ(read.requiredLevel, 5);
    EXPECT_FLOAT_EQ(read.velocity.z, 0.25f);
}

TEST(ItemRecord, RecordsFollowEachOtherAndAShortOneIsRefused) {
    std::vector<uint8_t> bytes = Written(SampleRecord());
    ItemRecord second = SampleRecord();
    second.itemClass = 4;
    second.subKind = 1;
    second.heavy = 0;
    second.count = 5;
    WriteItemRecord(second, bytes);
    size_t offset = 0;
    ItemRecord read;
    ASSERT_TRUE(ReadItemRecord(bytes, offset, read, nullptr));
    ASSERT_TRUE(ReadItemRecord(bytes, offset, read, nullptr));
    EXPECT_EQ(read.count, 5);
    bytes.pop_back();
    offset = kItemRecordSize;
    EXPECT_FALSE(ReadItemRecord(bytes, offset, read, nullptr));
    EXPECT_EQ(offset, kItemRecordSize);
}

TEST(ItemRecord, BadFieldsAreRefused) {
    const struct {
        const char* what;
        void (*spoil)(ItemRecord&);
    } cases[] = {
        {"class 0", [](ItemRecord& r) { r.itemClass = 0; }},
        {"class 6", [](ItemRecord& r) { r.itemClass = 6; }},
        {"weapon sub-kind 6", [](ItemRecord& r) { r.subKind = 6; }},
        {"heavy 2", [](ItemRecord& r) { r.heavy = 2; }},
        {"heavy money", [](ItemRecord& r) { r.itemClass = 5, r.subKind = 0, r.heavy = 1; }},
        {"place 4", [](ItemRecord& r) { r.place = 4; }},
        {"place -1", [](ItemRecord& r) { r.place = -1; }},
        {"count -1", [](ItemRecord& r) { r.count = -1; }},
        {"weight -1", [](ItemRecord& r) { r.weight = -1; }},
        {"arrow kind 1", [](ItemRecord& r) { r.arrowKind = 1; }},
        {"absolute mesh", [](ItemRecord& r) { BoundedCopy(r.meshFile, "/home/x/Main.msh"); }},
        {"dot-dot texture", [](ItemRecord& r) { BoundedCopy(r.textureFile, "Data/../../x.dds"); }},
        {"drive icon", [](ItemRecord& r) { BoundedCopy(r.iconFile, "Data/C:/x.dds"); }},
        {"network description", [](ItemRecord& r) { BoundedCopy(r.descriptionFile, "\\\\host\\s\\Main.obj"); }},
        {"NaN centre", [](ItemRecord& r) { r.centre.y = std::numeric_limits<float>::quiet_NaN(); }},
        {"infinite material", [](ItemRecord& r) { r.material[16] = std::numeric_limits<float>::infinity(); }},
    };
    for (const auto& c : cases) {
        ItemRecord r = SampleRecord();
        c.spoil(r);
        const std::vector<uint8_t> bytes = Written(r);
        size_t offset = 0;
        ItemRecord read;
        EXPECT_FALSE(ReadItemRecord(bytes, offset, read, nullptr)) << c.what;
        EXPECT_EQ(offset, 0u) << c.what;
    }
}

TEST(ItemRecord, UnterminatedTextsAndForeignBlocksAreRefused) {
    const std::vector<uint8_t> good = Written(SampleRecord());
    // Byte offsets of the layout in docs/formats.md: the name at 20, the mesh file of the block at
    // 403, the tail's icon file at 4528 + 4 x 255, the arrow kind inside the block at 1431.
    const size_t fills[][2] = {{20, kItemNameSize}, {403, kItemPathSize}, {4528 + 4 * 255, kItemPathSize}};
    for (const auto& [at, width] : fills) {
        std::vector<uint8_t> bytes = good;
        std::memset(bytes.data() + at, 'A', width);
        size_t offset = 0;
        ItemRecord read;
        EXPECT_FALSE(ReadItemRecord(bytes, offset, read, nullptr)) << at;
    }
    std::vector<uint8_t> bytes = good;
    bytes[0] = 4; // a creature's class, not an item's
    size_t offset = 0;
    ItemRecord read;
    EXPECT_FALSE(ReadItemRecord(bytes, offset, read, nullptr));
    bytes = good;
    bytes[1431] = 7; // the block's copy of the arrow kind
    EXPECT_FALSE(ReadItemRecord(bytes, offset, read, nullptr));
}

TEST(ItemRecord, TheSavedGameFormsOfARecordCarryTheSameBytes) {
    const ItemRecord written = SampleRecord();
    const SavedItemRecord saved = ToSavedItem(written);
    ItemRecord read;
    std::string error;
    ASSERT_TRUE(FromSavedItem(saved, read, &error)) << error;
    EXPECT_EQ(Written(read), Written(written));
    SavedItemRecord spoilt = saved;
    spoilt.block[8] = 9; // class 9
    EXPECT_FALSE(FromSavedItem(spoilt, read, nullptr));
}
