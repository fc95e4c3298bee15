#include "support/json_value.h"

#include <cstdlib>
#include <fstream>

class JsonParser {
public:
    explicit JsonParser(std::string_view text) : text_(text) {}

    bool Document(JsonValue& value, std::string& error) {
        if (!Value(value, 0)) {
            error = "malformed JSON near offset " + std::to_string(at_);
            return false;
        }
        SkipBlanks();
        if (at_ != text_.size()) {
            error = "trailing characters at offset " + std::to_string(at_);
            return false;
        }
        return true;
    }

private:
    static constexpr int kMaxDepth = 64;

    void SkipBlanks() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }

    bool Literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    bool Value(JsonValue& value, int depth) {
        if (depth > kMaxDepth) return false;
        SkipBlanks();
        if (at_ >= text_.size()) return false;
        const char c = text_[at_];
        if (c == '{') return Object(value, depth);
        if (c == '[') return Array(value, depth);
        if (c == '"') {
            value.kind_ = JsonValue::Kind::String;
            return String(value.string_);
        }
        if (Literal("null")) return true;
        for (const bool truth : {true, false})
            if (Literal(truth ? "true" : "false")) {
                value.kind_ = JsonValue::Kind::Bool;
                value.boolean_ = truth;
                return true;
            }
        return Number(value);
    }

    bool Number(JsonValue& value) {
        const std::string rest(text_.substr(at_, 64));
        char* end = nullptr;
        value.number_ = std::strtod(rest.c_str(), &end);
        if (end == rest.c_str()) return false;
        value.kind_ = JsonValue::Kind::Number;
        at_ += static_cast<size_t>(end - rest.c_str());
        return true;
    }

    bool String(std::string& out) {
        ++at_; // the opening quote
        while (at_ < text_.size() && text_[at_] != '"') {
            char c = text_[at_++];
            if (c == '\\') {
                if (at_ >= text_.size()) return false;
                const char escape = text_[at_++];
                if (escape == 'u') {
                    if (at_ + 4 > text_.size()) return false;
                    c = static_cast<char>(std::strtol(std::string(text_.substr(at_, 4)).c_str(), nullptr, 16));
                    at_ += 4;
                } else {
                    c = escape == 'n' ? '\n' : escape == 't' ? '\t' : escape;
                }
            }
            out += c;
        }
        if (at_ >= text_.size()) return false;
        ++at_;
        return true;
    }

    bool Array(JsonValue& value, int depth) {
        value.kind_ = JsonValue::Kind::Array;
        ++at_;
        SkipBlanks();
        if (Literal("]")) return true;
        for (;;) {
            value.array_.emplace_back();
            if (!Value(value.array_.back(), depth + 1)) return false;
            SkipBlanks();
            if (Literal("]")) return true;
            if (!Literal(",")) return false;
        }
    }

    bool Object(JsonValue& value, int depth) {
        value.kind_ = JsonValue::Kind::Object;
        ++at_;
        SkipBlanks();
        if (Literal("}")) return true;
        for (;;) {
            SkipBlanks();
            std::string key;
            if (at_ >= text_.size() || text_[at_] != '"' || !String(key)) return false;
            SkipBlanks();
            if (!Literal(":")) return false;
            if (!Value(value.object_[key], depth + 1)) return false;
            SkipBlanks();
            if (Literal("}")) return true;
            if (!Literal(",")) return false;
        }
    }

    std::string_view text_;
    size_t at_ = 0;
};

bool JsonValue::Parse(std::string_view text, JsonValue& value, std::string& error) {
    value = JsonValue();
    return JsonParser(text).Document(value, error);
}

JsonValue JsonValue::ParseOrNull(std::string_view text) {
    JsonValue value;
    std::string error;
    if (!Parse(text, value, error)) return JsonValue();
    return value;
}

const JsonValue& JsonValue::operator[](const std::string& key) const {
    static const JsonValue null;
    const auto found = object_.find(key);
    return found == object_.end() ? null : found->second;
}

const JsonValue& JsonValue::operator[](size_t index) const {
    static const JsonValue null;
    return index < array_.size() ? array_[index] : null;
}

std::vector<JsonValue> ReadJsonLines(const std::string& path) {
    std::vector<JsonValue> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(JsonValue::ParseOrNull(line));
    return lines;
}
