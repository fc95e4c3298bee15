#include "formats/object_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Label(const char* text) {
    std::string label = text;
    label.resize(32, ' ');
    return label;
}

std::vector<ObjectListRecord> ReadAll(const std::string& text, size_t limit = 16) {
    ByteLineReader lines({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    ObjectListReader reader(lines);
    std::vector<ObjectListRecord> records;
    ObjectListRecord r;
    while (records.size() < limit && reader.Next(r))
        records.push_back(r);
    return records;
}

const std::string kHeader = "list\r\nheader\r\n-\r\n";

TEST(ObjectList, FixedEightCharacterFieldsAndTheFileScale) {
    const std::string text = kHeader + Label("Object") + "Data/Static/Stones/01/Main.obj\r\n" + Label("Position") +
                             "  12.500    3.000 -40.000\r\n" + Label("Target") + "-100.000|  -2.500|1.5\r\n" +
                             "//\r\n" + "////\r\n";
    const auto records = ReadAll(text);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_STREQ(records[0].path, "Data/Static/Stones/01/Main.obj");
    EXPECT_FLOAT_EQ(records[0].position.x, 10.0f);
    EXPECT_FLOAT_EQ(records[0].position.y, 3.0f);
    EXPECT_FLOAT_EQ(records[0].position.z, -32.0f);
    // Fields are cut by position: the character between two fields is skipped whatever it is.
    EXPECT_FLOAT_EQ(records[0].target.x, -80.0f);
    EXPECT_FLOAT_EQ(records[0].target.y, -2.5f);
    EXPECT_FLOAT_EQ(records[0].target.z, 1.2f);
}

TEST(ObjectList, ATrimmedLineKeepsEveryLaterRecordInPlace) {
    const std::string good = Label("Object") + "b\r\n" + Label("Position") + "   8.000    1.000 8.000\r\n" +
                             Label("Target") + "   0.000    0.000 0.000\r\n//\r\n";
    for (const char* damagedPosition : {"Position:", "", "Position:                         4.000"}) {
        const std::string text = kHeader + Label("Object") + "a\r\n" + damagedPosition + "\r\n" + Label("Target") +
                                 "1\r\n//\r\n" + good + "////\r\n";
        const auto records = ReadAll(text);
        ASSERT_EQ(records.size(), 2u) << damagedPosition;
        EXPECT_STREQ(records[0].path, "a");
        EXPECT_FLOAT_EQ(records[0].position.z, 0.0f);
        EXPECT_FLOAT_EQ(records[0].target.x, 0.8f);
        EXPECT_STREQ(records[1].path, "b") << damagedPosition;
        EXPECT_FLOAT_EQ(records[1].position.x, 6.4f);
        EXPECT_FLOAT_EQ(records[1].position.y, 1.0f);
    }
}

TEST(ObjectList, EndMarkerAnywhereInTheObjectLine) {
    EXPECT_TRUE(ReadAll(kHeader + "end of the list: ////\r\n" + Label("Object") + "x\r\n").empty());
    const std::string one = kHeader + Label("Object") + "a\r\n" + Label("P") + "1\r\n" + Label("T") + "1\r\n//\r\n";
    EXPECT_EQ(ReadAll(one + Label("Object") + "////x\r\n").size(), 1u);
}

TEST(ObjectList, ListWithoutEndMarkerStopsAtTheEndOfItsData) {
    const std::string text = kHeader + Label("Object") + "a\r\n" + Label("P") + "1\r\n" + Label("T") + "1\r\n//\r\n";
    EXPECT_EQ(ReadAll(text, 1000).size(), 1u);
    EXPECT_TRUE(ReadAll("", 1000).empty());
}

TEST(ObjectList, WriterAndReaderAgreeInWorldMetres) {
    ObjectListRecord a, b;
    std::snprintf(a.path, sizeof a.path, "%s", "Data/AliveObjects/Hero/Main.obj");
    a.position = {-128.0f, 0.0f, -128.0f};
    a.target = {-100.0f, 1.5f, -100.0f};
    std::snprintf(b.path, sizeof b.path, "%s", "Data/Static/Fences/Wooden 01/Main.obj");
    b.position = {159.2f, 24.0f, 0.4f};
    b.target = {-159.2f, -3.0f, 100.0f};
    const ObjectListRecord records[] = {a, b};
    const auto read = ReadAll(WriteObjectList(records, "NPC objects list"));
    ASSERT_EQ(read.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_STREQ(read[i].path, records[i].path);
        EXPECT_NEAR(read[i].position.x, records[i].position.x, 0.001f);
        EXPECT_NEAR(read[i].position.y, records[i].position.y, 0.001f);
        EXPECT_NEAR(read[i].position.z, records[i].position.z, 0.001f);
        EXPECT_NEAR(read[i].target.x, records[i].target.x, 0.001f);
        EXPECT_NEAR(read[i].target.z, records[i].target.z, 0.001f);
    }
    // Coordinates whose stored form does not fit 8 characters are refused rather than shifted.
    ObjectListRecord far = a;
    far.position.x = 10000.0f;
    EXPECT_THROW(WriteObjectList({&far, 1}, "x"), std::invalid_argument);
}

} // namespace
