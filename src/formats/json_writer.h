// JsonWriter: builds one line of JSON text (the state lines of scripted runs) with fixed number
// formatting, so the same values always give the same bytes. Objects and arrays nest; commas are
// placed by the writer. Floats have three decimals ("-0.000" is written "0.000"), non-finite floats
// are written as null; string bytes outside printable ASCII are escaped as \u00XX.
// Callers must balance Begin/End and give a Key before each value inside an object.
#pragma once

#include "math/vector.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // Inside an object: the name of the value that follows.
    void Key(std::string_view name);

    void Int(int64_t value);
    void Float(float value);
    void String(std::string_view value);
    // [x, y, z] as three floats.
    void Vector(const Vector3& value);

    // Key and value in one call.
    void Field(std::string_view name, int64_t value) {
        Key(name);
        Int(value);
    }
    void Field(std::string_view name, int32_t value) {
        Key(name);
        Int(value);
    }
    void Field(std::string_view name, uint32_t value) {
        Key(name);
        Int(value);
    }
    void Field(std::string_view name, float value) {
        Key(name);
        Float(value);
    }
    void Field(std::string_view name, std::string_view value) {
        Key(name);
        String(value);
    }
    void Field(std::string_view name, const char* value) {
        Key(name);
        String(value);
    }
    void Field(std::string_view name, const Vector3& value) {
        Key(name);
        Vector(value);
    }

    const std::string& Text() const { return text_; }

private:
    // Writes the comma before a value or key when the open container already holds one.
    void Separate();
    void Open(char bracket);
    void Close(char bracket);

    std::string text_;
    std::vector<bool> empty_; // per open container: nothing written in it yet
    bool afterKey_ = false;
};
