#include "formats/item_description.h"

#include "formats/description_file.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {
constexpr int kHeaderLines = 6;

void ReadColour(FieldReader& fields, float (&colour)[3]) {
    fields.Label();
    colour[0] = ColourChannel(fields.Field(field_width::kColourChannel));
    fields.Separator();
    colour[1] = ColourChannel(fields.Field(field_width::kColourChannel));
    fields.Separator();
    colour[2] = ColourChannel(fields.Line());
}

ItemRange ReadRange(FieldReader& fields) {
    fields.Label();
    ItemRange range;
    range.minimum = ParseDecimal(fields.Field(field_width::kRangeMinimum));
    fields.Separator();
    range.maximum = std::max(range.minimum, ParseDecimal(fields.Line()));
    return range;
}

void WriteColour(DescriptionWriter& out, const char* label, const float (&colour)[3]) {
    auto channel = [](float c) { return static_cast<int64_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    out.LabelField(label).Integer(channel(colour[0]), field_width::kColourChannel).Separator();
    out.Integer(channel(colour[1]), field_width::kColourChannel).Separator();
    out.Rest(std::to_string(channel(colour[2]))).EndLine();
}

void WriteRange(DescriptionWriter& out, const char* label, const ItemRange& range) {
    out.LabelField(label).Integer(range.minimum, field_width::kRangeMinimum).Separator();
    out.Rest(std::to_string(range.maximum)).EndLine();
}

constexpr const char* kParameterLabels[kItemParameterCount] = {"Strength", "Agility", "Endurance", "Accuracy",
                                                               "Regeneration"};
constexpr const char* kSkillLabels[kItemSkillCount] = {
    "Light weapons", "Heavy weapons", "Missile weapons", "Heavyweight", "Sharp eye", "Priest", "Merchant", "Sprinter"};
} // namespace

ItemDescription ReadItemDescription(LineReader& lines, bool bow) {
    FieldReader fields(lines);
    ItemDescription item;
    fields.Skip(kHeaderLines);
    item.nameKey = fields.Value();
    fields.Skip(1);
    item.meshFile = fields.Value();
    item.extraText = fields.Value();
    item.textureVariants = std::max(1, ParseDecimal(fields.Value()));
    item.textureBase = fields.Value();
    item.iconBase = fields.Value();
    fields.Skip(1);
    if (bow) {
        item.arrowKind = ParseDecimal(fields.Value());
        fields.Skip(1);
    }
    ReadColour(fields, item.emissive);
    ReadColour(fields, item.specular);
    item.specularPower = ParseReal(fields.Value());
    fields.Skip(1);
    item.weight = ReadRange(fields);
    item.damage = ReadRange(fields);
    item.value = ReadRange(fields);
    fields.Skip(1);
    for (int32_t& maximum : item.bonusMaxima)
        maximum = std::max(0, ParseDecimal(fields.Value()));
    fields.Skip(1);
    for (int32_t& grant : item.skillGrants)
        grant = ParseDecimal(fields.Value());
    fields.Skip(1);
    item.requiredLevel = ParseDecimal(fields.Value());
    for (int32_t& requirement : item.requirements)
        requirement = ParseDecimal(fields.Value());
    fields.Skip(1);
    return item;
}

std::string WriteItemDescription(const ItemDescription& item, bool bow, const char* title) {
    DescriptionWriter out;
    out.Line(title);
    for (int i = 1; i < kHeaderLines; ++i)
        out.Line("-");
    out.Labelled("Name", item.nameKey);
    out.Line("-");
    out.Labelled("Mesh", item.meshFile);
    out.Labelled("Extra", item.extraText);
    out.Labelled("Texture variants", std::to_string(item.textureVariants));
    out.Labelled("Texture", item.textureBase);
    out.Labelled("Icon", item.iconBase);
    out.Line("-");
    if (bow) {
        out.Labelled("Arrow kind", std::to_string(item.arrowKind));
        out.Line("-");
    }
    WriteColour(out, "Emissive", item.emissive);
    WriteColour(out, "Specular", item.specular);
    out.Labelled("Specular power", RealText(item.specularPower, 2));
    out.Line("-");
    WriteRange(out, "Weight", item.weight);
    WriteRange(out, "Damage", item.damage);
    WriteRange(out, "Value", item.value);
    out.Line("- Parameter bonus maxima");
    for (int i = 0; i < kItemParameterCount; ++i)
        out.Labelled(kParameterLabels[i], std::to_string(item.bonusMaxima[i]));
    out.Line("- Skill grants");
    for (int i = 0; i < kItemSkillCount; ++i)
        out.Labelled(kSkillLabels[i], std::to_string(item.skillGrants[i]));
    out.Line("- Requirements");
    out.Labelled("Level", std::to_string(item.requiredLevel));
    for (int i = 0; i < kItemParameterCount; ++i)
        out.Labelled(kParameterLabels[i], std::to_string(item.requirements[i]));
    out.Line("//--");
    return out.Text();
}

int32_t ReadItemVariantCount(LineReader& lines) {
    FieldReader fields(lines);
    return ParseDecimal(fields.Line());
}

std::string WriteItemVariantCount(int32_t count) {
    DescriptionWriter out;
    out.Line(std::to_string(count));
    return out.Text();
}
