#include "resources/language_table.h"

#include "app/configuration.h"
#include "app/globals.h"
#include "formats/text.h"
#include "platform/window/window.h"
#include "resources/pack_line_reader.h"
#include "resources/pack_manager.h"

#include <cstring>

namespace {
constexpr const char* kLanguageFileName = "Data/Misc/Language.obj";
} // namespace

void CLanguageTable::Clear() {
    std::memset(russianKeys_, 0, sizeof russianKeys_);
    std::memset(translations_, 0, sizeof translations_);
    std::memset(russianLong_, 0, sizeof russianLong_);
    std::memset(englishLong_, 0, sizeof englishLong_);
    shortCount_ = 0;
    longCount_ = 0;
}

int32_t CLanguageTable::Load() {
    Clear();
    const int32_t handle = g_PackManager.OpenFile(kLanguageFileName, PACK_OBJECTS);
    if (handle == kNoFile) {
        // Shown directly: the log is not open yet at this point of the start-up.
        platform::ShowMessageBox("Can't read language data file!", "Error!", platform::MB_OK);
        return 0;
    }
    CPackLineReader lines(g_PackManager, handle);
    const LanguageFile file = ReadLanguageFile(lines);
    g_PackManager.Close(handle);
    for (const LanguageEntry& entry : file.shortEntries) {
        BoundedCopy(russianKeys_[shortCount_], entry.russian);
        BoundedCopy(translations_[shortCount_], entry.english);
        ++shortCount_;
    }
    for (const LanguageEntry& entry : file.longEntries) {
        BoundedCopy(russianLong_[longCount_], entry.russian);
        BoundedCopy(englishLong_[longCount_], entry.english);
        ++longCount_;
    }
    return 1;
}

const char* CLanguageTable::Translate(const char* text) const {
    if (g_Config.lngId == 0 || text == nullptr) return text;
    for (int32_t i = 0; i < shortCount_; ++i)
        if (SameName(FixedText(russianKeys_[i]), text)) return translations_[i];
    return text;
}

const char* CLanguageTable::TranslateFormat(const char* format) const {
    const char* translated = Translate(format);
    return SameFormatSpecifiers(translated, format) ? translated : format;
}

const char* CLanguageTable::LongText(int32_t index) const {
    if (index < 0 || index >= longCount_) return "";
    return g_Config.lngId == 0 ? russianLong_[index] : englishLong_[index];
}
