/*
 * Checks that ambient lists survive the trip through text: WriteAmbientData turns four lists into
 * file text, and Read feeds such text through a ByteLineReader into ReadAmbientData. Names
 * flattens one list into a single string, so that order and count are compared in one step. The
 * other tests use hand-built text with wrong counts or an early end, and input the writer must
 * refuse.
 */
#include "formats/ambient_data.h"

#include "formats/description_file.h"

#include <gtest/gtest.h>

namespace {

AmbientData Read(const std::string& text) {
    ByteLineReader lines({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    AmbientData data;
    ReadAmbientData(lines, data);
    return data;
}

std::string Names(const AmbientList& list) {
    std::string out;
    for (int32_t i = 0; i < list.count; ++i)
        out += std::string(list.names[i]) + ";";
    return out;
}

TEST(AmbientData, WrittenListsReadBackInTheirPlaces) {
    const AmbientData data = Read(WriteAmbientData({{{"Data/Audio/A01/Day.wav", "Data/Audio/A01/Day2.wav"},
                                                     {"Data/Audio/A01/Night.wav"},
                                                     {},
                                                     {"Data/Audio/A01/Owl.wav"}}}));
    EXPECT_EQ(Names(data.lists[AMBIENT_DAY_MUSIC]), "Data/Audio/A01/Day.wav;Data/Audio/A01/Day2.wav;");
    EXPECT_EQ(Names(data.lists[AMBIENT_NIGHT_MUSIC]), "Data/Audio/A01/Night.wav;");
    EXPECT_EQ(data.lists[AMBIENT_DAY_SOUNDS].count, 0);
    EXPECT_EQ(Names(data.lists[AMBIENT_NIGHT_SOUNDS]), "Data/Audio/A01/Owl.wav;");
}

TEST(AmbientData, CountsOutsideTheCapacityKeepTheLaterListsInStep) {
    // Three lines come before the first count and again before the third; the second and fourth
    // counts follow directly on the list before them.
    std::string text = "a\r\nb\r\nc\r\n";
    text += std::string(32, ' ') + "40\r\n";
    for (int i = 0; i < 40; ++i)
        text += "Day" + std::to_string(i) + ".wav\r\n";
    text += std::string(32, ' ') + "-5\r\n";
    text += "x\r\ny\r\nz\r\n";
    text += std::string(32, ' ') + "1\r\nBirds.wav\r\n";
    text += std::string(32, ' ') + "99999999\r\nOwl.wav\r\n"; // the file ends before the names do
    const AmbientData data = Read(text);
    // 32 of the 40 names are kept, yet the last eight must still be read past, or Day32.wav would
    // be taken for the next count.
    EXPECT_EQ(data.lists[AMBIENT_DAY_MUSIC].count, 32);
    EXPECT_STREQ(data.lists[AMBIENT_DAY_MUSIC].names[31], "Day31.wav");
    EXPECT_EQ(data.lists[AMBIENT_NIGHT_MUSIC].count, 0);
    EXPECT_EQ(Names(data.lists[AMBIENT_DAY_SOUNDS]), "Birds.wav;");
    EXPECT_EQ(Names(data.lists[AMBIENT_NIGHT_SOUNDS]), "Owl.wav;");
}

TEST(AmbientData, AnEmptyOrCutFileGivesEmptyLists) {
    for (const std::string& text : {std::string(), std::string("one\r\ntwo\r\n")}) {
        const AmbientData data = Read(text);
        for (const AmbientList& list : data.lists)
            EXPECT_EQ(list.count, 0);
    }
}

TEST(AmbientData, TheWriterRefusesWhatTheReaderWouldCut) {
    // 33 names is one more than the 32 the reader keeps.
    std::vector<std::string> many(33, "a.wav");
    EXPECT_THROW(WriteAmbientData({{many, {}, {}, {}}}), std::invalid_argument);
    EXPECT_THROW(WriteAmbientData({{{std::string(255, 'a')}, {}, {}, {}}}), std::invalid_argument);
}

} // namespace
