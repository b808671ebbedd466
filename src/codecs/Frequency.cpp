/*
 * Converts the pager's receiving frequency F, counted in tens of hertz, to and from the
 * synthesizer cells of the image, using one of three layouts picked by the band's preset.
 * encodePll derives the digit bytes, INCD, divider and reference words from F and a channel
 * spacing. SetFreqPLL writes those words, and decodePll turns the stored words back into a
 * spacing, label texts and F. checkFrequency tests a typed F against the band limits and a usable
 * spacing, calling encodePll as its last test. storeFrequencyText runs that check before
 * SetFreqPLL, so only words that were already encoded once are ever written.
 */
#include "codecs/Frequency.h"

#include "core/BandPreset.h"
#include "core/Rounding.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace pager {

namespace {

// Every layout works on the offset from the 21.4 MHz intermediate frequency.
constexpr std::int64_t kOffsetHz = 21'400'000;
// F of the intermediate frequency in tens of hertz; encodePll refuses any F below it because the
// offset would be negative.
constexpr std::int32_t kOffsetTens = 2'140'000;
constexpr std::int32_t kMaxFrequency = 99'999'999; // 8 digits in the box
constexpr double kDirectReferenceHz = 12'800'000.0;
constexpr double kReference137Hz = 20'950'000.0;
// The 130 layout's reference count is this divided by the spacing in integer arithmetic: 5 237 500
// / 2 500 gives 2 095.
constexpr std::int64_t kReference130Quarter = 5'237'500; // a quarter of 20.95 MHz
// Limits for words of 16 and 24 bits; a word must stay below them.
constexpr std::uint32_t kWord16 = 1u << 16;
constexpr std::uint32_t kWord24 = 1u << 24;

constexpr int kAddrReferenceHigh = 3;
constexpr int kAddrDigits = 48;
constexpr int kAddrIncd = 55;
constexpr int kAddrDivider = 56;
constexpr int kAddrLayoutMark = 59;
constexpr int kAddrReference = 60;

constexpr Byte kMarkDirect = 0;
constexpr Byte kMark137 = 0x97;
constexpr Byte kMark130 = 0x17;

bool isBand(int band) { return band >= 0 && band < kBandCount; }

// Offset of F from the intermediate frequency in hertz: 15 300 000 gives 153 000 000 - 21 400 000
// = 131 600 000.
std::int64_t offsetHz(std::int32_t f) { return std::int64_t{f} * 10 - kOffsetHz; }

// Spacing in hertz on which the words are computed; 0 (no usable spacing)
// for a spacing that is not a number, infinite or too large for any word.
std::int64_t spacingHz(float spacingKHz)
{
    return nearestWhole(static_cast<double>(spacingKHz) * 1000.0).value_or(0);
}

// The positive test keeps a spacing of 0 Hz from spacingHz from becoming a division by zero; such
// a step then counts as no multiple.
bool isMultiple(std::int64_t c, std::int64_t stepHz) { return stepHz > 0 && c % stepHz == 0; }

std::string upperHex(std::uint32_t value)
{
    // Sixteen characters hold any 32-bit value in base 16, which needs at most eight; to_chars
    // writes lower-case digits, which the loop turns upper case.
    std::array<char, 16> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value, 16).ptr;
    std::string result(text.data(), end);
    for (char& ch : result)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return result;
}

// Shortest decimal text that reads back as the same value, never in exponent form.
template <typename Real>
std::string plainDecimal(Real value)
{
    // Wide enough for the fixed form of any finite double, whose integer part has at most 309
    // digits.
    std::array<char, 400> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed).ptr;
    return std::string(text.data(), end);
}

// Limits in MHz cut from the band's entry text ("137-175MHz": 137 and 175).
std::string_view lowerLimitDigits(int band) { return kBandPresets[static_cast<std::size_t>(band)].text.substr(0, 3); }
std::string_view upperLimitDigits(int band) { return kBandPresets[static_cast<std::size_t>(band)].text.substr(4, 3); }

// Adds each character's digit value with no check that it is a digit, so it relies on the band
// entry text holding digits at the positions cut out above.
std::int32_t threeDigits(std::string_view digits)
{
    std::int32_t value = 0;
    for (char ch : digits)
        value = value * 10 + (ch - '0');
    return value;
}

bool allDigits(std::string_view text)
{
    for (char ch : text)
        if (ch < '0' || ch > '9')
            return false;
    return true;
}

// A refused check that still carries the spacing the caller should keep afterwards.
FrequencyCheck refusal(std::string warning, float spacingKHz)
{
    FrequencyCheck check;
    check.outcome = FrequencyCheck::Outcome::Refused;
    check.warning = std::move(warning);
    check.spacingKHz = spacingKHz;
    return check;
}

// A spacing chosen by the frequency itself: the first step (in hertz) that
// divides the offset gives its spacing.
struct AutoStep {
    std::int64_t stepHz;
    float spacingKHz;
};
constexpr std::array<AutoStep, 3> kAutoSteps130{{{12'500, 12.5f}, {6'250, 6.25f}, {2'500, 2.5f}}};
constexpr std::array<AutoStep, 3> kAutoSteps400{{{12'500, 12.5f}, {10'000, 10.0f}, {6'250, 6.25f}}};

// Larger steps come first, so an offset of 131 600 000 Hz, a multiple of 12 500, gets 12.5 kHz
// even though 6 250 and 2 500 divide it too.
std::optional<float> autoSpacing(const std::array<AutoStep, 3>& steps, std::int64_t c)
{
    for (const AutoStep& step : steps)
        if (isMultiple(c, step.stepHz))
            return step.spacingKHz;
    return std::nullopt;
}

// A spacing fixed by a list entry, and the raster the offset must lie on.
struct FixedStep {
    float spacingKHz;
    std::int64_t rasterHz;
};

// Only the Channel137 and Combo130 lists map entries 0 and 1 to a fixed step; any other band or
// entry, such as -1 or the Combo130 Auto entry 2, gives empty, and checkFrequency then falls back
// to its other rules.
std::optional<FixedStep> listStep(int band, int entry)
{
    if (spacingListOf(band) == SpacingList::Channel137) {
        if (entry == 0)
            return FixedStep{1.25f, 1'250};
        if (entry == 1)
            return FixedStep{6.25f, 6'250};
    }
    if (spacingListOf(band) == SpacingList::Combo130) {
        if (entry == 0)
            return FixedStep{2.5f, 5'000}; // "5KHz": 2.5 kHz synthesizer step on a 5 kHz raster
        if (entry == 1)
            return FixedStep{6.25f, 6'250};
    }
    return std::nullopt;
}

// Entry of the Combo130 list that lets autoSpacing pick the step from the frequency.
constexpr int kCombo130Auto = 2;

} // namespace

// Falls back to the direct layout when bandPreset gives no preset.
SynthLayout layoutOfBand(int band)
{
    const BandPreset* preset = bandPreset(band);
    return preset ? preset->layout : SynthLayout::Direct;
}

// ------------------------------------------------------------------ encoding

std::optional<PllWords> encodePll(int band, std::int32_t f, float spacingKHz, std::uint8_t pllMultiplier)
{
    // The finiteness test comes before any conversion of the spacing; F must lie between the
    // intermediate frequency and the largest 8-digit box value.
    if (!isBand(band) || f < kOffsetTens || f > kMaxFrequency || !std::isfinite(spacingKHz))
        return std::nullopt;
    const std::int64_t s = spacingHz(spacingKHz);
    if (s <= 0)
        return std::nullopt;
    // INCD is the number of channel steps in 100 kHz: 12.5 kHz gives 8, 6.25 gives 16, 1.25 gives
    // 80; a spacing below about 0.39 kHz passes 255 and is refused.
    const auto incd = nearestWhole(100.0 / static_cast<double>(spacingKHz));
    if (!incd || *incd < 1 || *incd > 255)
        return std::nullopt;

    PllWords words;
    std::int32_t rest = f;
    // Dividing first drops the 10 Hz digit, then each remainder fills a byte from the back: 15 300
    // 000 gives 1, 5, 3, 0, 0, 0, 0.
    for (int i = 6; i >= 0; --i) { // the last digit (10 Hz) is dropped
        rest /= 10;
        words.digits[static_cast<std::size_t>(i)] = static_cast<Byte>(rest % 10);
    }
    words.incd = static_cast<Byte>(*incd);

    // Here c lies below 10^9 and s is at least 1 Hz, so every quotient below
    // has a whole number; an empty one would still end as "cannot be stored".
    const std::int64_t c = offsetHz(f);
    std::int64_t divider = 0;
    std::int64_t reference = 0;
    std::int64_t count = 0; // reference count R
    std::uint32_t referenceLimit = kWord16;
    switch (layoutOfBand(band)) {
    // Direct: the divider is the offset in spacing steps, rounded, and the reference count is
    // multiplier × 12.8 MHz / spacing, e.g. 12 800 000 / 12 500 = 1 024 with multiplier 1; a
    // multiplier of 0 makes the count 0, which is refused below.
    case SynthLayout::Direct:
        divider = nearestWhole(static_cast<double>(c) / static_cast<double>(s)).value_or(-1);
        count = nearestWhole(static_cast<double>(pllMultiplier) * kDirectReferenceHz / static_cast<double>(s))
                    .value_or(0);
        reference = count;
        words.layoutMark = kMarkDirect;
        break;
    // 137 layout: count = 20.95 MHz / spacing / 8, rounded, stored as count × 16 + 1, and the
    // divider is twice the whole steps; at 6.25 kHz the count is 419 and the reference 6 705, and
    // F 15 300 000 gives 131 600 000 / 6 250 = 21 056 steps, divider 42 112.
    case SynthLayout::Layout137:
        count = nearestWhole(kReference137Hz / static_cast<double>(s) / 8.0).value_or(0);
        reference = count * 16 + 1;
        divider = (c / s) * 2;
        words.layoutMark = kMark137;
        break;
    // 130 layout: count and steps use integer division; at 2.5 kHz the count is 2 095 and the
    // reference 2 095 × 128 + 8 = 268 168, which needs the 24-bit limit and the third byte at
    // address 3.
    case SynthLayout::Layout130:
        count = kReference130Quarter / s;
        reference = count * 128 + 8;
        divider = (c / s) * 64;
        referenceLimit = kWord24;
        words.layoutMark = kMark130;
        break;
    }
    // The reference must fit in two bytes (three in the 130 layout) and the divider in three; this
    // is checked before any cell is written, so SetFreqPLL never writes a partial set.
    if (count <= 0 || reference >= referenceLimit || divider < 0 || divider >= kWord24)
        return std::nullopt;
    words.divider = static_cast<std::uint32_t>(divider);
    words.reference = static_cast<std::uint32_t>(reference);
    return words;
}

bool SetFreqPLL(EepromImage& image, int band, std::int32_t f, float spacingKHz, std::uint8_t pllMultiplier)
{
    const auto words = encodePll(band, f, spacingKHz, pllMultiplier);
    if (!words)
        return false;
    for (int i = 0; i < 7; ++i)
        image.setCell(kAddrDigits + i, words->digits[static_cast<std::size_t>(i)]);
    image.setCell(kAddrIncd, words->incd);
    // Divider bytes go high byte first to 56, 57 and 58; the reference likewise goes to 60 and 61.
    image.setCell(kAddrDivider, static_cast<int>((words->divider >> 16) & 0xFF));
    image.setCell(kAddrDivider + 1, static_cast<int>((words->divider >> 8) & 0xFF));
    image.setCell(kAddrDivider + 2, static_cast<int>(words->divider & 0xFF));
    image.setCell(kAddrLayoutMark, words->layoutMark);
    image.setCell(kAddrReference, static_cast<int>((words->reference >> 8) & 0xFF));
    image.setCell(kAddrReference + 1, static_cast<int>(words->reference & 0xFF));
    switch (layoutOfBand(band)) {
    case SynthLayout::Direct:
        break;
    case SynthLayout::Layout137:
        image.setCell(kAddrReferenceHigh, 0);
        break;
    case SynthLayout::Layout130:
        image.setCell(kAddrReferenceHigh, static_cast<int>((words->reference >> 16) & 0xFF));
        break;
    }
    return true;
}

// ------------------------------------------------------------------ decoding

int channel137EntryFor(float spacingKHz)
{
    // 1.25 and 6.25 are exact in binary, so the comparison matches a decoded spacing that comes
    // out exactly at these values; anything else gives -1.
    if (spacingKHz == 1.25f)
        return 0;
    if (spacingKHz == 6.25f)
        return 1;
    return -1;
}

int combo130EntryFor(float spacingKHz)
{
    if (spacingKHz == 2.5f)
        return 0;
    if (spacingKHz == 6.25f)
        return 1;
    return kCombo130Auto;
}

std::optional<float> channel137Spacing(int entry)
{
    // Band 4 is passed so that listStep maps the entry through that band's spacing list; the
    // raster is dropped.
    const auto step = listStep(4, entry);
    if (!step)
        return std::nullopt;
    return step->spacingKHz;
}

PllReading decodePll(const EepromImage& image, int band, std::uint8_t pllMultiplier, float currentSpacingKHz)
{
    PllReading reading;
    reading.mutl = std::to_string(pllMultiplier);
    reading.incd = upperHex(image.cell(kAddrIncd));

    const SynthLayout layout = layoutOfBand(band);
    // Reference word from 60 (high byte) and 61; the 130 layout adds address 3 as bits 16-23.
    std::uint32_t w = (std::uint32_t{image.cell(kAddrReference)} << 8) | image.cell(kAddrReference + 1);
    if (layout == SynthLayout::Layout130)
        w |= std::uint32_t{image.cell(kAddrReferenceHigh)} << 16;
    reading.pllR = upperHex(w);

    // Divider word from 56 to 58, high byte first, in the order SetFreqPLL writes it.
    const std::uint32_t v = (std::uint32_t{image.cell(kAddrDivider)} << 16)
                            | (std::uint32_t{image.cell(kAddrDivider + 1)} << 8) | image.cell(kAddrDivider + 2);
    reading.pllN = upperHex(v);

    // The divisor of each layout's spacing formula; 0 or less means the word
    // cannot give a spacing.
    double spacingHzValue = 0.0;
    double divisor = 0.0;
    double n = 0.0;
    switch (layout) {
    case SynthLayout::Direct:
        // Direct: spacing = multiplier × 12.8 MHz / word, and the divider is already the step
        // count.
        divisor = static_cast<double>(w);
        if (divisor > 0)
            spacingHzValue = static_cast<double>(pllMultiplier) * kDirectReferenceHz / divisor;
        n = static_cast<double>(v);
        break;
    case SynthLayout::Layout137:
        // 137 layout: (word - 1) / 16 × 8 recovers count × 8, so 6 705 gives 3 352 and 20 950 000
        // / 3 352 = 6 250 Hz; halving the divider and rounding gives the step count.
        divisor = (static_cast<double>(w) - 1.0) / 16.0 * 8.0;
        if (divisor > 0)
            spacingHzValue = kReference137Hz / divisor;
        n = static_cast<double>(nearest(static_cast<double>(v) / 2.0));
        break;
    case SynthLayout::Layout130:
        // 130 layout: integer w / 32 drops the +8 and gives count × 4, e.g. 268 168 / 32 = 8 380
        // and 20 950 000 / 8 380 = 2 500 Hz, the same as 5 237 500 / count; dividing the divider
        // by 64 gives the step count.
        divisor = static_cast<double>(w / 32);
        if (divisor > 0)
            spacingHzValue = kReference137Hz / divisor;
        n = static_cast<double>(v / 64);
        break;
    }
    const auto spacingKHz = static_cast<float>(spacingHzValue / 1000.0);
    // A band outside the presets fails here even though layoutOfBand decoded it as direct.
    reading.referenceValid = isBand(band) && spacingKHz > 0.0f && std::isfinite(spacingKHz);
    if (!reading.referenceValid) {
        // Nothing sensible can be shown as a frequency: keep the spacing the
        // program works with and leave the box empty instead of guessing.
        reading.spacingKHz = currentSpacingKHz;
        reading.channel = std::string(kBadReferenceChannelText);
        return reading;
    }

    reading.spacingKHz = spacingKHz;
    reading.channel = plainDecimal(spacingKHz) + "KHz";
    // Steps × spacing in kHz × 100 is the offset in tens of hertz, added back to the intermediate
    // frequency: 21 056 × 6.25 × 100 + 2 140 000 = 15 300 000.
    const double boxValue = n * static_cast<double>(spacingKHz) * 100.0 + kOffsetTens;
    reading.frequencyText = plainDecimal(boxValue);
    // frequency stays empty for a fractional, negative or over-8-digit box value, while
    // frequencyText still shows that value.
    if (boxValue >= 0.0 && boxValue <= kMaxFrequency && boxValue == std::floor(boxValue))
        reading.frequency = static_cast<std::int32_t>(boxValue);
    // Only the 137 and 130 layouts set spacingListEntry; the direct layout leaves it empty.
    if (layout == SynthLayout::Layout137)
        reading.spacingListEntry = channel137EntryFor(spacingKHz);
    else if (layout == SynthLayout::Layout130)
        reading.spacingListEntry = combo130EntryFor(spacingKHz);
    return reading;
}

// ---------------------------------------------------------------- validation

bool isFrequencyText(std::string_view text)
{
    // An empty text passes, so the box can be cleared while typing.
    return text.size() <= static_cast<std::size_t>(kFrequencyBoxLength) && allDigits(text);
}

std::optional<std::int32_t> parseFrequencyText(std::string_view text)
{
    // Only 1 to 8 digits get past this test, so the value stays below 10^8 and fits in 32 bits.
    if (text.empty() || !isFrequencyText(text))
        return std::nullopt;
    std::int32_t value = 0;
    for (char ch : text)
        value = value * 10 + (ch - '0');
    return value;
}

std::string frequencyRangeWarning(int band)
{
    // A band outside the presets has no limits to name and gets the spacing warning instead.
    if (!isBand(band))
        return std::string(kChannelSpacingWarning);
    std::string text = "Frequency setting error(";
    text += lowerLimitDigits(band);
    text += "00000 < = Frequency < =";
    text += upperLimitDigits(band);
    text += "00000 )";
    return text;
}

FrequencyCheck checkFrequency(int band, std::int32_t f, float currentSpacingKHz, std::uint8_t pllMultiplier,
                              int spacingEntry)
{
    if (!isBand(band))
        return refusal(std::string(kChannelSpacingWarning), currentSpacingKHz);

    // Limits in F units: band text digits 137 and 175 give 13 700 000 and 17 500 000.
    const std::int32_t lower = threeDigits(lowerLimitDigits(band)) * 100'000;
    const std::int32_t upper = threeDigits(upperLimitDigits(band)) * 100'000;
    if (f < lower || f > upper)
        return refusal(frequencyRangeWarning(band), currentSpacingKHz);

    const std::int64_t c = offsetHz(f);
    std::optional<float> spacing;
    float spacingAfterRefusal = currentSpacingKHz;
    // Spacing rules in order: a fixed list entry, the Combo130 Auto entry, band 2's automatic
    // steps, and otherwise the current spacing; each leaves spacing empty when the offset is off
    // its raster.
    if (const auto step = listStep(band, spacingEntry)) {
        spacingAfterRefusal = step->spacingKHz; // the list sets it before the test
        if (isMultiple(c, step->rasterHz))
            spacing = step->spacingKHz;
    } else if (spacingListOf(band) == SpacingList::Combo130 && spacingEntry == kCombo130Auto) {
        spacing = autoSpacing(kAutoSteps130, c);
    } else if (band == 2) {
        spacing = autoSpacing(kAutoSteps400, c);
    } else if (isMultiple(c, spacingHz(currentSpacingKHz))) {
        spacing = currentSpacingKHz;
    }

    // A frequency on the raster whose words still do not fit the image (only
    // possible with an odd spacing or multiplier taken from a loaded image)
    // is a spacing problem too.
    if (!spacing || !encodePll(band, f, *spacing, pllMultiplier))
        return refusal(std::string(kChannelSpacingWarning), spacingAfterRefusal);

    FrequencyCheck check;
    check.outcome = FrequencyCheck::Outcome::Accepted;
    check.frequency = f;
    check.spacingKHz = *spacing;
    return check;
}

FrequencyCheck checkFrequencyText(int band, std::string_view text, float currentSpacingKHz,
                                  std::uint8_t pllMultiplier, int spacingEntry)
{
    // Empty text leaves the outcome at Empty and keeps the current spacing.
    if (text.empty()) {
        FrequencyCheck check;
        check.spacingKHz = currentSpacingKHz;
        return check;
    }
    if (const auto f = parseFrequencyText(text))
        return checkFrequency(band, *f, currentSpacingKHz, pllMultiplier, spacingEntry);
    if (allDigits(text)) // more digits than the box holds: above every band
        return refusal(frequencyRangeWarning(band), currentSpacingKHz);
    return refusal(std::string(kNotNumericWarning), currentSpacingKHz);
}

EditResult storeFrequencyText(EepromImage& image, int band, std::string_view text, float& spacingKHz,
                              std::uint8_t pllMultiplier, int spacingEntry)
{
    const FrequencyCheck check = checkFrequencyText(band, text, spacingKHz, pllMultiplier, spacingEntry);
    // Written before the outcome is read, so a refusal after a fixed list entry still changes the
    // caller's spacing.
    spacingKHz = check.spacingKHz;
    switch (check.outcome) {
    case FrequencyCheck::Outcome::Empty:
        return EditResult::unchanged();
    case FrequencyCheck::Outcome::Refused:
        return EditResult::refused(check.warning);
    case FrequencyCheck::Outcome::Accepted:
        break;
    }
    // The check has already encoded these words once, so storing cannot fail.
    SetFreqPLL(image, band, check.frequency, check.spacingKHz, pllMultiplier);
    return EditResult::stored();
}

} // namespace pager
