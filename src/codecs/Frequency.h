#pragma once

#include "codecs/EditResult.h"
#include "core/BandPreset.h"
#include "core/EepromImage.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pager {

// The pager's receiving frequency F counts tens of hertz ("15300000" is
// 153.000 MHz) and is kept in the image as seven digit bytes plus the words of
// the frequency synthesizer. Which of three synthesizer layouts applies is
// decided by the band index (0 to 5) of the list "Range Of Frequency".
//
// Image addresses: 48..54 digits of F (10 Hz digit not kept), 55 INCD,
// 56..58 divider word, 59 layout mark, 60..61 reference word (address 3 holds
// the high byte of the reference word in the 130 layout, and 0 in the 137 layout).

// Layout used by a band (its preset's); bands outside 0..5 are taken as direct.
SynthLayout layoutOfBand(int band);

inline constexpr std::string_view kNotNumericWarning = "Please insert a decimal numeric!";
inline constexpr std::string_view kChannelSpacingWarning = "Channel Spacing Error!";
// Characters the frequency box holds: the 8 digits of the largest frequency.
inline constexpr int kFrequencyBoxLength = 8;

// ---------------------------------------------------------------- encoding --

// Everything SetFreqPLL stores for one frequency.
struct PllWords {
    std::array<Byte, 7> digits{}; // addresses 48..54, most significant first
    Byte incd = 0;                // address 55: channel steps in 100 kHz
    std::uint32_t divider = 0;    // addresses 56..58 (24 bits)
    std::uint32_t reference = 0;  // addresses 60..61 (and 3 in the 130 layout)
    Byte layoutMark = 0;          // address 59: 0, &H97 or &H17

    friend bool operator==(const PllWords&, const PllWords&) = default;
};

// Computes the words for frequency `f` on a grid of `spacingKHz` with the PLL
// multiplier (used only by the direct layout). Empty when the words cannot
// be stored: F outside 2 140 000..99 999 999 (negative offset or more than 8
// digits), a spacing that rounds to 0 Hz, an INCD outside 1..255, a reference
// count of 0 (the pager could not be decoded again) or a word too wide for its
// bytes. No valid frequency on the spacings the bands use is refused.
std::optional<PllWords> encodePll(int band, std::int32_t f, float spacingKHz, std::uint8_t pllMultiplier);

// Stores the frequency digits, INCD, divider word, reference word and layout
// mark for `band`; address 3 is set in bands 4 and 5 and left alone otherwise.
// Returns false and leaves the image untouched when encodePll refuses.
bool SetFreqPLL(EepromImage& image, int band, std::int32_t f, float spacingKHz, std::uint8_t pllMultiplier);

// ---------------------------------------------------------------- decoding --

// Channel label text when the reference word cannot give a spacing.
inline constexpr std::string_view kBadReferenceChannelText = "Bad PLL-R";

// What the frequency editor and the PLL strip show for the image.
struct PllReading {
    // False when the reference word gives no spacing (direct: word 0 or a
    // multiplier of 0; 137 layout: word 0 or 1; 130 layout: word below 32).
    bool referenceValid = false;
    float spacingKHz = 0;      // new ChannelSpacingKHz; the current one when !referenceValid
    std::string mutl;          // lblMUTL: multiplier in decimal
    std::string incd;          // lblINCD: address 55 in hexadecimal
    std::string pllR;          // lblPLLR: reference word in hexadecimal
    std::string pllN;          // lblPLLN: divider word in hexadecimal
    std::string channel;       // lblCHANNEL: "1.25KHz", "12.5KHz", "10KHz"; "Bad PLL-R" when !referenceValid
    std::string frequencyText; // txtFreq: plain decimal; empty when !referenceValid
    // The box value as F when it is a whole number of at most 8 digits.
    std::optional<std::int32_t> frequency;
    // Entry of the band's spacing list that matches the decoded spacing, to be
    // selected right after a read or an open: bands 4 and 5 with a valid
    // reference only (see channel137EntryFor, combo130EntryFor).
    std::optional<int> spacingListEntry;
};

// Decodes the image for `band`. Hexadecimal texts are upper case without leading zeros.
PllReading decodePll(const EepromImage& image, int band, std::uint8_t pllMultiplier, float currentSpacingKHz);

// Entry of cboChannel for a decoded spacing: 0 "1.25KHz", 1 "6.25KHz"; any
// other spacing gives -1 (no entry selected), so that the list never claims a
// spacing the image does not have.
int channel137EntryFor(float spacingKHz);
// Entry of Combo1 for a decoded spacing: 0 "5KHz" for 2.5, 1 "6.25KHz" for 6.25, else 2 "Auto".
int combo130EntryFor(float spacingKHz);

// Spacing set by an entry of cboChannel (0: 1.25, 1: 6.25); empty for no entry.
std::optional<float> channel137Spacing(int entry);

// -------------------------------------------------------------- validation --

// Key-release rule of the frequency box: empty or up to 8 decimal digits.
bool isFrequencyText(std::string_view text);

// F from 1 to 8 decimal digits; empty for anything else (including "").
std::optional<std::int32_t> parseFrequencyText(std::string_view text);

// "Frequency setting error(13700000 < = Frequency < =17500000 )" for band 4.
std::string frequencyRangeWarning(int band);

struct FrequencyCheck {
    enum class Outcome {
        Empty,    // empty box: nothing to store, show the stored frequency again
        Accepted, // store `frequency` with `spacingKHz`
        Refused,  // show `warning`; nothing is stored
    };
    Outcome outcome = Outcome::Empty;
    std::int32_t frequency = 0;
    // ChannelSpacingKHz after the check: the spacing to store with when
    // accepted; after a refusal the spacing a list entry fixed before the test
    // (bands 4 and 5), otherwise the current one.
    float spacingKHz = 0;
    std::string warning;

    bool accepted() const { return outcome == Outcome::Accepted; }
    bool refused() const { return outcome == Outcome::Refused; }
};

// Checks F against the band limits and picks the spacing. `spacingEntry` is
// the selected entry of the band's spacing list (cboChannel in band 4, Combo1
// in band 5, -1 for none; ignored in bands 0 to 3). With no entry selected,
// bands 4 and 5 test against the current spacing as bands 0, 1 and 3 do.
FrequencyCheck checkFrequency(int band, std::int32_t f, float currentSpacingKHz, std::uint8_t pllMultiplier,
                              int spacingEntry);

// The same for the box text, as when the box is left: an empty text gives
// Empty, a text that is not all digits gives "Please insert a decimal
// numeric!", a digit string longer than 8 digits the band's range warning.
FrequencyCheck checkFrequencyText(int band, std::string_view text, float currentSpacingKHz,
                                  std::uint8_t pllMultiplier, int spacingEntry);

// Leaving the frequency box: checks the text, updates `spacingKHz` as the
// check says (also after a refusal) and stores an accepted frequency with
// SetFreqPLL. Empty text gives Unchanged.
EditResult storeFrequencyText(EepromImage& image, int band, std::string_view text, float& spacingKHz,
                              std::uint8_t pllMultiplier, int spacingEntry);

} // namespace pager
