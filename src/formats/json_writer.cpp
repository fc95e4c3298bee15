#include "formats/json_writer.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

void JsonWriter::Separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!empty_.empty()) {
        if (!empty_.back()) text_ += ',';
        empty_.back() = false;
    }
}

void JsonWriter::Open(char bracket) {
    Separate();
    text_ += bracket;
    empty_.push_back(true);
}

void JsonWriter::Close(char bracket) {
    if (!empty_.empty()) empty_.pop_back();
    text_ += bracket;
}

void JsonWriter::BeginObject() {
    Open('{');
}

void JsonWriter::EndObject() {
    Close('}');
}

void JsonWriter::BeginArray() {
    Open('[');
}

void JsonWriter::EndArray() {
    Close(']');
}

void JsonWriter::Key(std::string_view name) {
    String(name);
    text_ += ':';
    afterKey_ = true;
}

void JsonWriter::Int(int64_t value) {
    Separate();
    char number[32];
    std::snprintf(number, sizeof number, "%" PRId64, value);
    text_ += number;
}

void JsonWriter::Float(float value) {
    Separate();
    if (!std::isfinite(value)) {
        text_ += "null";
        return;
    }
    char number[64];
    std::snprintf(number, sizeof number, "%.3f", static_cast<double>(value));
    // A value that rounds to zero from below keeps no sign, so equal states give equal bytes.
    const std::string_view written(number);
    text_ += written == "-0.000" ? std::string_view("0.000") : written;
}

void JsonWriter::String(std::string_view value) {
    Separate();
    text_ += '"';
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            text_ += '\\';
            text_ += c;
        } else if (byte < 0x20 || byte >= 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            text_ += escaped;
        } else {
            text_ += c;
        }
    }
    text_ += '"';
}

void JsonWriter::Vector(const Vector3& value) {
    BeginArray();
    Float(value.x);
    Float(value.y);
    Float(value.z);
    EndArray();
}
