#include "files/SaveCalls.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pager {

namespace {

// Retries a call that a signal interrupted; 0 or the error number.
template <typename Call>
int retried(Call call)
{
    for (;;) {
        if (call() >= 0)
            return 0;
        if (errno != EINTR)
            return errno;
    }
}

} // namespace

int SystemSaveCalls::createNew(const std::string& path, mode_t mode, int& fd)
{
    return retried([&] {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        return fd;
    });
}

int SystemSaveCalls::setMode(int fd, mode_t mode)
{
    return retried([&] { return ::fchmod(fd, mode); });
}

int SystemSaveCalls::setOwner(int fd, uid_t owner, gid_t group)
{
    return retried([&] { return ::fchown(fd, owner, group); });
}

int SystemSaveCalls::lock(int fd)
{
    return retried([&] { return ::flock(fd, LOCK_EX | LOCK_NB); });
}

int SystemSaveCalls::write(int fd, std::span<const Byte> bytes, std::size_t& written)
{
    written = 0;
    return retried([&] {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n >= 0)
            written = static_cast<std::size_t>(n);
        return n;
    });
}

int SystemSaveCalls::flush(int fd)
{
    return retried([&] { return ::fsync(fd); });
}

int SystemSaveCalls::close(int fd)
{
    // A close that a signal interrupts has closed the file all the same on
    // Linux; closing again could close a descriptor opened meanwhile.
    if (::close(fd) == 0 || errno == EINTR)
        return 0;
    return errno;
}

int SystemSaveCalls::rename(const std::string& from, const std::string& to)
{
    return retried([&] { return ::rename(from.c_str(), to.c_str()); });
}

int SystemSaveCalls::remove(const std::string& path)
{
    return retried([&] { return ::unlink(path.c_str()); });
}

int SystemSaveCalls::flushFolder(const std::string& folder)
{
    int fd = -1;
    if (const int error = retried([&] {
            fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            return fd;
        }))
        return error;
    const int error = flush(fd);
    ::close(fd);
    return error;
}

SaveCalls& systemSaveCalls()
{
    static SystemSaveCalls calls;
    return calls;
}

} // namespace pager
