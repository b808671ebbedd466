#include "files/AtomicSave.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pager {

namespace {

constexpr int kNameAttempts = 100;
constexpr int kLinkHops = 40;         // as the system's own limit on nested links (ELOOP)
constexpr mode_t kNewFileMode = 0666; // narrowed by the user's umask
constexpr std::size_t kNameMax = NAME_MAX;
constexpr char kSavingMark[] = ".saving-";
constexpr std::size_t kSuffixLength = 8;
constexpr char kSuffixLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";

std::string folderOf(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

// The file a save really replaces: the target of a symbolic link, followed
// link by link, so that saving through a link updates (or, for a dangling
// link, creates) the file it points to and keeps the link.
std::string resolvedTarget(const std::string& path)
{
    std::string current = path;
    for (int hop = 0; hop < kLinkHops; ++hop) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return current;
        std::string pointsTo(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t length = ::readlink(current.c_str(), pointsTo.data(), pointsTo.size());
        if (length <= 0)
            return current;
        pointsTo.resize(static_cast<std::size_t>(length));
        const std::filesystem::path next(pointsTo);
        current = next.is_absolute() ? pointsTo : (std::filesystem::path(folderOf(current)) / next).string();
    }
    return current; // a loop of links: the save fails on it with the system's reason
}

// The start of the temporary files' names for the file at `target`:
// ".<name>.saving-", the name shortened so that the whole temporary name
// (with its suffix) stays within the system's limit on a file name.
std::string temporaryStem(const std::string& target)
{
    std::string name = std::filesystem::path(target).filename().string();
    const std::size_t room = kNameMax - 1 - (sizeof kSavingMark - 1) - kSuffixLength;
    if (name.size() > room)
        name.resize(room);
    return "." + name + kSavingMark;
}

// A name for the temporary file beside `target`, hidden and unlikely to be taken.
std::string temporaryNameFor(const std::string& target)
{
    static std::mt19937 random{std::random_device{}()};
    std::string suffix(kSuffixLength, 'x');
    for (char& ch : suffix)
        ch = kSuffixLetters[random() % (sizeof kSuffixLetters - 1)];
    return (std::filesystem::path(folderOf(target)) / (temporaryStem(target) + suffix)).string();
}

bool isTemporaryOf(const std::string& entry, const std::string& stem)
{
    if (entry.size() != stem.size() + kSuffixLength || entry.compare(0, stem.size(), stem) != 0)
        return false;
    return entry.find_first_not_of(kSuffixLetters, stem.size()) == std::string::npos;
}

// Removes the temporary files that saves of the same name left behind when
// they were killed. A save in progress holds a lock on its temporary file;
// a file that can be locked belongs to no running save.
void removeStaleTemporaries(const std::string& target, SaveCalls& calls)
{
    const std::string stem = temporaryStem(target);
    std::error_code error;
    std::filesystem::directory_iterator entries(folderOf(target), error);
    if (error)
        return;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!isTemporaryOf(name, stem))
            continue;
        const std::string path = entry.path().string();
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat status {};
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            calls.remove(path);
        ::close(fd);
    }
}

struct Existing {
    bool exists = false;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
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
    existing.owner = status.st_uid;
    existing.group = status.st_gid;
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
    removeStaleTemporaries(target, calls);

    std::string temporary;
    int fd = -1;
    int error = EEXIST;
    for (int attempt = 0; attempt < kNameAttempts && error == EEXIST; ++attempt) {
        temporary = temporaryNameFor(target);
        error = calls.createNew(temporary, kNewFileMode, fd);
    }
    if (error)
        return fileFailureOf(error, FileStep::Save);
    calls.lock(fd); // best effort: without it a killed save's leftover may stay

    if (existing.exists) {
        // Best effort: the content matters more than its owner and mode. The
        // owner first, since a change of owner clears the set-id bits.
        calls.setOwner(fd, existing.owner, existing.group);
        calls.setMode(fd, existing.mode);
    }

    error = writeAll(calls, fd, bytes);
    if (!error)
        error = calls.flush(fd);
    // Closing ends the lock; a save of the same name that took the file for
    // a leftover in the moment before the rename makes this rename fail, and
    // the old file stays as it was.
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
