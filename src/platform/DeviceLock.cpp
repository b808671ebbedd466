#include "platform/DeviceLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pager {

namespace {


bool writableFolder(const char* path)
{
    struct stat info {};
    return path && *path && ::stat(path, &info) == 0 && S_ISDIR(info.st_mode) && ::access(path, W_OK | X_OK) == 0;
}

std::string systemWords(int error) { return std::strerror(error); }

// Takes an exclusive lock on `fd` without waiting: 0, or the errno.
int lockWithoutWaiting(int fd)
{
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

// Opens the lock file at `path`, making it when there is none. Another
// user's file (a root run that was killed) is opened for reading only: a lock
// needs no more, and a sticky lock folder lets no one else replace it.
int openLockFile(const std::string& path)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd >= 0)
            return fd;
        if (errno == EACCES)
            return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (errno != ENOENT)
            return -1;
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

std::string deviceLockFolder()
{
    for (const char* folder : {"/run/lock", "/var/lock"}) {
        if (writableFolder(folder))
            return folder;
    }
    return "/tmp";
}

std::string deviceLockFileName(const std::string& folder, const std::string& resolved)
{
    std::string name = resolved;
    for (char& c : name) {
        if (c == '/')
            c = '_';
    }
    return folder + "/pager-programmer." + name + ".lock";
}

int lockFileHolder(const std::string& lockFile)
{
    const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return 0;
    char text[32] = {};
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0)
        return 0;
    const long pid = std::strtol(text, nullptr, 10);
    return pid > 0 && pid < (1L << 30) ? static_cast<int>(pid) : 0;
}

DeviceLock::Result DeviceLock::lock(int deviceFd, const std::string& path)
{
    release();
    m_reason.clear();

    // The device itself: every name of it shares this lock.
    if (const int error = lockWithoutWaiting(deviceFd); error != 0) {
        m_reason = systemWords(error);
        return error == EWOULDBLOCK ? Result::Held : Result::Failed;
    }
    m_deviceFd = deviceFd;

    char* resolvedPath = ::realpath(path.c_str(), nullptr);
    if (!resolvedPath) {
        m_reason = systemWords(errno);
        release();
        return Result::Failed;
    }
    const std::string resolved = resolvedPath;
    std::free(resolvedPath);

    const Result file = lockFile(resolved);
    if (file != Result::Locked)
        release();
    return file;
}

DeviceLock::Result DeviceLock::lockFile(const std::string& resolved)
{
    const std::string lockPath = deviceLockFileName(m_folder, resolved);
    // A lock file removed by its last holder between our open and our lock
    // is no lock at all: try again on the file now at the path.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd = openLockFile(lockPath);
        if (fd < 0) {
            m_reason = lockPath + ": " + systemWords(errno);
            return Result::Failed;
        }
        if (const int error = lockWithoutWaiting(fd); error != 0) {
            ::close(fd);
            m_reason = lockPath + ": " + systemWords(error);
            return error == EWOULDBLOCK ? Result::Held : Result::Failed;
        }
        struct stat opened {};
        struct stat atPath {};
        if (::fstat(fd, &opened) != 0 || ::stat(lockPath.c_str(), &atPath) != 0 || opened.st_ino != atPath.st_ino
            || opened.st_dev != atPath.st_dev) {
            ::close(fd);
            continue;
        }
        // The holder's process id, for whoever finds the device taken.
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd, 0) == 0 && ::write(fd, pid.data(), pid.size()) < 0) {
            // The id only helps to name the holder; the lock holds without it.
        }
        m_lockFd = fd;
        m_lockFilePath = lockPath;
        return Result::Locked;
    }
    m_reason = lockPath + ": keeps changing";
    return Result::Failed;
}

void DeviceLock::release()
{
    if (m_lockFd >= 0) {
        // Removed while still held, so that no one locks the old file in between.
        ::unlink(m_lockFilePath.c_str());
        ::close(m_lockFd);
        m_lockFd = -1;
        m_lockFilePath.clear();
    }
    if (m_deviceFd >= 0) {
        ::flock(m_deviceFd, LOCK_UN);
        m_deviceFd = -1;
    }
}

} // namespace pager
