#pragma once

#include "core/EepromImage.h"
#include "core/LinkKind.h"

#include <cstdint>
#include <string>

namespace pager {

// Program-wide state: one instance, owned by the application and handed to
// whoever needs it. Values are those at the end of start-up without a table file.
struct AppState {
    explicit AppState(LinkKind kind) : linkKind(kind) {}

    const LinkKind linkKind;

    EepromImage image;       // the working image of the pager's memory
    EepromImage readBuffer;  // receive image of a USB read before it is accepted

    // Device path of the programming board's serial port; empty when no board is known.
    std::string boardPort;
    int lastPortCount = 0;   // ports listed at the last successful search or monitor tick
    bool startupProbe = false;
    bool transferFailed = false;
    int pagerCommand = 0;    // 0 Read, 1 Write, 2 Verify

    bool refreshGuard = false;          // program-made band/spacing selections do nothing
    bool imageJustLoaded = false;       // refresh right after a read or an open
    bool frequencyErrorPending = false; // the next Read/Write/Verify/Open/Save As is dropped
    bool keepPagerSerial = true;
    std::string keyBuffer;
    bool autoIncrement1 = false;
    bool autoIncrement2 = false;

    bool useCurrentPath = false;
    std::string appFolder;
    std::string currentTablePath;

    int band = -1;                      // entry of the band list "Range Of Frequency"; -1 before start-up
    std::uint8_t pllMultiplier = 1;
    float channelSpacingKHz = 1.25f;

    bool adminLoggedIn = false;
    int spinCount = 0;       // turns of the short busy wait per 25 microseconds (parallel-port build)

    // Parallel-port link state.
    int lptBase = 0;
    int lptStatusPort = 0;
    std::uint8_t lptShadow = 0;

    bool hasBoard() const { return !boardPort.empty(); }
};

} // namespace pager
