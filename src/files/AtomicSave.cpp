#include "files/AtomicSave.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace pager {

namespace {

constexpr int kNameAttempts = 100;
constexpr mode_t kNewFileMode = 0666; // narrowed by the user's umask

// The file a save really replaces: the target of a symbolic link, so that
// saving through a link updates the file and keeps the link.
std::string resolvedTarget(const std::string& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr)
        return path; // a dangling link: the new file takes its place
    return resolved;
}

std::string folderOf(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

// A name for the temporary file beside `path`, hidden and unlikely to be taken.
std::string temporaryNameFor(const std::string& path)
{
    static std::mt19937 random{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(8, 'x');
    for (char& ch : suffix)
        ch = kLetters[random() % (sizeof kLetters - 1)];
    const std::filesystem::path target(path);
    return (target.parent_path() / ("." + target.filename().string() + ".saving-" + suffix)).string();
}

struct Existing {
    bool exists = false;
    mode_t mode = 0;
};

// What stands at the target now; a failure when it must not be replaced.
std::optional<FileFailure> inspectTarget(const std::string& target, Existing& existing)
{
    struct stat status {};
    if (::stat(target.c_str(), &status) != 0) {
        if (errno == ENOENT && ::access(folderOf(target).c_str(), F_OK) == 0)
            return std::nullopt; // a new file in a folder that is there
        return fileFailureOf(errno, FileStep::Save);
    }
    if (S_ISDIR(status.st_mode))
        return FileFailure{FileFailure::Kind::IsFolder, "it is a folder, not a file"};
    if (!S_ISREG(status.st_mode))
        return FileFailure{FileFailure::Kind::NotAFile, "it is not a plain file"};
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        if (errno == EACCES || errno == EPERM)
            return FileFailure{FileFailure::Kind::NoPermission, "the file is write-protected"};
        return fileFailureOf(errno, FileStep::Save);
    }
    existing.exists = true;
    existing.mode = status.st_mode & 07777;
    return std::nullopt;
}

int writeAll(SaveCalls& calls, int fd, std::span<const Byte> bytes)
{
    while (!bytes.empty()) {
        std::size_t written = 0;
        if (const int error = calls.write(fd, bytes, written))
            return error;
        if (written == 0 || written > bytes.size())
            return EIO; // a write that makes no progress would never end
        bytes = bytes.subspan(written);
    }
    return 0;
}

} // namespace

std::optional<FileFailure> saveFileAtomically(const std::string& path, std::span<const Byte> bytes,
                                              SaveCalls& calls)
{
    if (path.empty())
        return FileFailure{FileFailure::Kind::NotFound, "no file name was given"};
    const std::string target = resolvedTarget(path);
    Existing existing;
    if (auto refused = inspectTarget(target, existing))
        return refused;

    std::string temporary;
    int fd = -1;
    int error = EEXIST;
    for (int attempt = 0; attempt < kNameAttempts && error == EEXIST; ++attempt) {
        temporary = temporaryNameFor(target);
        error = calls.createNew(temporary, kNewFileMode, fd);
    }
    if (error)
        return fileFailureOf(error, FileStep::Save);

    if (existing.exists)
        calls.setMode(fd, existing.mode); // best effort: the content matters more than its mode

    error = writeAll(calls, fd, bytes);
    if (!error)
        error = calls.flush(fd);
    const int closeError = calls.close(fd);
    if (!error)
        error = closeError;
    if (!error)
        error = calls.rename(temporary, target);
    if (error) {
        calls.remove(temporary);
        return fileFailureOf(error, FileStep::Save);
    }
    // The new file is in place; making its folder entry last is worth a try
    // but not a reason to call the save failed.
    calls.flushFolder(folderOf(target));
    return std::nullopt;
}

} // namespace pager
