// Profile (INI) files: sections in square brackets and "key=value" lines, read and written the way
// the desktop profile functions behave, so Game.ini keeps working when hand-edited.
// Reading: section and key match case-insensitively, the first match wins, the value is trimmed of
// blanks and loses one pair of matching quotes, and is cut to fit the caller's buffer. A missing
// file, section or key yields the default.
// Writing: replaces the first matching key in place, or adds it at the end of its section, or adds
// the section at the end; every other line of the file stays as it was (its line ends included).
// The file is written to a temporary name and renamed over the old one.
// Only a regular, readable file is a profile: anything else at the path (a folder, a pipe, a device,
// a file that cannot be read) reads as a missing file and is never written over.
#pragma once

#include <cstddef>

namespace platform {

enum class ProfileFile { Missing, Usable, Unusable };
// What the path holds, without opening anything that could block (a pipe is never opened).
ProfileFile ProfileFileState(const char* path);

// Copies the value (or the default) into `target`, at most capacity - 1 bytes, always terminated.
// Returns the number of bytes copied.
size_t ReadProfileString(const char* section, const char* key, const char* defaultValue, char* target, size_t capacity,
                         const char* path);

// Returns false when the file cannot be written, or the path holds something that is not a usable
// profile; the old file is then unchanged.
bool WriteProfileString(const char* section, const char* key, const char* value, const char* path);

} // namespace platform
