// The conventions every ".obj" description file shares, for the loaders and the generator alike:
// a 32-character label column before each value, fixed-width value fields, decimal numbers, colour
// channels 0..255, and the end markers of sections and lists. The widths are the one table below;
// a loader reads a field of width w with a line read of length w + 1, the generator pads each
// field to exactly w characters. Nothing here allocates on the reading side.
#pragma once

#include "formats/line_reader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Field widths in characters (see docs/formats.md, "Description files").
namespace field_width {
constexpr size_t kLabel = 32;         // the label column; the value starts at index 32
constexpr size_t kLine = 254;         // an ordinary whole line (value lines, paths, names)
constexpr size_t kLongLine = 1023;    // phrase lines and long texts
constexpr size_t kHeaderLine = 511;   // free header lines of the language table
constexpr size_t kShortText = 127;    // one short text of the language table (after cutting)
constexpr size_t kLongText = 511;     // one long text of the language table (after cutting)
constexpr size_t kSeparator = 1;      // the single character between two values of one line
constexpr size_t kCoordinate = 8;     // x and y of a position line
constexpr size_t kColourChannel = 3;  // R, G and B of a colour line
constexpr size_t kScaleComponent = 4; // x and y of a scale line
constexpr size_t kActionField = 5;    // each value of a creature action line
constexpr size_t kRangeMinimum = 3;   // the minimum of an item range line
constexpr size_t kKeyCode = 5;        // the code line of the key-name table
constexpr size_t kKeyName = 15;       // the name kept from a key-name line
} // namespace field_width

// End markers, found anywhere in a line.
constexpr std::string_view kSectionEnd = "//--";
constexpr std::string_view kListEnd = "////";
constexpr std::string_view kLanguageListEnd = "//////";

bool ContainsMarker(std::string_view line, std::string_view marker);
inline bool EndsSection(std::string_view line) {
    return ContainsMarker(line, kSectionEnd);
}
inline bool EndsList(std::string_view line) {
    return ContainsMarker(line, kListEnd);
}

// The value part of a labelled line: everything from index 32 on (empty for a shorter line).
std::string_view LabelValue(std::string_view line);

// Decimal numbers: leading blanks skipped, reading stops at the first character that does not
// belong to the number, an empty or non-numeric value reads as 0. Values beyond the 32-bit range
// saturate instead of overflowing.
int32_t ParseDecimal(std::string_view text);
float ParseReal(std::string_view text);
// A colour channel written 0..255, stored divided by 255.
inline float ColourChannel(std::string_view text) {
    return static_cast<float>(ParseDecimal(text)) / 255.0f;
}

// Reads the fields of description files from a LineReader, one line at a time. The first read of
// a line takes the whole line (its rest beyond field_width::kLongLine characters is dropped); the
// fields of a line are cut from it left to right, and a field past the end of its line reads empty,
// so a short or damaged line never lends its missing fields from the next line. A line stays
// current until Line, Value or EndLine closes it. Each returned view lives until the next line is
// read; it is not terminated.
class FieldReader {
public:
    explicit FieldReader(LineReader& lines) : lines_(lines) {}
    // The next field of the current line, at most `width` characters (empty past its end).
    std::string_view Field(size_t width);
    std::string_view Label() { return Field(field_width::kLabel); }
    void Separator() { Field(field_width::kSeparator); }
    // The rest of the current line, or a whole line when none is current, at most `width`
    // characters; closes the line (anything beyond `width` is dropped).
    std::string_view Line(size_t width = field_width::kLine);
    // A whole labelled line (or the rest of the current one), returning its value part.
    std::string_view Value(size_t width = field_width::kLine) { return LabelValue(Line(width)); }
    // Closes the current line after its last field, dropping what is left of it.
    void EndLine() { open_ = false; }
    void Skip(size_t count);
    bool AtEnd() { return (!open_ || cut_ >= length_) && lines_.AtEnd(); }

private:
    void OpenLine();
    LineReader& lines_;
    char buffer_[field_width::kLongLine + 1] = {};
    size_t length_ = 0; // characters of the current line in buffer_
    size_t cut_ = 0;    // where its next field starts
    bool open_ = false;
};

// The fixed fields of one whole line, taken by column in the order a field-by-field read would take
// them: the label column, then each field of its width, a separator, and the rest of the line. A field
// that starts beyond the end of the line is empty, so a short line never borrows bytes from another.
class LineColumns {
public:
    explicit LineColumns(std::string_view line) : line_(line) {}
    std::string_view Field(size_t width);
    std::string_view Label() { return Field(field_width::kLabel); }
    void Separator() { Field(field_width::kSeparator); }
    std::string_view Rest();

private:
    std::string_view line_;
    size_t cursor_ = 0;
};

// Builds a description file for the generator: CR LF after every line, fields padded to their
// widths. Throws std::invalid_argument when a text does not fit its field or holds a line end, so
// that a bad generator input fails the build instead of shifting every later field.
class DescriptionWriter {
public:
    // A free line (header, path, name, marker).
    DescriptionWriter& Line(std::string_view text, size_t width = field_width::kLine);
    // A label padded to 32 characters followed by the value.
    DescriptionWriter& Labelled(std::string_view label, std::string_view value);
    // Pieces of one line with several fixed fields; EndLine closes it.
    DescriptionWriter& LabelField(std::string_view label);
    DescriptionWriter& Field(std::string_view text, size_t width);     // left-aligned, blank-padded
    DescriptionWriter& Real(double value, size_t width, int decimals); // right-aligned
    DescriptionWriter& Integer(int64_t value, size_t width);           // right-aligned
    DescriptionWriter& Separator() { return Field(" ", field_width::kSeparator); }
    DescriptionWriter& Rest(std::string_view text); // the last value, up to the 254-character line
    DescriptionWriter& EndLine();

    const std::string& Text() const { return text_; }

private:
    void CheckWidth(std::string_view text, size_t width) const;
    DescriptionWriter& RightAligned(std::string_view text, size_t width);
    std::string text_;
    size_t lineLength_ = 0;
};

// A number as decimal text, with `decimals` places ("%.*f"); shared so that the writer and the
// tests agree on the spelling of reals.
std::string RealText(double value, int decimals);
