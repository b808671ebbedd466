#pragma once

#include "core/EepromImage.h"

#include <cstdint>

namespace pager {

// The document the programmer edits: the pager image and what the window
// reads its frequency with (the band, the synthesizer multiplier and the
// channel spacing). A table file, a read and the history all move this; the
// settings table and the band rules work on it alone.
struct ImageDocument {
    EepromImage image;                  // the working image of the pager's memory
    int band = -1;                      // entry of the band list "Range Of Frequency"; -1 before start-up
    std::uint8_t pllMultiplier = 1;
    float channelSpacingKHz = 1.25f;
};

} // namespace pager
