#pragma once

#include "core/EepromImage.h"
#include "files/FileFailure.h"
#include "files/SaveCalls.h"

#include <optional>
#include <span>
#include <string>

namespace pager {

// Saves `bytes` as the whole content of the file at `path`, so that the file
// is either the old one, untouched, or the new one, complete: the bytes go to
// a new temporary file in the same folder, are flushed to the disk and the
// temporary file is then renamed over `path`. The save replaces the file: a
// hard link to the old file keeps the old contents. A file that is replaced
// keeps its owner, group and permission bits where the process may set them;
// a path that is a symbolic link (live or dangling) saves into the file it
// points to and keeps the link. The temporary file's name is
// ".<name>.saving-XXXXXXXX", the name shortened where needed to stay within
// the system's limit on a file name; such files that a killed save left
// behind are removed at the next save of the same name.
//
// Refused up front: a folder, anything else that is not a plain file, and a
// file that may not be written (write-protected). On any failure the
// temporary file is removed and the old file is left exactly as it was.
// Returns nothing when saved, otherwise why not.
std::optional<FileFailure> saveFileAtomically(const std::string& path, std::span<const Byte> bytes,
                                              SaveCalls& calls = systemSaveCalls());

} // namespace pager
