#pragma once

#include "codecs/EditResult.h"
#include "core/AppState.h"
#include "core/ImageDocument.h"

#include <optional>
#include <string_view>

namespace pager {

// What the window shows besides the editors after a band or spacing change.
struct SpacingDisplay {
    // "Frequency Modification Enable" (chkCtl(1)): shown, hidden, or as it was.
    std::optional<bool> frequencyModificationShown;
};

// Choosing entry `band` of "Range Of Frequency" (the band list handler, with
// the guard already checked): sets the multiplier and the spacing the band
// fixes and stores the band's default frequency. In band 4 the spacing is
// the first entry "1.25KHz" and bit 6 of address 32 is set; in band 5 the
// spacing comes from `combo130Entry`, the entry the band-5 list holds. Every
// other cell of the image keeps its value. Returns the frequency edit's
// result (a preset is always stored).
EditResult applyBandPreset(ImageDocument& state, int band, int combo130Entry, SpacingDisplay& display);

// Choosing an entry of the band-4 spacing list: sets the spacing, re-encodes
// the frequency `boxText` holds on the new grid without a check (a box that
// holds no frequency leaves the words), and sets bit 6 of address 32. False
// (nothing changed) for no entry.
bool selectChannel137Spacing(ImageDocument& state, int entry, std::string_view boxText, SpacingDisplay& display);

// Choosing an entry of the band-5 spacing list, before the frequency in the
// box is checked again: bit 6 of address 32 on for "5KHz" and "6.25KHz", off
// for "Auto"; the multiplier becomes 1. False (nothing changed) for no entry.
bool selectCombo130Spacing(ImageDocument& state, int entry, SpacingDisplay& display);

// Leaving the frequency box with `text`: checks it against the band and the
// spacing (`spacingEntry` is the selected entry of the band's spacing list, or
// -1), updates the spacing and stores an accepted frequency.
EditResult commitFrequencyText(ImageDocument& document, std::string_view text, int spacingEntry);
// The same from the frequency box of the window: a refusal also sets
// frequencyErrorPending (the next command is dropped); an empty box clears it.
EditResult commitFrequencyText(AppState& state, std::string_view text, int spacingEntry);

// The spacing the frequency words of the image give (in the current band and
// multiplier) becomes the current spacing, as each time the frequency box is
// shown again; words whose reference gives no spacing keep the current one.
void followImageSpacing(ImageDocument& state);

// The band of an image just read or opened: byte 55 = 0 or byte 59 = 23 is the
// 130-180 MHz band with multiplier 1; otherwise byte 48 picks the band and
// multiplier (1: band 4, MUTL 1; 2: band 3, MUTL 3; 4: band 2, MUTL 3;
// 8: band 1, MUTL 5; 9: band 0, MUTL 5), any other value leaves both as they
// were, and "Frequency Modification Enable" is to be shown.
struct RecognisedBand {
    std::optional<int> band;
    bool showFrequencyModification = false;
};
RecognisedBand RecogniseBand(ImageDocument& state);

} // namespace pager
