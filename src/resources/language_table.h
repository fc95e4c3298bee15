// CLanguageTable: the English translations of the game's built-in Russian interface texts, read
// once at start-up from "Data/Misc/Language.obj" (objects archive). One global instance
// (g_LanguageTable). Translate never fails: with Misc/"Lng ID" 0, or for a text without an entry,
// it returns the text itself; the returned text lives as long as the table or the argument.
#pragma once

#include "formats/language_file.h"

#include <cstdint>

class CLanguageTable {
public:
    // Returns 1, or 0 when the file is missing (after the message box "Can't read language data
    // file!"); the caller then ends the program.
    int32_t Load();
    // The text to show for a built-in Russian text.
    const char* Translate(const char* text) const;
    // The same for a printf format: a translation whose conversions differ from the original's
    // (count, order or kind) is not used, so that it can never read arguments that were not passed.
    const char* TranslateFormat(const char* format) const;
    // The Russian or English long text by the language id; "" for an index without an entry.
    const char* LongText(int32_t index) const;

    int32_t ShortCount() const { return shortCount_; }
    int32_t LongCount() const { return longCount_; }

private:
    static constexpr int kShortTextSize = 128;
    static constexpr int kLongTextSize = 512;

    void Clear();

    char russianKeys_[kLanguageShortCapacity][kShortTextSize];
    char translations_[kLanguageShortCapacity][kShortTextSize];
    char russianLong_[kLanguageLongCapacity][kLongTextSize];
    char englishLong_[kLanguageLongCapacity][kLongTextSize];
    int32_t shortCount_ = 0;
    int32_t longCount_ = 0;
};
