#include "operations/BandSettings.h"

#include "codecs/Frequency.h"
#include "core/BandPreset.h"

namespace pager {

namespace {

constexpr int kFrequencyModificationAddress = 32;
constexpr int kFrequencyModificationBit = 6;
constexpr int kAutoEntry = 2; // "Auto" in the band-5 list

void setFrequencyModification(ImageDocument& state, bool on, SpacingDisplay& display)
{
    state.image.SetField(kFrequencyModificationAddress, kFrequencyModificationBit, on ? 1 : 0, 1);
    display.frequencyModificationShown = on;
}

} // namespace

EditResult applyBandPreset(ImageDocument& state, int band, int combo130Entry, SpacingDisplay& display)
{
    if (band < 0 || band >= kBandCount)
        return EditResult::unchanged();
    const BandPreset& preset = kBandPresets[static_cast<std::size_t>(band)];
    state.band = band;
    state.pllMultiplier = preset.pllMultiplier;

    int spacingEntry = -1;
    switch (preset.spacingList) {
    case SpacingList::None:
        state.channelSpacingKHz = *preset.spacingKHz;
        break;
    case SpacingList::Channel137:
        // The first spacing entry; the words it would re-encode from the old
        // text are replaced by the default frequency's below.
        spacingEntry = 0;
        state.channelSpacingKHz = *channel137Spacing(spacingEntry);
        setFrequencyModification(state, true, display);
        break;
    case SpacingList::Combo130:
        spacingEntry = combo130Entry;
        break;
    }
    return commitFrequencyText(state, preset.defaultFrequency, spacingEntry);
}

bool selectChannel137Spacing(ImageDocument& state, int entry, std::string_view boxText, SpacingDisplay& display)
{
    const auto spacing = channel137Spacing(entry);
    if (!spacing)
        return false;
    state.channelSpacingKHz = *spacing;
    if (const auto f = parseFrequencyText(boxText))
        SetFreqPLL(state.image, state.band, *f, state.channelSpacingKHz, state.pllMultiplier);
    setFrequencyModification(state, true, display);
    return true;
}

bool selectCombo130Spacing(ImageDocument& state, int entry, SpacingDisplay& display)
{
    if (entry < 0)
        return false;
    setFrequencyModification(state, entry != kAutoEntry, display);
    state.pllMultiplier = 1;
    return true;
}

EditResult commitFrequencyText(ImageDocument& document, std::string_view text, int spacingEntry)
{
    return storeFrequencyText(document.image, document.band, text, document.channelSpacingKHz,
                              document.pllMultiplier, spacingEntry);
}

EditResult commitFrequencyText(AppState& state, std::string_view text, int spacingEntry)
{
    EditResult result = commitFrequencyText(static_cast<ImageDocument&>(state), text, spacingEntry);
    if (result.isRefused())
        state.frequencyErrorPending = true;
    else if (!result.isStored())
        state.frequencyErrorPending = false; // an empty box just shows the stored frequency
    return result;
}

void followImageSpacing(ImageDocument& state)
{
    state.channelSpacingKHz =
        decodePll(state.image, state.band, state.pllMultiplier, state.channelSpacingKHz).spacingKHz;
}

RecognisedBand RecogniseBand(ImageDocument& state)
{
    const EepromImage& image = state.image;
    RecognisedBand recognised;
    if (image.cell(55) == 0 || image.cell(59) == 23) {
        recognised.band = 5;
        state.pllMultiplier = 1;
    } else {
        recognised.showFrequencyModification = true;
        struct ByDigit {
            Byte digit;
            int band;
            std::uint8_t multiplier;
        };
        static constexpr ByDigit kByFirstDigit[] = {{1, 4, 1}, {2, 3, 3}, {4, 2, 3}, {8, 1, 5}, {9, 0, 5}};
        for (const ByDigit& entry : kByFirstDigit)
            if (image.cell(48) == entry.digit) {
                recognised.band = entry.band;
                state.pllMultiplier = entry.multiplier;
            }
    }
    if (recognised.band)
        state.band = *recognised.band;
    return recognised;
}

} // namespace pager
