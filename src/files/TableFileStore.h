#pragma once

#include "files/FileFailure.h"
#include "files/SaveCalls.h"
#include "files/TableFile.h"

#include <optional>
#include <string>

namespace pager {

// A table file as read from the disk, or why it could not be read.
struct TableFileRead {
    std::optional<TableFile> table;
    std::optional<FileFailure> failure; // set exactly when there is no table

    bool ok() const { return table.has_value(); }
};

// Reads the first up to 258 bytes of the file at `path` (see decodeTableFile).
// The model is not checked here: see hasPagerModelId. Never throws for a bad file.
TableFileRead readTableFile(const std::string& path);

// Saves the 258 bytes of a table file at `path` atomically (see
// saveFileAtomically): nothing when saved, otherwise why not, and the old file unchanged.
std::optional<FileFailure> saveTableFile(const std::string& path, const EepromImage::Bytes& image, Byte bandIndex,
                                         Byte pllMultiplier, SaveCalls& calls = systemSaveCalls());

} // namespace pager
