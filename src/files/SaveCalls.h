#pragma once

#include "core/EepromImage.h"

#include <cstddef>
#include <span>
#include <string>
#include <sys/types.h>

namespace pager {

// The system calls a save makes once it has chosen its temporary file. Each
// gives 0 or the error number (errno) of its failure, so that a test can make
// any one step fail as a full disk, a failing flush or a refused rename would.
class SaveCalls {
public:
    virtual ~SaveCalls() = default;

    // Creates `path`, which must not exist yet, for writing; EEXIST when it does.
    virtual int createNew(const std::string& path, mode_t mode, int& fd) = 0;
    // Gives the open file the permission bits `mode`.
    virtual int setMode(int fd, mode_t mode) = 0;
    // Gives the open file the owner and group of the file it replaces.
    virtual int setOwner(int /*fd*/, uid_t /*owner*/, gid_t /*group*/) { return 0; }
    // Marks the open temporary file as in use by this save (an advisory lock
    // that ends with the process), so that another save never takes it for
    // the leftover of a save that was killed.
    virtual int lock(int /*fd*/) { return 0; }
    // Writes some of the bytes (at least one unless it fails); `written` says how many.
    virtual int write(int fd, std::span<const Byte> bytes, std::size_t& written) = 0;
    // Flushes the file's contents to the disk (fsync).
    virtual int flush(int fd) = 0;
    virtual int close(int fd) = 0;
    // Puts `from` in place of `to` in one step.
    virtual int rename(const std::string& from, const std::string& to) = 0;
    virtual int remove(const std::string& path) = 0;
    // Flushes a folder's entries to the disk, so that a rename in it lasts.
    virtual int flushFolder(const std::string& folder) = 0;
};

// The machine's own calls.
class SystemSaveCalls : public SaveCalls {
public:
    int createNew(const std::string& path, mode_t mode, int& fd) override;
    int setMode(int fd, mode_t mode) override;
    int setOwner(int fd, uid_t owner, gid_t group) override;
    int lock(int fd) override;
    int write(int fd, std::span<const Byte> bytes, std::size_t& written) override;
    int flush(int fd) override;
    int close(int fd) override;
    int rename(const std::string& from, const std::string& to) override;
    int remove(const std::string& path) override;
    int flushFolder(const std::string& folder) override;
};

// One shared instance of the machine's calls.
SaveCalls& systemSaveCalls();

} // namespace pager
