#pragma once

#include "core/EepromImage.h"
#include "files/FileFailure.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace pager {

// The first bytes of a file, or why it could not be read.
struct FileRead {
    std::vector<Byte> bytes;         // at most the number asked for
    std::optional<FileFailure> failure;

    bool ok() const { return !failure.has_value(); }
};

// Reads up to `maxBytes` from the start of the plain file at `path`. A
// missing file, a folder, a device or pipe, a file that may not be read and a
// failing disk each give their own failure; nothing throws.
FileRead readFileStart(const std::string& path, std::size_t maxBytes);

} // namespace pager
