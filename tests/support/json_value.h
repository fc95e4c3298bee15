// A small JSON reader for tests that check the game's state lines (the `state` script command).
// Parses one document into a tree of values; lookups of missing keys or indices give a null value,
// so a test can write line["hero"]["position"][0].Number() and assert on the result.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class JsonValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    // Parses `text`; false (with a reason in `error`) for malformed input or trailing characters.
    static bool Parse(std::string_view text, JsonValue& value, std::string& error);
    // The parsed value, or a null value when the text is malformed.
    static JsonValue ParseOrNull(std::string_view text);

    Kind GetKind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    double Number() const { return number_; } // 0 unless a number
    bool Bool() const { return boolean_; }
    const std::string& String() const { return string_; }
    size_t Size() const { return kind_ == Kind::Array ? array_.size() : kind_ == Kind::Object ? object_.size() : 0; }
    bool Has(const std::string& key) const { return object_.count(key) != 0; }
    const JsonValue& operator[](const std::string& key) const;
    const JsonValue& operator[](size_t index) const;
    const std::vector<JsonValue>& Items() const { return array_; }
    const std::map<std::string, JsonValue>& Members() const { return object_; }

private:
    friend class JsonParser;
    Kind kind_ = Kind::Null;
    double number_ = 0.0;
    bool boolean_ = false;
    std::string string_;
    std::vector<JsonValue> array_;
    std::map<std::string, JsonValue> object_;
};

// Every line of a file of state lines, parsed; an unreadable line becomes a null value.
std::vector<JsonValue> ReadJsonLines(const std::string& path);
