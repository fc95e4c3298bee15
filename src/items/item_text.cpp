// CItem::Describe: the tooltip text. Every format is translated through the language table's
// format check, and the text grows as needed, so a long name or a translation cannot overflow it.
#include "app/globals.h"
#include "items/item.h"
#include "resources/language_table.h"

#include <cstdarg>
#include <cstdio>

namespace {
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void Append(std::string& out, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length > 0) {
        const size_t start = out.size();
        out.resize(start + static_cast<size_t>(length) + 1);
        std::vsnprintf(out.data() + start, static_cast<size_t>(length) + 1, format, arguments);
        out.resize(start + static_cast<size_t>(length));
    }
    va_end(arguments);
}

const char* L(const char* format) {
    return g_LanguageTable.TranslateFormat(format);
}
const char* T(const char* text) {
    return g_LanguageTable.Translate(text);
}

// The format arguments below are checked translations of these literals; the compiler cannot see
// that, so the checks of the format attribute are silenced only here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
void AppendPrice(std::string& out, const CItem& item) {
    if (item.place == ITEM_PLACE_GROUND) return;
    if (item.count >= 2)
        Append(out, L("/#08Цена: %d за шт."), item.price);
    else
        Append(out, L("/#08Цена: %d"), item.price);
}

void DescribeEquipment(std::string& out, const CItem& item) {
    Append(out, L("#00%s%s/#03Вес %d"), item.name, T(kItemNameSuffixes[item.SuffixIndex()]), item.weight);
    if (item.damage != 0) Append(out, L("/#03Макс. урон %d"), item.damage);
    if (item.value != 0) Append(out, L("/#03Защита +%d"), item.value);
    for (int i = 0; i < kParameterCount; ++i)
        if (item.parameterBonus[i] != 0) Append(out, "/#05%s +%d", T(kParameterNames[i]), item.parameterBonus[i]);
    for (int i = 0; i < kSkillCount; ++i)
        if (item.skillGrant[i] != 0) Append(out, "/#06%s +", T(kSkillNames[i]));
    if (item.requiredLevel != 0) Append(out, L("/#07Требуется уровень - %d"), item.requiredLevel);
    for (int i = 0; i < kParameterCount; ++i)
        if (item.parameterRequirement[i] != 0)
            Append(out, L("/#07Требуется %s - %d"), T(kParameterNames[i]), item.parameterRequirement[i]);
    if (item.place != ITEM_PLACE_GROUND) Append(out, L("/#08Цена: %d"), item.price);
}
#pragma GCC diagnostic pop
} // namespace

std::string CItem::Describe() const {
    std::string text;
    if (IsPotion() || IsMoney()) {
        Append(text, "#00%s", name);
        if (IsMoney()) Append(text, "/#00%d", value);
        AppendPrice(text, *this);
    } else {
        DescribeEquipment(text, *this);
    }
    if (!text.empty() && text.back() == '/') text.pop_back();
    return text;
}
