#pragma once

#include "core/EepromImage.h"
#include "core/LinkKind.h"

#include <cstdint>
#include <string>

namespace pager {

// Program-wide state: one instance, owned by the application and handed to
// whoever needs it. Values are those at the end of start-up without a table
// file. What the link knows of the board lives with the board's driver.
struct AppState {
    explicit AppState(LinkKind kind) : linkKind(kind) {}

    const LinkKind linkKind;

    EepromImage image;       // the working image of the pager's memory

    bool refreshGuard = false;          // program-made band/spacing selections do nothing
    bool imageJustLoaded = false;       // refresh right after a read or an open
    bool frequencyErrorPending = false; // the next Read/Write/Verify/Open/Save As is dropped
    bool autoIncrement1 = false;
    bool autoIncrement2 = false;

    std::string appFolder;
    std::string currentTablePath;

    int band = -1;                      // entry of the band list "Range Of Frequency"; -1 before start-up
    std::uint8_t pllMultiplier = 1;
    float channelSpacingKHz = 1.25f;

    bool adminLoggedIn = false;
};

} // namespace pager
