// Replacing a file so that a crash, a killed process or a full disk never leaves it half written:
// the bytes go to a temporary file in the same folder, every write is checked, the file and the
// folder are flushed to disk, and only then is the temporary file renamed over the target. Readers
// see either the old file or the new one, never a mix.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// The temporary file's name for a target: a leading dot and a ".tmp" suffix, so no listing that
// matches the target's own pattern can pick it up.
std::string TemporaryNameFor(const std::string& fileName);

// Writes `size` bytes as `folder`/`fileName`. On failure the old file (if any) is untouched, the
// temporary file is removed and `error` (when given) says what failed. Returns true on success.
bool ReplaceFile(const std::string& folder, const std::string& fileName, const void* data, size_t size,
                 std::string* error = nullptr);

// Moves `folder`/`from` to `folder`/`to` (replacing `to`); false when `from` does not exist or the
// move fails. The folder is flushed so the move survives a crash.
bool RenameInFolder(const std::string& folder, const std::string& from, const std::string& to);

// Makes `folder`/`to` a second name of `folder`/`from` (a hard link, or a copy where links are not
// possible), replacing `to` safely. False when `from` does not exist or nothing could be made.
bool KeepCopy(const std::string& folder, const std::string& from, const std::string& to);

// Reads a whole regular file of at most `limit` bytes. False (and an empty `bytes`) when the file is
// missing, not a regular file, unreadable or larger than the limit.
bool ReadWholeFile(const std::string& path, size_t limit, std::vector<unsigned char>& bytes);

} // namespace platform
