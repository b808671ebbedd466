#include "files/FileFailure.h"

#include <cerrno>
#include <system_error>

namespace pager {

FileFailure fileFailureOf(int error, FileStep step)
{
    using Kind = FileFailure::Kind;
    const bool reading = step == FileStep::Read;
    switch (error) {
    case ENOENT:
        if (reading)
            return {Kind::NotFound, "the file does not exist (it may have been moved or deleted)"};
        return {Kind::FolderMissing, "its folder does not exist"};
    case ENOTDIR:
        return {Kind::FolderMissing, "its folder does not exist"};
    case EISDIR:
        return {Kind::IsFolder, "it is a folder, not a file"};
    case EACCES:
    case EPERM:
        if (reading)
            return {Kind::NoPermission, "permission denied (the file may not be read)"};
        return {Kind::NoPermission, "permission denied (no right to write in its folder)"};
    case ENOSPC:
        return {Kind::DiskFull, "the disk is full"};
    case EDQUOT:
        return {Kind::DiskFull, "the disk quota is used up"};
    case EROFS:
        return {Kind::ReadOnlyDisk, "the disk is read-only"};
    case EIO:
        return {Kind::InputOutput, "input/output error (the disk or the device failed)"};
    default:
        return {Kind::Other, std::generic_category().message(error)};
    }
}

} // namespace pager
