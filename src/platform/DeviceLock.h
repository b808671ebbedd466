#pragma once

#include <string>
#include <utility>

namespace pager {

// Keeps one serial device to one user among the programs of this project,
// whatever name each opens it by (a udev link, the kernel's name, a link of
// one's own), root included. Two locks, both taken without waiting:
//  - `flock` on the opened descriptor of the device itself, which every name
//    of the same device node shares;
//  - a lock file named after the device's resolved path (realpath), in the
//    folder `deviceLockFolder()` gives, which also holds the holder's process id.
// Both are released when the object is released or destroyed.
class DeviceLock {
public:
    // `folder`: where the lock files lie (deviceLockFolder() for the system's).
    explicit DeviceLock(std::string folder) : m_folder(std::move(folder)) {}
    ~DeviceLock() { release(); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

    enum class Result {
        Locked,
        Held,   // another user holds the device (or its lock file)
        Failed, // the lock could not be taken for another reason: `reason` says why
    };

    // Locks the device opened as `deviceFd` under the name `path`.
    Result lock(int deviceFd, const std::string& path);
    // Lets go of both locks (the device's descriptor stays open).
    void release();

    // The system's words when lock() failed.
    const std::string& reason() const { return m_reason; }
    // The lock file in use (empty when none is held).
    const std::string& lockFilePath() const { return m_lockFilePath; }

private:
    Result lockFile(const std::string& resolved);

    std::string m_folder;
    int m_deviceFd = -1;
    int m_lockFd = -1;
    std::string m_lockFilePath;
    std::string m_reason;
};

// The system's folder of device lock files: /run/lock, else /var/lock when
// this user may write there, else /tmp. Fixed places, so that every user's
// programs meet at the same lock file.
std::string deviceLockFolder();

// The lock file of the device whose resolved path is `resolved`:
// "<folder>/pager-programmer.<path with '/' as '_'>.lock".
std::string deviceLockFileName(const std::string& folder, const std::string& resolved);

// The process id written in the lock file at `lockFile`; 0 when none can be read.
int lockFileHolder(const std::string& lockFile);

} // namespace pager
