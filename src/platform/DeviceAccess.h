#pragma once

#include "link/usb/PortCheck.h"
#include "link/usb/SerialPort.h"

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace pager {

// Who may use a device file, and who has it open, as far as this user may see.

// The group that owns the file at `path` (its name, or its number when the
// system has no name for it); nothing when the file cannot be examined.
std::optional<std::string> deviceGroupName(const std::string& path);

// Whether the user's groups include the group that owns the file at `path`:
// Member when this process has the group; NeedsNewLogin when the user is
// listed in it (or has it as their own group) but this login began before;
// NotMember otherwise; Unknown when the file cannot be examined.
GroupMembership deviceGroupMembership(const std::string& path);

// True when the permission bits of the file at `path` let its group read and
// write it (false when it cannot be examined).
bool groupMayReadAndWrite(const std::string& path);

// True when this process may read and write the file at `path`.
bool mayReadAndWrite(const std::string& path);

// The processes that have the device at `path` open, found through the
// links in /proc/<pid>/fd (the folder is a parameter for tests).
// `everyProcessSeen` is false when some processes' open files could not be
// read (they belong to another user).
std::vector<PortHolder> processesHolding(const std::string& path, bool& everyProcessSeen,
                                         const std::filesystem::path& proc = "/proc");

// The processes that have the device at `path` open; where none can be seen
// (another user's), the process named in the device's lock file.
std::vector<PortHolder> portHolders(const std::string& path, const std::filesystem::path& proc = "/proc");

// A port that another program holds: Busy, with its holders where the system
// tells. `reason` is the system's words.
PortOpenError heldOpen(const std::string& path, std::string reason);

// An open of `path` that the system refused (the serial-port library gives a
// missing permission and a device held by another program as one error):
// NoPermission with the device's group when this user may not read and write
// it, otherwise Busy. `reason` is the system's words.
PortOpenError refusedOpen(const std::string& path, std::string reason);

} // namespace pager
