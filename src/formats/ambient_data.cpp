/*
 * Reads and writes the four music and sound lists of an area. Both directions go by line position
 * alone: the reader skips three free lines before each pair of lists and the writer puts out
 * exactly three there, so the two functions must change together.
 */
#include "formats/ambient_data.h"

#include "formats/description_file.h"
#include "formats/text.h"

#include <stdexcept>

namespace {

// Indexed by AmbientListKind, so the order must follow the enum.
constexpr const char* kCountLabels[AMBIENT_LIST_COUNT] = {"Day music", "Night music", "Day ambient sounds",
                                                          "Night ambient sounds"};

void ReadList(FieldReader& reader, AmbientList& list) {
    const int32_t announced = ParseDecimal(reader.Value());
    list.count = 0;
    // The test for the end of the data keeps a huge announced count from looping on after the last
    // line.
    for (int32_t i = 0; i < announced && !reader.AtEnd(); ++i) {
        const std::string_view name = reader.Line();
        if (list.count < kAmbientListCapacity) BoundedCopy(list.names[list.count++], name);
    }
}

} // namespace

void ReadAmbientData(LineReader& lines, AmbientData& data) {
    data = AmbientData{};
    FieldReader reader(lines);
    reader.Skip(3);
    ReadList(reader, data.lists[AMBIENT_DAY_MUSIC]);
    ReadList(reader, data.lists[AMBIENT_NIGHT_MUSIC]);
    reader.Skip(3);
    ReadList(reader, data.lists[AMBIENT_DAY_SOUNDS]);
    ReadList(reader, data.lists[AMBIENT_NIGHT_SOUNDS]);
}

std::string WriteAmbientData(const std::array<std::vector<std::string>, AMBIENT_LIST_COUNT>& lists) {
    DescriptionWriter writer;
    const auto list = [&](int32_t kind) {
        const std::vector<std::string>& names = lists[static_cast<size_t>(kind)];
        // Thrown before any of this list is written; the text lives in the local writer, so the
        // caller gets no partial result.
        if (names.size() > static_cast<size_t>(kAmbientListCapacity))
            throw std::invalid_argument("ambient data: more than 32 names in a list");
        writer.Labelled(kCountLabels[kind], std::to_string(names.size()));
        for (const std::string& name : names)
            writer.Line(name, kAmbientNameCapacity - 1);
    };
    writer.Line("Music and ambient sounds of the area");
    writer.Line("Music: day list, then night list");
    writer.Line("----");
    list(AMBIENT_DAY_MUSIC);
    list(AMBIENT_NIGHT_MUSIC);
    writer.Line("Ambient sounds: day list, then night list");
    writer.Line("Each plays once, with a pause of 3 to 13 s between two");
    writer.Line("----");
    list(AMBIENT_DAY_SOUNDS);
    list(AMBIENT_NIGHT_SOUNDS);
    return writer.Text();
}
