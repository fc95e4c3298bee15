#include "formats/description_file.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {
std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
} // namespace

TEST(DescriptionFile, NumbersSkipBlanksStopAtTheFirstOtherCharacterAndSaturate) {
    struct Case {
        const char* text;
        int32_t decimal;
        float real;
    } cases[] = {
        {"  12.500", 12, 12.5f},
        {" -40.000", -40, -40.0f},
        {"", 0, 0.0f},
        {"abc", 0, 0.0f},
        {"7x", 7, 7.0f},
        {"+3", 3, 3.0f},
        {"1e2", 1, 100.0f},
        {"-", 0, 0.0f},
        {"99999999999", 2147483647, 99999999999.0f},
        {"-99999999999", -2147483647 - 1, -99999999999.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseDecimal(c.text), c.decimal) << c.text;
        EXPECT_FLOAT_EQ(ParseReal(c.text), c.real) << c.text;
    }
    EXPECT_FLOAT_EQ(ColourChannel("255"), 1.0f);
}

TEST(DescriptionFile, MarkersAreFoundAnywhereInTheLine) {
    EXPECT_TRUE(EndsSection("ACTION_LIST //-- end"));
    EXPECT_TRUE(EndsList("////"));
    EXPECT_FALSE(EndsList("///"));
    EXPECT_TRUE(ContainsMarker("x //////", kLanguageListEnd));
    EXPECT_EQ(LabelValue(std::string(32, ' ') + "value"), "value");
    EXPECT_EQ(LabelValue("short"), "");
}

TEST(DescriptionFile, WrittenFixedFieldsReadBackFieldByField) {
    DescriptionWriter writer;
    writer.Labelled("Mesh file", "Data/Static/Main.msh");
    writer.LabelField("Position").Real(12.5, field_width::kCoordinate, 3).Separator();
    writer.Real(3.0, field_width::kCoordinate, 3).Separator().Rest(RealText(-40.0, 3)).EndLine();
    // The blood colour layout: three channels, each followed by a separator read, the last of
    // which consumes the line end.
    writer.LabelField("Blood colour").Integer(200, 3).Separator().Integer(10, 3).Separator().Integer(5, 3).EndLine();
    writer.Line("////");
    const std::string& text = writer.Text();
    EXPECT_NE(text.find("Main.msh\r\n"), std::string::npos);

    ByteLineReader lines(Bytes(text));
    FieldReader fields(lines);
    EXPECT_EQ(fields.Value(), "Data/Static/Main.msh");
    EXPECT_EQ(fields.Label(), "Position                        ");
    EXPECT_FLOAT_EQ(ParseReal(fields.Field(field_width::kCoordinate)), 12.5f);
    fields.Separator();
    EXPECT_FLOAT_EQ(ParseReal(fields.Field(field_width::kCoordinate)), 3.0f);
    fields.Separator();
    EXPECT_FLOAT_EQ(ParseReal(fields.Line()), -40.0f);
    fields.Label();
    int channels[3];
    for (int& channel : channels) {
        channel = ParseDecimal(fields.Field(field_width::kColourChannel));
        fields.Separator();
    }
    EXPECT_EQ(channels[0], 200);
    EXPECT_EQ(channels[1], 10);
    EXPECT_EQ(channels[2], 5);
    fields.EndLine();
    EXPECT_TRUE(EndsList(fields.Line()));
}

// Every field layout of the description files, each fed a damaged line and then a good one: the
// damaged line's missing fields read empty and the next line still reads whole.
TEST(DescriptionFile, ShortEmptyAndOverlongLinesNeverLendFieldsFromTheNextLine) {
    using Fields = std::vector<std::string>;
    using Layout = Fields (*)(FieldReader&);
    const Layout value = [](FieldReader& f) { return Fields{std::string(f.Value())}; };
    const Layout whole = [](FieldReader& f) { return Fields{std::string(f.Line())}; };
    const Layout point = [](FieldReader& f) {
        Fields read{std::string(f.Label()), std::string(f.Field(field_width::kCoordinate))};
        f.Separator();
        read.emplace_back(f.Field(field_width::kCoordinate));
        f.Separator();
        read.emplace_back(f.Line());
        return read;
    };
    const Layout colour = [](FieldReader& f) {
        Fields read{std::string(f.Label())};
        for (int i = 0; i < 3; ++i) {
            read.emplace_back(f.Field(field_width::kColourChannel));
            f.Separator();
        }
        f.EndLine();
        return read;
    };
    const std::string label(32, '.');
    const struct Case {
        const char* name;
        Layout layout;
        std::string line;
        Fields expected;
    } cases[] = {
        {"trimmed position", point, "Position:", {"Position:", "", "", ""}},
        {"empty position", point, "", {"", "", "", ""}},
        {"position ends after x", point, label + "  12.500", {label, "  12.500", "", ""}},
        {"position ends in y", point, label + "  12.500    3", {label, "  12.500", "   3", ""}},
        {"position with trailing blanks",
         point,
         label + "  12.500    3.000 -40.000   ",
         {label, "  12.500", "   3.000", "-40.000   "}},
        {"colour ends in green", colour, label + "200 10", {label, "200", "10", ""}},
        {"colour trimmed label", colour, "Blood colour", {"Blood colour", "", "", ""}},
        {"colour blank", colour, label + "       ", {label, "   ", "   ", ""}},
        {"short value line", value, "Mesh file", {""}},
        {"empty value line", value, "", {""}},
        {"value with trailing blanks", value, label + "Data/a.msh  ", {"Data/a.msh  "}},
        {"overlong line", whole, std::string(300, 'x'), {std::string(field_width::kLine, 'x')}},
        {"overlong position",
         point,
         label + std::string(3000, '7'),
         {label, "77777777", "77777777", std::string(field_width::kLine, '7')}},
    };
    for (const char* lineEnd : {"\r\n", "\n"}) {
        for (const Case& c : cases) {
            const std::string text = c.line + lineEnd + label + "next" + lineEnd + "////" + lineEnd;
            ByteLineReader lines(Bytes(text));
            FieldReader fields(lines);
            EXPECT_EQ(c.layout(fields), c.expected) << c.name;
            EXPECT_EQ(fields.Value(), "next") << c.name;
            EXPECT_TRUE(EndsList(fields.Line())) << c.name;
            EXPECT_TRUE(fields.AtEnd()) << c.name;
        }
    }
}

TEST(DescriptionFile, WriterRefusesFieldsThatWouldShiftTheLine) {
    DescriptionWriter writer;
    EXPECT_THROW(writer.LabelField(std::string(33, 'x')), std::invalid_argument);
    EXPECT_THROW(writer.Integer(12345, 3), std::invalid_argument);
    EXPECT_THROW(writer.Line("a\nb"), std::invalid_argument);
    EXPECT_THROW(DescriptionWriter().LabelField("x").Rest(std::string(300, 'y')), std::invalid_argument);
}
