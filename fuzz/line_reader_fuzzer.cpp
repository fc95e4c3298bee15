// Line reads and the line-based table parsers on arbitrary bytes: the first byte picks the read
// limit. Buffers are exactly as large as the limit, so the sanitizers catch any write past it.
#include "formats/description_file.h"
#include "formats/key_name_file.h"
#include "formats/language_file.h"
#include "formats/line_reader.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t limit = data[0];
    const std::span<const uint8_t> text(data + 1, size - 1);

    ByteLineReader lines(text);
    std::vector<char> buffer(limit == 0 ? 1 : limit);
    size_t previous = 0;
    while (!lines.AtEnd()) {
        const size_t stored = lines.ReadLine(buffer.data(), limit);
        if (limit > 0 && (stored >= limit || std::strlen(buffer.data()) > stored)) std::abort();
        if (lines.Cursor() == previous && limit > 1) std::abort(); // every read with room moves on
        previous = lines.Cursor();
        if (limit <= 1) break;
    }

    ByteLineReader languageLines(text);
    const LanguageFile language = ReadLanguageFile(languageLines);
    if (language.shortEntries.size() > kLanguageShortCapacity || language.longEntries.size() > kLanguageLongCapacity)
        std::abort();
    for (const LanguageEntry& entry : language.shortEntries)
        if (entry.russian.size() > field_width::kShortText || entry.english.size() > field_width::kShortText)
            std::abort();

    ByteLineReader keyLines(text);
    for (const KeyNameEntry& key : ReadKeyNameFile(keyLines, 16))
        if (key.name.size() > field_width::kKeyName) std::abort();

    ByteLineReader fieldLines(text);
    FieldReader fields(fieldLines);
    for (int i = 0; i < 64 && !fields.AtEnd(); ++i) {
        ParseReal(fields.Field(field_width::kCoordinate));
        fields.Separator();
        ParseDecimal(fields.Value());
    }
    return 0;
}
