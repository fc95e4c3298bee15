/*
 * Reads a creature description line by line into CreatureFileData and writes the same layout back.
 * The section readers run one after another on a single CreatureLines, so each must take exactly
 * its own lines, headings included, for the next to start in the right place. They return false
 * when the data ends early, and ReadCreatureFile then stops with the stage of the last section
 * completed. Labels are not compared on reading; only end marks and effect kinds steer it, so the
 * writer must keep the reader's line order.
 */
#include "formats/creature_file.h"

#include "formats/description_file.h"

#include <string_view>

namespace {

constexpr int kFlameParameterLines = 10;
constexpr int kCollisionParameterLines = 1;
constexpr int kRealDecimals = 2;

// Line reads that stop at the end of the data: Next returns false instead of an empty line.
class CreatureLines {
public:
    explicit CreatureLines(LineReader& lines) : fields_(lines) {}
    // On false the line is left as it was, and the targets of Value, Real, Integer and Colour keep
    // their earlier values when the data runs out.
    bool Next(std::string_view& line, size_t width = field_width::kLine) {
        if (fields_.AtEnd()) return false;
        line = fields_.Line(width);
        return true;
    }
    bool Skip(int count) {
        std::string_view line;
        for (int i = 0; i < count; ++i)
            if (!Next(line)) return false;
        return true;
    }
    bool Value(std::string& target) {
        std::string_view line;
        if (!Next(line)) return false;
        target = LabelValue(line);
        return true;
    }
    bool Real(float& target) {
        std::string_view line;
        if (!Next(line)) return false;
        target = ParseReal(LabelValue(line));
        return true;
    }
    bool Integer(int32_t& target) {
        std::string_view line;
        if (!Next(line)) return false;
        target = ParseDecimal(LabelValue(line));
        return true;
    }
    // Label, then three channels of 3 characters with one separator between them; the last channel
    // runs to the end of the line when `lastToEnd` (specular), else it is 3 characters too (blood).
    bool Colour(int32_t (&channels)[3], bool lastToEnd) {
        std::string_view line;
        if (!Next(line)) return false;
        LineColumns columns(line);
        columns.Label();
        channels[0] = ParseDecimal(columns.Field(field_width::kColourChannel));
        columns.Separator();
        channels[1] = ParseDecimal(columns.Field(field_width::kColourChannel));
        columns.Separator();
        channels[2] = ParseDecimal(lastToEnd ? columns.Rest() : columns.Field(field_width::kColourChannel));
        return true;
    }

private:
    FieldReader fields_;
};

bool ReadHeader(CreatureLines& in, CreatureFileData& data) {
    std::string_view line;
    // The order of the && operands is the order of the lines, since each one consumes its lines
    // before the next is evaluated, and the first failure stops the chain. The section takes 15
    // lines in all; the Skip at its end passes the "Effects:" heading.
    if (!in.Skip(4) || !in.Value(data.objectClass) || !in.Value(data.objectType) || !in.Skip(1) ||
        !in.Value(data.name[0]) || !in.Value(data.name[1]) || !in.Skip(1) || !in.Value(data.mesh) || !in.Next(line))
        return false;
    LineColumns scale(line);
    scale.Label();
    data.scale.x = ParseReal(scale.Field(field_width::kScaleComponent));
    scale.Separator();
    data.scale.y = ParseReal(scale.Field(field_width::kScaleComponent));
    scale.Separator();
    data.scale.z = ParseReal(scale.Rest());
    return in.Integer(data.textureOption) && in.Value(data.texture) && in.Skip(1);
}

bool ReadEffects(CreatureLines& in, CreatureFileData& data) {
    std::string_view line;
    while (in.Next(line)) {
        // The end mark is looked for only where a block would start, so a parameter line that
        // resembles one is taken as plain text.
        if (EndsSection(line)) return true;
        CreatureEffectBlock block;
        block.kind = LabelValue(line);
        // A block is its kind line, the parameter lines and one closing line: 12 lines for a
        // flame, 3 for a collision model, 2 for a kind not listed in CreatureEffectParameterLines.
        const int count = CreatureEffectParameterLines(block.kind);
        for (int i = 0; i < count; ++i) {
            if (!in.Next(line)) return false;
            block.lines.emplace_back(line);
        }
        if (!in.Skip(1)) return false;
        if (data.effects.size() < kCreatureMaxEffects) data.effects.push_back(std::move(block));
    }
    return false;
}

bool ReadBody(CreatureLines& in, CreatureFileData& data) {
    // The three skipped lines are the headings "Body:", "Fighting:" and "Actions:". The last
    // belongs to the next section but is passed here, so ReadActions begins at its first entry.
    return in.Colour(data.specular, true) && in.Real(data.specularPower) && in.Colour(data.blood, false) &&
           in.Skip(1) && in.Real(data.mass) && in.Real(data.health) && in.Real(data.walkSpeed) &&
           in.Real(data.runSpeed) && in.Real(data.damage) && in.Real(data.armour) && in.Real(data.viewRange) &&
           in.Skip(1) && in.Value(data.weaponType) && in.Integer(data.dropChance) && in.Skip(1);
}

bool ReadActions(CreatureLines& in, CreatureFileData& data) {
    std::string_view line;
    while (in.Next(line)) {
        LineColumns columns(line);
        CreatureActionLine action;
        action.label = columns.Label();
        // The line is split before the end test because the end mark stands in the label column,
        // where WriteCreatureFile puts it with LabelField.
        if (EndsSection(action.label)) return true;
        // Four fields of equal width stand side by side with no separator; what follows them is
        // kept as text, since it can be a frame number or a sign.
        action.variant = ParseDecimal(columns.Field(field_width::kActionField));
        action.speed = ParseReal(columns.Field(field_width::kActionField));
        action.startFrame = ParseDecimal(columns.Field(field_width::kActionField));
        action.endFrame = ParseDecimal(columns.Field(field_width::kActionField));
        action.extra = columns.Rest();
        if (data.actions.size() < kCreatureMaxActionLines) data.actions.push_back(std::move(action));
    }
    return false;
}

bool ReadGrowth(CreatureLines& in, CreatureFileData& data) {
    if (!in.Skip(1) || !in.Integer(data.level)) return false;
    for (int32_t& parameter : data.parameters)
        if (!in.Integer(parameter)) return false;
    if (!in.Skip(1)) return false;
    for (int32_t& skill : data.skills)
        if (!in.Integer(skill)) return false;
    return in.Skip(1);
}

std::string_view PhraseText(std::string_view line) {
    // A line shorter than the prefix gives an empty text; substr would throw on a start past the
    // end.
    return line.size() > kPhrasePrefix ? line.substr(kPhrasePrefix) : std::string_view{};
}

bool ReadPhrases(CreatureLines& in, CreatureFileData& data) {
    std::string_view line;
    while (in.Next(line, field_width::kLongLine)) {
        // End marks count only on the first of a phrase's three lines. Data that ends within a
        // phrase, or without an end mark, returns false, and a half-read phrase is not stored.
        if (EndsList(line) || EndsSection(line)) return true;
        CreaturePhrase phrase;
        phrase.russian = PhraseText(line);
        if (!in.Next(line, field_width::kLongLine)) return false;
        phrase.english = PhraseText(line);
        if (!in.Next(line, field_width::kLongLine)) return false;
        phrase.voice = line;
        // The record holds 24 phrases; later ones are read past and dropped.
        if (data.phrases.size() < kCreatureMaxPhrases) data.phrases.push_back(std::move(phrase));
    }
    return false;
}

// Counterpart of CreatureLines::Colour; lastToEnd must have the same value on both sides, true for
// specular and false for blood.
void WriteColour(DescriptionWriter& out, const char* label, const int32_t (&channels)[3], bool lastToEnd) {
    out.LabelField(label)
        .Integer(channels[0], field_width::kColourChannel)
        .Separator()
        .Integer(channels[1], field_width::kColourChannel)
        .Separator();
    if (lastToEnd)
        out.Rest(std::to_string(channels[2]));
    else
        out.Integer(channels[2], field_width::kColourChannel);
    out.EndLine();
}

void WriteReal(DescriptionWriter& out, const char* label, float value) {
    out.Labelled(label, RealText(value, kRealDecimals));
}

} // namespace

// Tells ReadEffects how many lines to take, while the writer puts out whatever lines a block
// holds. A flame block must therefore hold exactly 10 lines and a collision block 1, or the text
// cannot be read back in step.
int CreatureEffectParameterLines(std::string_view kind) {
    if (kind == "GEFFECT_SIMPLE_FLAME") return kFlameParameterLines;
    if (kind == "GEFFECT_COLLISION_MODEL") return kCollisionParameterLines;
    return 0;
}

CreatureFileData ReadCreatureFile(LineReader& lines) {
    CreatureFileData data;
    CreatureLines in(lines);
    // Fields read before a failure stay in the record: data that ends after the blood colour
    // returns with specular and blood filled, but with the stage still at CREATURE_FILE_EFFECTS.
    if (!ReadHeader(in, data)) return data;
    data.stage = CREATURE_FILE_HEADER;
    if (!ReadEffects(in, data)) return data;
    data.stage = CREATURE_FILE_EFFECTS;
    if (!ReadBody(in, data)) return data;
    data.stage = CREATURE_FILE_BODY;
    if (!ReadActions(in, data)) return data;
    data.stage = CREATURE_FILE_ACTIONS;
    if (!in.Skip(1)) return data;
    for (std::string& sound : data.actionSounds)
        if (!in.Value(sound)) return data;
    data.stage = CREATURE_FILE_SOUNDS;
    if (!ReadGrowth(in, data)) return data;
    data.stage = CREATURE_FILE_GROWTH;
    // Complete only if the phrase list has its end mark; a list that just stops leaves the stage
    // at CREATURE_FILE_GROWTH.
    if (ReadPhrases(in, data)) data.stage = CREATURE_FILE_COMPLETE;
    return data;
}

std::string WriteCreatureFile(const CreatureFileData& data) {
    DescriptionWriter out;
    out.Line("Creature description").Line("Generated by datagen").Line("-").Line("-");
    out.Labelled("Object class:", data.objectClass).Labelled("Object type:", data.objectType).Line("-");
    out.Labelled("Name (Russian):", data.name[0]).Labelled("Name (English):", data.name[1]).Line("-");
    out.Labelled("Mesh:", data.mesh);
    out.LabelField("Scale:")
        .Real(data.scale.x, field_width::kScaleComponent, kRealDecimals)
        .Separator()
        .Real(data.scale.y, field_width::kScaleComponent, kRealDecimals)
        .Separator()
        .Rest(RealText(data.scale.z, kRealDecimals))
        .EndLine();
    out.Labelled("Texture mip levels:", std::to_string(data.textureOption)).Labelled("Texture:", data.texture);
    out.Line("Effects:");
    for (const CreatureEffectBlock& effect : data.effects) {
        out.Labelled("Effect:", effect.kind);
        for (const std::string& line : effect.lines)
            out.Line(line);
        out.Line("-");
    }
    out.Line("//--");
    WriteColour(out, "Specular colour:", data.specular, true);
    WriteReal(out, "Specular power:", data.specularPower);
    WriteColour(out, "Blood colour:", data.blood, false);
    out.Line("Body:");
    WriteReal(out, "Mass:", data.mass);
    WriteReal(out, "Health:", data.health);
    WriteReal(out, "Walk speed:", data.walkSpeed);
    WriteReal(out, "Run speed:", data.runSpeed);
    WriteReal(out, "Damage:", data.damage);
    WriteReal(out, "Armour:", data.armour);
    WriteReal(out, "View range:", data.viewRange);
    out.Line("Fighting:");
    out.Labelled("Weapon type:", data.weaponType).Labelled("Drop chance:", std::to_string(data.dropChance));
    out.Line("Actions:");
    for (const CreatureActionLine& action : data.actions) {
        out.LabelField(action.label)
            .Integer(action.variant, field_width::kActionField)
            .Real(action.speed, field_width::kActionField, kRealDecimals)
            .Integer(action.startFrame, field_width::kActionField)
            .Integer(action.endFrame, field_width::kActionField);
        // A hit frame is a number like the others; "-" and "+" must stay the field's first character.
        const bool number = !action.extra.empty() && action.extra.find_first_not_of("0123456789") == std::string::npos;
        // An empty extra goes out through Rest, so ParseDecimal gets digits alone: "12" becomes an
        // integer field, "-" is written unchanged.
        if (number)
            out.Integer(ParseDecimal(action.extra), field_width::kActionField);
        else
            out.Rest(action.extra);
        out.EndLine();
    }
    out.LabelField("//--").EndLine();
    out.Line("Action sounds:");
    for (const std::string& sound : data.actionSounds)
        out.Labelled("Sound:", sound);
    out.Line("Growth:");
    out.Labelled("Level:", std::to_string(data.level));
    static constexpr const char* kParameterLabels[kCreatureParameters] = {
        "Strength:", "Agility:", "Endurance:", "Accuracy:", "Regeneration:"};
    for (int i = 0; i < kCreatureParameters; ++i)
        out.Labelled(kParameterLabels[i], std::to_string(data.parameters[i]));
    out.Line("Skills:");
    for (int i = 0; i < kCreatureSkills; ++i)
        out.Labelled("Skill " + std::to_string(i) + ":", std::to_string(data.skills[i]));
    out.Line("Phrases:");
    for (const CreaturePhrase& phrase : data.phrases) {
        // The prefixes must be kPhrasePrefix characters long, which is what PhraseText cuts off;
        // the voice line has none and is read whole.
        out.Line("RU " + phrase.russian, field_width::kLongLine);
        out.Line("EN " + phrase.english, field_width::kLongLine);
        out.Line(phrase.voice, field_width::kLongLine);
    }
    // Ends the phrase list; without it a later read would not reach CREATURE_FILE_COMPLETE.
    out.Line("////");
    return out.Text();
}
