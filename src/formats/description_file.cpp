#include "formats/description_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

bool ContainsMarker(std::string_view line, std::string_view marker) {
    return line.find(marker) != std::string_view::npos;
}

std::string_view LabelValue(std::string_view line) {
    return line.size() > field_width::kLabel ? line.substr(field_width::kLabel) : std::string_view{};
}

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Skips leading blanks and reads an optional sign; returns the position of the first digit.
size_t NumberStart(std::string_view text, bool& negative) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    return i;
}
} // namespace

int32_t ParseDecimal(std::string_view text) {
    bool negative = false;
    int64_t value = 0;
    for (size_t i = NumberStart(text, negative); i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) break;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

float ParseReal(std::string_view text) {
    bool negative = false;
    size_t i = NumberStart(text, negative);
    double value = 0.0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        value = value * 10.0 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && IsDigit(text[i]); ++i, scale *= 0.1)
            value += (text[i] - '0') * scale;
    }
    if (i + 1 < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        bool negativeExponent = false;
        size_t j = i + 1;
        if (text[j] == '-' || text[j] == '+') negativeExponent = text[j++] == '-';
        int exponent = 0;
        for (; j < text.size() && IsDigit(text[j]); ++j)
            if (exponent < 100) exponent = exponent * 10 + (text[j] - '0');
        value *= std::pow(10.0, negativeExponent ? -exponent : exponent);
    }
    if (negative) value = -value;
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (value > kLargest) return std::numeric_limits<float>::max();
    if (value < -kLargest) return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

void FieldReader::OpenLine() {
    length_ = lines_.ReadLine(buffer_, sizeof buffer_);
    cut_ = 0;
    open_ = true;
    // A read that fills the buffer leaves the rest of its line unread: drop it, so that the next
    // line starts where the file's next line does.
    char rest[256];
    bool filled = length_ == sizeof buffer_ - 1;
    while (filled && !lines_.AtEnd())
        filled = lines_.ReadLine(rest, sizeof rest) == sizeof rest - 1;
}

std::string_view FieldReader::Field(size_t width) {
    if (!open_) OpenLine();
    const size_t count = std::min(width, length_ - cut_);
    const std::string_view field(buffer_ + cut_, count);
    cut_ += count;
    return field;
}

std::string_view FieldReader::Line(size_t width) {
    const std::string_view rest = Field(width);
    open_ = false;
    return rest;
}

void FieldReader::Skip(size_t count) {
    for (size_t i = 0; i < count; ++i)
        Line();
}

std::string_view LineColumns::Field(size_t width) {
    if (cursor_ >= line_.size()) return {};
    const std::string_view field = line_.substr(cursor_, width);
    cursor_ += field.size();
    return field;
}

std::string_view LineColumns::Rest() {
    return Field(line_.size());
}

void DescriptionWriter::CheckWidth(std::string_view text, size_t width) const {
    if (text.size() > width)
        throw std::invalid_argument("description field wider than " + std::to_string(width) + ": " + std::string(text));
    if (text.find_first_of("\r\n") != std::string_view::npos)
        throw std::invalid_argument("description field holds a line end: " + std::string(text));
}

DescriptionWriter& DescriptionWriter::Line(std::string_view text, size_t width) {
    CheckWidth(text, width);
    text_ += text;
    return EndLine();
}

DescriptionWriter& DescriptionWriter::Labelled(std::string_view label, std::string_view value) {
    return LabelField(label).Rest(value).EndLine();
}

DescriptionWriter& DescriptionWriter::LabelField(std::string_view label) {
    return Field(label, field_width::kLabel);
}

DescriptionWriter& DescriptionWriter::Field(std::string_view text, size_t width) {
    CheckWidth(text, width);
    text_ += text;
    text_.append(width - text.size(), ' ');
    lineLength_ += width;
    return *this;
}

DescriptionWriter& DescriptionWriter::RightAligned(std::string_view text, size_t width) {
    CheckWidth(text, width);
    text_.append(width - text.size(), ' ');
    text_ += text;
    lineLength_ += width;
    return *this;
}

DescriptionWriter& DescriptionWriter::Real(double value, size_t width, int decimals) {
    return RightAligned(RealText(value, decimals), width);
}

DescriptionWriter& DescriptionWriter::Integer(int64_t value, size_t width) {
    return RightAligned(std::to_string(value), width);
}

DescriptionWriter& DescriptionWriter::Rest(std::string_view text) {
    CheckWidth(text, lineLength_ < field_width::kLine ? field_width::kLine - lineLength_ : 0);
    text_ += text;
    lineLength_ += text.size();
    return *this;
}

DescriptionWriter& DescriptionWriter::EndLine() {
    text_ += "\r\n";
    lineLength_ = 0;
    return *this;
}

std::string RealText(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}
