#include "formats/save_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

TEST(SaveStream, FieldsRoundTripLittleEndianWithFixedWidths) {
    CSaveWriter writer;
    writer.Int32(-2);
    writer.UInt32(0x01020304u);
    writer.Float(1.5f);
    writer.Text("Hero", 16);
    writer.Reference();
    ASSERT_EQ(writer.Size(), 4u + 4 + 4 + 16 + 4);
    EXPECT_EQ(writer.Data()[4], 0x04); // low byte first
    EXPECT_EQ(writer.Data()[7], 0x01);

    CSaveReader reader(writer.Data());
    int32_t i = 0;
    uint32_t u = 0;
    float f = 0;
    char name[16];
    EXPECT_TRUE(reader.Int32(i));
    EXPECT_TRUE(reader.UInt32(u));
    EXPECT_TRUE(reader.Float(f));
    EXPECT_TRUE(reader.Text(name, sizeof(name)));
    EXPECT_TRUE(reader.Reference());
    EXPECT_EQ(i, -2);
    EXPECT_EQ(u, 0x01020304u);
    EXPECT_EQ(f, 1.5f);
    EXPECT_STREQ(name, "Hero");
    EXPECT_TRUE(reader.Finished());
}

TEST(SaveStream, TooLongTextIsCutSoItsZeroFits) {
    CSaveWriter writer;
    writer.Text("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 16);
    ASSERT_EQ(writer.Size(), 16u);
    EXPECT_EQ(writer.Data()[15], 0);
    CSaveReader reader(writer.Data());
    char text[16];
    ASSERT_TRUE(reader.Text(text, sizeof(text)));
    EXPECT_STREQ(text, "ABCDEFGHIJKLMNO");
}

// Every way a damaged file can go wrong makes the reader fail, and it stays failed.
TEST(SaveStream, BadFieldsFailTheReaderForGood) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        bool (*read)(CSaveReader&);
    } cases[] = {
        {"short int",
         {1, 2, 3},
         [](CSaveReader& r) {
             int32_t v;
             return r.Int32(v);
         }},
        {"nan",
         {},
         [](CSaveReader& r) {
             float v;
             return r.Float(v);
         }},
        {"infinity",
         {},
         [](CSaveReader& r) {
             float v;
             return r.Float(v);
         }},
        {"unterminated text", std::vector<unsigned char>(16, 'A'),
         [](CSaveReader& r) {
             char t[16];
             return r.Text(t, 16);
         }},
        {"short text",
         {'A', 0},
         [](CSaveReader& r) {
             char t[16];
             return r.Text(t, 16);
         }},
        {"below range",
         {0xff, 0xff, 0xff, 0xff},
         [](CSaveReader& r) {
             int32_t v;
             return r.Int32InRange(v, 0, 3);
         }},
        {"above range",
         {4, 0, 0, 0},
         [](CSaveReader& r) {
             int32_t v;
             return r.Int32InRange(v, 1, 3);
         }},
        {"skip past end", {1, 2}, [](CSaveReader& r) { return r.Skip(3); }},
    };
    uint32_t bits = 0;
    std::memcpy(&bits, &nan, 4);
    cases[1].bytes = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                      static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
    std::memcpy(&bits, &infinity, 4);
    cases[2].bytes = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                      static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
    for (Case& c : cases) {
        const bool isShort = std::string(c.what).find("short") != std::string::npos ||
                             std::string(c.what).find("past end") != std::string::npos;
        if (!isShort) c.bytes.insert(c.bytes.end(), {0, 0, 0, 0}); // bytes a failed reader must not read on
        CSaveReader reader(c.bytes);
        EXPECT_FALSE(c.read(reader)) << c.what;
        EXPECT_FALSE(reader.Ok()) << c.what;
        int32_t after = 0;
        EXPECT_FALSE(reader.Int32(after)) << c.what;
        EXPECT_EQ(reader.Remaining(), 0u) << c.what;
    }
}

TEST(SaveStream, FinishedOnlyWhenEveryByteWasRead) {
    const std::vector<unsigned char> bytes{1, 0, 0, 0, 9};
    CSaveReader reader(bytes);
    int32_t v = 0;
    ASSERT_TRUE(reader.Int32(v));
    EXPECT_TRUE(reader.Ok());
    EXPECT_FALSE(reader.Finished());
    EXPECT_EQ(reader.Remaining(), 1u);
}

} // namespace
