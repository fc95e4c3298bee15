// The JSON writer of the state lines: fixed number formatting (the same values give the same bytes),
// nesting and separators, escaping; and the tests' reader reads back what it wrote.
#include "formats/json_writer.h"
#include "support/json_value.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(JsonWriter, NestsObjectsAndArraysWithSeparators) {
    JsonWriter json;
    json.BeginObject();
    json.Field("frame", 7);
    json.Key("camera");
    json.BeginObject();
    json.Field("eye", Vector3{1.0f, -2.5f, 3.25f});
    json.EndObject();
    json.Key("list");
    json.BeginArray();
    json.BeginObject();
    json.EndObject();
    json.Int(-3);
    json.BeginArray();
    json.EndArray();
    json.EndArray();
    json.EndObject();
    EXPECT_EQ(json.Text(), R"({"frame":7,"camera":{"eye":[1.000,-2.500,3.250]},"list":[{},-3,[]]})");
}

TEST(JsonWriter, FloatsHaveFixedDecimalsAndNoNegativeZero) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0.000"},
        {-0.0f, "0.000"},
        {-0.0004f, "0.000"},
        {-0.0006f, "-0.001"},
        {123456.789f, "123456.789"},
        {std::numeric_limits<float>::infinity(), "null"},
        {std::nanf(""), "null"},
    };
    for (const auto& c : cases) {
        JsonWriter json;
        json.Float(c.value);
        EXPECT_EQ(json.Text(), c.text) << c.value;
    }
}

TEST(JsonWriter, EscapesQuotesBackslashesAndBytesOutsidePrintableAscii) {
    JsonWriter json;
    json.String("a\"b\\c\nd\xE9");
    EXPECT_EQ(json.Text(), R"("a\"b\\c\u000ad\u00e9")");
}

TEST(JsonWriter, TheTestReaderReadsBackWhatItWrote) {
    JsonWriter json;
    json.BeginObject();
    json.Field("name", "Data/AliveObjects/Hero/Main.obj");
    json.Field("position", Vector3{-128.0f, 4.5f, 0.125f});
    json.Field("count", uint32_t{4000000000u});
    json.EndObject();
    JsonValue value;
    std::string error;
    ASSERT_TRUE(JsonValue::Parse(json.Text(), value, error)) << error;
    EXPECT_EQ(value["name"].String(), "Data/AliveObjects/Hero/Main.obj");
    EXPECT_DOUBLE_EQ(value["position"][0].Number(), -128.0);
    EXPECT_DOUBLE_EQ(value["position"][2].Number(), 0.125);
    EXPECT_DOUBLE_EQ(value["count"].Number(), 4000000000.0);
    EXPECT_TRUE(value["missing"]["deeper"][3].IsNull());

    for (const char* bad : {"{", R"({"a":1,})", "[1 2]", R"({"a":1} x)", R"("open)"})
        EXPECT_FALSE(JsonValue::Parse(bad, value, error)) << bad;
}
