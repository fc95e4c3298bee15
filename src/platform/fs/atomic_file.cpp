#include "platform/fs/atomic_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::string JoinPath(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

void SetError(std::string* error, const std::string& what, const std::string& path) {
    if (error != nullptr) *error = what + " " + path + ": " + std::strerror(errno);
}

// Flushes the folder's entries, so a rename made in it survives a power cut.
bool SyncFolder(const std::string& folder) {
    const int descriptor = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return false;
    const bool synced = fsync(descriptor) == 0;
    close(descriptor);
    return synced;
}

bool WriteAll(int descriptor, const unsigned char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace

std::string TemporaryNameFor(const std::string& fileName) {
    return "." + fileName + ".tmp";
}

bool ReplaceFile(const std::string& folder, const std::string& fileName, const void* data, size_t size,
                 std::string* error) {
    const std::string target = JoinPath(folder, fileName);
    const std::string temporary = JoinPath(folder, TemporaryNameFor(fileName));
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        SetError(error, "cannot create", temporary);
        return false;
    }
    bool written = WriteAll(descriptor, static_cast<const unsigned char*>(data), size);
    if (!written) SetError(error, "cannot write", temporary);
    if (written && fsync(descriptor) != 0) {
        SetError(error, "cannot flush", temporary);
        written = false;
    }
    if (close(descriptor) != 0 && written) {
        SetError(error, "cannot close", temporary);
        written = false;
    }
    if (written && rename(temporary.c_str(), target.c_str()) != 0) {
        SetError(error, "cannot rename over", target);
        written = false;
    }
    if (!written) {
        unlink(temporary.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool RenameInFolder(const std::string& folder, const std::string& from, const std::string& to) {
    if (rename(JoinPath(folder, from).c_str(), JoinPath(folder, to).c_str()) != 0) return false;
    SyncFolder(folder);
    return true;
}

bool KeepCopy(const std::string& folder, const std::string& from, const std::string& to) {
    const std::string source = JoinPath(folder, from);
    const std::string linkName = JoinPath(folder, TemporaryNameFor(to));
    unlink(linkName.c_str());
    if (link(source.c_str(), linkName.c_str()) == 0) {
        if (rename(linkName.c_str(), JoinPath(folder, to).c_str()) == 0) {
            SyncFolder(folder);
            return true;
        }
        unlink(linkName.c_str());
        return false;
    }
    // Some file systems have no hard links: copy through the safe writer instead.
    std::vector<unsigned char> bytes;
    constexpr size_t kCopyLimit = size_t{1} << 30;
    return ReadWholeFile(source, kCopyLimit, bytes) && ReplaceFile(folder, to, bytes.data(), bytes.size());
}

bool ReadWholeFile(const std::string& path, size_t limit, std::vector<unsigned char>& bytes) {
    bytes.clear();
    // O_NONBLOCK so a FIFO placed where a file should be cannot hang the game.
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return false;
    struct stat info {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<uint64_t>(info.st_size) > limit) {
        close(descriptor);
        return false;
    }
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = read(descriptor, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        filled += static_cast<size_t>(got);
    }
    close(descriptor);
    if (filled != bytes.size()) {
        bytes.clear();
        return false;
    }
    return true;
}

} // namespace platform
