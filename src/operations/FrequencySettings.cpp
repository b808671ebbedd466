#include "operations/SettingParts.h"

#include "core/BandPreset.h"
#include "operations/BandSettings.h"
#include "operations/SettingText.h"

namespace pager {

namespace {

constexpr int kFrequencyFirstAddress = 48; // digits, INCD, divider, layout mark, reference word
constexpr int kFrequencyLastAddress = 61;
constexpr int kReferenceHighAddress = 3;   // the reference word's high byte in the layouts with a spacing list

std::vector<std::string> bandTexts()
{
    std::vector<std::string> entries;
    for (const BandPreset& preset : kBandPresets)
        entries.emplace_back(preset.text);
    return entries;
}

std::vector<std::string> spacingEntries(int band)
{
    switch (spacingListOf(band)) {
    case SpacingList::Channel137: return trimmedTexts(kChannel137Entries);
    case SpacingList::Combo130: return trimmedTexts(kCombo130Entries);
    case SpacingList::None: break;
    }
    return {};
}

} // namespace

Setting bandSetting()
{
    Setting s;
    s.key = "band";
    s.caption = s.reportName = "Range Of Frequency";
    s.page = Page::CodeAndFeatures;
    s.control = "cboDefault";
    s.editor = EditorKind::List;
    s.type = ValueType::Band;
    s.bits = fixedBits({});
    s.show = [](const ImageSettings& settings) {
        const BandPreset* preset = bandPreset(settings.band);
        return preset ? std::string(preset->text) : std::string("none");
    };
    s.readOnly = never();
    s.entries = [](const ImageSettings&) { return bandTexts(); };
    s.store = [](ImageDocument& state, std::string_view value, UserPrompts&) {
        const std::vector<std::string> entries = bandTexts();
        const int band = entryIndexOf(entries, value);
        if (band < 0)
            return notAnEntry("band", value, entries);
        // The band-5 list keeps its entry until an image of band 5 is shown.
        constexpr int kFirstCombo130Entry = 0;
        const int combo130Entry = spacingListOf(state.band) == SpacingList::Combo130
                                      ? readingOf(state).spacingListEntry.value_or(kFirstCombo130Entry)
                                      : kFirstCombo130Entry;
        SpacingDisplay display;
        return fromEdit(applyBandPreset(state, band, combo130Entry, display), "band");
    };
    return s;
}

Setting multiplierSetting()
{
    Setting s;
    s.key = "multiplier";
    s.caption = s.reportName = "MUTL";
    s.page = Page::CodeAndFeatures;
    s.control = "lblMUTL";
    s.editor = EditorKind::Label;
    s.type = ValueType::Number;
    s.bits = fixedBits({});
    s.show = [](const ImageSettings& settings) { return readingOf(settings).mutl; };
    s.readOnly = always();
    s.store = [](ImageDocument&, std::string_view, UserPrompts&) {
        return refused("MUTL follows the band: set band instead");
    };
    return s;
}

Setting frequencySetting()
{
    Setting s;
    s.key = "frequency";
    s.caption = s.reportName = "Frequency Of Pager";
    s.page = Page::CodeAndFeatures;
    s.control = "txtFreq";
    s.editor = EditorKind::TextBox;
    s.type = ValueType::Number;
    s.bits = [](const ImageSettings& settings) {
        std::vector<FieldBits> bits = wholeBytes(kFrequencyFirstAddress, kFrequencyLastAddress);
        if (layoutOfBand(settings.band) != SynthLayout::Direct)
            bits.insert(bits.begin(), {kReferenceHighAddress, kWholeByte});
        return bits;
    };
    s.show = [](const ImageSettings& settings) { return readingOf(settings).frequencyText; };
    s.display = [](const ImageSettings& settings) {
        return readingOf(settings).frequencyText.substr(0, static_cast<std::size_t>(kFrequencyBoxLength));
    };
    s.readOnly = never();
    s.store = [](ImageDocument& state, std::string_view value, UserPrompts&) {
        const int entry = readingOf(state).spacingListEntry.value_or(-1);
        return fromEdit(commitFrequencyText(state, trimSpaces(value), entry), "frequency");
    };
    return s;
}

Setting spacingSetting()
{
    Setting s;
    s.key = "spacing";
    s.caption = s.reportName = "Channel";
    s.page = Page::CodeAndFeatures;
    s.control = "cboChannel|Combo1";
    s.editor = EditorKind::List;
    s.type = ValueType::Choice;
    s.bits = fixedBits({});
    s.show = [](const ImageSettings& settings) { return readingOf(settings).channel; };
    // Only the bands with a spacing list choose it; elsewhere it follows from the band and the frequency.
    s.readOnly = [](const ImageSettings& settings) { return spacingListOf(settings.band) == SpacingList::None; };
    s.entries = [](const ImageSettings& settings) { return spacingEntries(settings.band); };
    s.store = [](ImageDocument& state, std::string_view value, UserPrompts&) {
        const std::vector<std::string> entries = spacingEntries(state.band);
        const PllReading shown = readingOf(state);
        const int entry = entryIndexOf(entries, value);
        if (entries.empty()) {
            std::string listed;
            for (const BandPreset& preset : kBandPresets)
                if (preset.spacingList != SpacingList::None)
                    listed += std::string(listed.empty() ? "\"" : "\" and \"") + std::string(preset.text);
            const BandPreset* preset = bandPreset(state.band);
            return refused("The channel spacing is chosen only in the bands " + listed + "\"; in \""
                           + std::string(preset ? preset->text : "none")
                           + "\" it follows from the band and the frequency");
        }
        if (entry < 0)
            return notAnEntry("spacing", value, entries);
        SpacingDisplay display;
        if (spacingListOf(state.band) == SpacingList::Channel137) {
            selectChannel137Spacing(state, entry, shown.frequencyText, display);
            return accepted();
        }
        selectCombo130Spacing(state, entry, display);
        // The list checks the frequency in the box again on the new spacing.
        return fromEdit(commitFrequencyText(state, shown.frequencyText, entry), "spacing");
    };
    return s;
}

} // namespace pager
