#include "platform/fs/profile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
namespace {

struct ProfileLine {
    std::string text; // without its line end
    std::string end;  // "\n", "\r\n" or "" for a last line without one
};

std::vector<ProfileLine> LoadLines(const char* path) {
    std::vector<ProfileLine> lines;
    if (ProfileFileState(path) != ProfileFile::Usable) return lines;
    std::ifstream file(path, std::ios::binary);
    if (!file) return lines;
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    size_t start = 0;
    while (start < content.size()) {
        const size_t newline = content.find('\n', start);
        ProfileLine line;
        if (newline == std::string::npos) {
            line.text = content.substr(start);
            start = content.size();
        } else {
            line.text = content.substr(start, newline - start);
            line.end = "\n";
            start = newline + 1;
        }
        // CR belongs to the line end only before LF; a stray one stays in the text (trimmed when read).
        if (!line.end.empty() && !line.text.empty() && line.text.back() == '\r') {
            line.text.pop_back();
            line.end = "\r" + line.end;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
        if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

// The section name when the line is a section header.
bool SectionName(std::string_view line, std::string_view& name) {
    line = Trim(line);
    if (line.size() < 2 || line.front() != '[') return false;
    const size_t close = line.find(']');
    if (close == std::string_view::npos) return false;
    name = Trim(line.substr(1, close - 1));
    return true;
}

// Key and value when the line is a key line; comment lines are not.
bool KeyLine(std::string_view line, std::string_view& key, std::string_view& value) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return false;
    const size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) return false;
    key = Trim(trimmed.substr(0, equals));
    value = Trim(trimmed.substr(equals + 1));
    return true;
}

struct KeyPosition {
    long sectionLine = -1; // header line of the first matching section
    long lastLine = -1;    // last non-blank line of that section
    long keyLine = -1;     // first matching key line in it
    std::string_view value;
};

KeyPosition FindKey(const std::vector<ProfileLine>& lines, const char* section, const char* key) {
    KeyPosition position;
    bool inSection = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view name;
        if (SectionName(lines[i].text, name)) {
            if (inSection) break; // only the first matching section counts
            inSection = SameNoCase(name, section);
            if (inSection) position.sectionLine = position.lastLine = static_cast<long>(i);
            continue;
        }
        if (!inSection) continue;
        if (!Trim(lines[i].text).empty()) position.lastLine = static_cast<long>(i);
        std::string_view lineKey, value;
        if (position.keyLine < 0 && KeyLine(lines[i].text, lineKey, value) && SameNoCase(lineKey, key)) {
            position.keyLine = static_cast<long>(i);
            position.value = value;
        }
    }
    return position;
}

std::string_view WithoutQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

ProfileFile ProfileFileState(const char* path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) return ProfileFile::Missing;
    if (error || status.type() != std::filesystem::file_type::regular) return ProfileFile::Unusable;
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return ProfileFile::Unusable;
    std::fclose(file);
    return ProfileFile::Usable;
}

size_t ReadProfileString(const char* section, const char* key, const char* defaultValue, char* target, size_t capacity,
                         const char* path) {
    if (capacity == 0) return 0;
    const std::vector<ProfileLine> lines = LoadLines(path);
    const KeyPosition position = FindKey(lines, section, key);
    const std::string_view value =
        position.keyLine >= 0 ? WithoutQuotes(position.value) : std::string_view(defaultValue ? defaultValue : "");
    const size_t count = value.size() < capacity - 1 ? value.size() : capacity - 1;
    std::memcpy(target, value.data(), count);
    target[count] = '\0';
    return count;
}

bool WriteProfileString(const char* section, const char* key, const char* value, const char* path) {
    // Renaming over a pipe or a file that could not be read would replace what the player put there.
    if (ProfileFileState(path) == ProfileFile::Unusable) return false;
    std::vector<ProfileLine> lines = LoadLines(path);
    // New lines take the line end the file already uses.
    std::string lineEnd = "\n";
    for (const ProfileLine& line : lines)
        if (!line.end.empty()) {
            lineEnd = line.end;
            break;
        }
    const std::string keyText = std::string(key) + "=" + value;
    const KeyPosition position = FindKey(lines, section, key);
    if (position.keyLine >= 0) {
        lines[position.keyLine].text = keyText;
    } else {
        if (!lines.empty() && lines.back().end.empty()) lines.back().end = lineEnd;
        if (position.sectionLine >= 0) {
            lines.insert(lines.begin() + position.lastLine + 1, ProfileLine{keyText, lineEnd});
        } else {
            lines.push_back(ProfileLine{"[" + std::string(section) + "]", lineEnd});
            lines.push_back(ProfileLine{keyText, lineEnd});
        }
    }

    // Write beside the file and rename over it, so a failed write never leaves half a file.
    const std::string temporary = std::string(path) + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    bool written = true;
    for (const ProfileLine& line : lines) {
        written = written && std::fwrite(line.text.data(), 1, line.text.size(), file) == line.text.size();
        written = written && std::fwrite(line.end.data(), 1, line.end.size(), file) == line.end.size();
    }
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace platform
