#pragma once

#include <string>

namespace pager {

// Why a file could not be read or saved. `reason` is written for the user and
// follows "<path> could not be opened: " or "<path> could not be saved: ".
struct FileFailure {
    enum class Kind {
        NotFound,      // the file does not exist (also: removed after it was chosen)
        FolderMissing, // a folder on its path does not exist
        IsFolder,      // the path names a folder
        NotAFile,      // a device, a pipe or another thing that is not a plain file
        NoPermission,  // reading, writing in the folder or replacing the file is not allowed
        DiskFull,      // no space (or no quota) left
        ReadOnlyDisk,  // the file system is mounted read-only
        InputOutput,   // the disk or the device failed
        Other,         // anything else; the reason is the system's own text
    };

    Kind kind = Kind::Other;
    std::string reason;
};

// What a failing step was doing, so that one error number can be told in the
// words that fit it (ENOENT is a missing file when reading, a missing folder when saving).
enum class FileStep { Read, Save };

// The failure for an error number (errno) of a failing step.
FileFailure fileFailureOf(int error, FileStep step);

} // namespace pager
