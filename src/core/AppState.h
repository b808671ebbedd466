#pragma once

#include "core/ImageDocument.h"
#include "core/LinkKind.h"

#include <cstdint>
#include <string>

namespace pager {

// The window program's state: the document it edits and how the editing
// stands (guards, the pending frequency error, the series choices, the table
// folder and file). One instance, owned by the application and handed to
// whoever needs it. Values are those at the end of start-up without a table
// file. What the link knows of the board lives with the board's driver.
struct AppState : ImageDocument {
    explicit AppState(LinkKind kind) : linkKind(kind) {}

    const LinkKind linkKind;

    bool refreshGuard = false;          // program-made band/spacing selections do nothing
    bool imageJustLoaded = false;       // refresh right after a read or an open
    bool frequencyErrorPending = false; // the next Read/Write/Verify/Open/Save As is dropped
    bool autoIncrement1 = false;
    bool autoIncrement2 = false;

    std::string appFolder;
    std::string currentTablePath;

    bool adminLoggedIn = false;
};

} // namespace pager
