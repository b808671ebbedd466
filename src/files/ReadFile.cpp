#include "files/ReadFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pager {

namespace {

FileRead failed(FileFailure failure)
{
    FileRead read;
    read.failure = std::move(failure);
    return read;
}

FileRead failedWith(int error) { return failed(fileFailureOf(error, FileStep::Read)); }

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

FileRead readFileStart(const std::string& path, std::size_t maxBytes)
{
    // Without O_NONBLOCK, opening a named pipe would wait for a writer forever.
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return failedWith(errno);
    const Descriptor file(fd);

    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return failedWith(errno);
    if (S_ISDIR(status.st_mode))
        return failed({FileFailure::Kind::IsFolder, "it is a folder, not a file"});
    if (!S_ISREG(status.st_mode))
        return failed({FileFailure::Kind::NotAFile, "it is not a plain file"});

    // The buffer starts at the file's size (one more byte shows the end) and
    // grows while the file does, so a large limit costs nothing for a small file.
    FileRead read;
    const auto size = static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 0);
    read.bytes.resize(std::min(maxBytes, size + 1));
    std::size_t got = 0;
    while (got < maxBytes) {
        if (got == read.bytes.size())
            read.bytes.resize(std::min(maxBytes, 2 * got + 4096));
        const ssize_t n = ::read(fd, read.bytes.data() + got, read.bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failedWith(errno);
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    read.bytes.resize(got);
    return read;
}

} // namespace pager
