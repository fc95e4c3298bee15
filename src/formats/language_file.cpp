#include "formats/language_file.h"

#include "formats/description_file.h"

#include <algorithm>
#include <stdexcept>

namespace {
// A short-entry line holds two quoted texts of at most 127 characters each.
constexpr size_t kShortLineWidth = field_width::kHeaderLine;

std::string_view Cut(std::string_view text, size_t limit) {
    return text.substr(0, std::min(text.size(), limit));
}

void CheckText(std::string_view text, size_t limit, bool quoted) {
    if (text.size() > limit || text.find_first_of("\r\n") != std::string_view::npos ||
        (quoted && text.find('"') != std::string_view::npos) || ContainsMarker(text, kLanguageListEnd))
        throw std::invalid_argument("language file: text cannot be stored: " + std::string(text));
}
} // namespace

bool CutShortEntry(std::string_view line, LanguageEntry& entry) {
    if (line.empty() || line[0] != '"') return false;
    line.remove_prefix(1);
    const size_t keyEnd = line.find('"');
    entry.russian = Cut(line.substr(0, keyEnd), field_width::kShortText);
    entry.english.clear();
    if (keyEnd == std::string_view::npos) return true;
    line.remove_prefix(keyEnd + 1);
    const size_t open = line.find('"');
    if (open == std::string_view::npos) return true;
    line.remove_prefix(open + 1);
    entry.english = Cut(line.substr(0, line.find('"')), field_width::kShortText);
    return true;
}

LanguageFile ReadLanguageFile(LineReader& lines) {
    LanguageFile file;
    FieldReader reader(lines);
    reader.Skip(3);
    while (!reader.AtEnd()) {
        const std::string_view line = reader.Line(kShortLineWidth);
        if (ContainsMarker(line, kLanguageListEnd)) break;
        LanguageEntry entry;
        if (CutShortEntry(line, entry) && file.shortEntries.size() < kLanguageShortCapacity)
            file.shortEntries.push_back(std::move(entry));
    }
    reader.Skip(2);
    while (!reader.AtEnd()) {
        LanguageEntry entry;
        entry.russian = Cut(reader.Line(field_width::kLongLine), field_width::kLongText);
        entry.english = Cut(reader.Line(field_width::kLongLine), field_width::kLongText);
        if (file.longEntries.size() < kLanguageLongCapacity) file.longEntries.push_back(std::move(entry));
        if (ContainsMarker(reader.Line(), kLanguageListEnd)) break;
    }
    return file;
}

std::string WriteLanguageFile(const LanguageFile& file, std::string_view title) {
    if (file.shortEntries.size() > kLanguageShortCapacity || file.longEntries.size() > kLanguageLongCapacity)
        throw std::invalid_argument("language file: more entries than the table holds");
    if (file.longEntries.empty()) throw std::invalid_argument("language file: at least one long entry is needed");
    DescriptionWriter writer;
    // No free line is left empty: the objects archive reads an LF LF pair as one line end.
    writer.Line(title, field_width::kHeaderLine).Line("Short texts: \"Russian\" \"English\"", field_width::kHeaderLine);
    writer.Line("----", field_width::kHeaderLine);
    for (const LanguageEntry& entry : file.shortEntries) {
        CheckText(entry.russian, field_width::kShortText, true);
        CheckText(entry.english, field_width::kShortText, true);
        writer.Line("\"" + entry.russian + "\" \"" + entry.english + "\"", kShortLineWidth);
    }
    writer.Line("//////", field_width::kHeaderLine).Line("Long texts: Russian, English, separator");
    writer.Line("----", field_width::kHeaderLine);
    for (size_t i = 0; i < file.longEntries.size(); ++i) {
        const LanguageEntry& entry = file.longEntries[i];
        CheckText(entry.russian, field_width::kLongText, false);
        CheckText(entry.english, field_width::kLongText, false);
        writer.Line(entry.russian, field_width::kLongLine).Line(entry.english, field_width::kLongLine);
        writer.Line(i + 1 == file.longEntries.size() ? "//////" : "------");
    }
    return writer.Text();
}
