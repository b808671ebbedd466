#include "operations/FieldAssignment.h"

#include "codecs/Alerts.h"
#include "codecs/Frequency.h"
#include "codecs/Identity.h"
#include "codecs/NumberText.h"
#include "codecs/PhraseCalled.h"
#include "codecs/Phrases.h"
#include "core/BandPreset.h"
#include "operations/BandSettings.h"
#include "operations/ImageReport.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <span>

namespace pager {

namespace {

constexpr int kFirstToneBox = 104; // chkCtl(104 + 10k): "Tone Of Fun. Bit" of capcode row k
constexpr int kFirstCombo130Entry = 0; // the band-5 list's entry until an image of band 5 is shown

AssignmentResult accepted(std::string note = {}) { return {true, {}, std::move(note)}; }
AssignmentResult refused(std::string message) { return {false, std::move(message), {}}; }

AssignmentResult fromEdit(const EditResult& edit, const std::string& key)
{
    if (edit.isRefused())
        return refused(edit.warning);
    if (!edit.isStored())
        return refused(key + " needs a value");
    return accepted(edit.note);
}

std::string lower(std::string_view text)
{
    std::string result(trimSpaces(text));
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// The position of the entry whose text is `value`, case and surrounding
// spaces aside; -1 when none is.
int entryIndex(std::span<const std::string_view> entries, std::string_view value)
{
    const std::string wanted = lower(value);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (lower(entries[i]) == wanted)
            return static_cast<int>(i);
    return -1;
}

std::string entryList(std::span<const std::string_view> entries)
{
    std::string list;
    for (const std::string_view entry : entries)
        list += (list.empty() ? "\"" : ", \"") + std::string(trimSpaces(entry)) + "\"";
    return list;
}

AssignmentResult notAnEntry(const std::string& key, std::string_view value,
                            std::span<const std::string_view> entries)
{
    return refused(key + " has no entry \"" + std::string(value) + "\": choose one of " + entryList(entries));
}

std::optional<bool> onOrOff(std::string_view value)
{
    const std::string word = lower(value);
    if (word == "on" || word == "1" || word == "yes" || word == "true")
        return true;
    if (word == "off" || word == "0" || word == "no" || word == "false")
        return false;
    return std::nullopt;
}

std::vector<std::string_view> bandTexts()
{
    std::vector<std::string_view> entries;
    for (const BandPreset& preset : kBandPresets)
        entries.push_back(preset.text);
    return entries;
}

std::vector<std::string_view> tuneTexts()
{
    std::vector<std::string_view> entries;
    for (const TuneEntry& tune : kTuneTable)
        entries.push_back(tune.text);
    return entries;
}

// What the frequency box and its spacing list hold after the editors were
// refreshed from the image: the decoded frequency, and the spacing it gives.
PllReading shownFrequency(AppState& state)
{
    PllReading reading = decodePll(state.image, state.band, state.pllMultiplier, state.channelSpacingKHz);
    state.channelSpacingKHz = reading.spacingKHz;
    return reading;
}

AssignmentResult assignBand(AppState& state, const std::string& key, std::string_view value)
{
    const std::vector<std::string_view> entries = bandTexts();
    const int band = entryIndex(entries, value);
    if (band < 0)
        return notAnEntry(key, value, entries);
    const PllReading shown = shownFrequency(state);
    const int combo130Entry = state.band == 5 ? shown.spacingListEntry.value_or(kFirstCombo130Entry)
                                              : kFirstCombo130Entry;
    SpacingDisplay display;
    return fromEdit(applyBandPreset(state, band, combo130Entry, display), key);
}

AssignmentResult assignFrequency(AppState& state, const std::string& key, std::string_view value)
{
    const PllReading shown = shownFrequency(state);
    return fromEdit(commitFrequencyText(state, trimSpaces(value), shown.spacingListEntry.value_or(-1)), key);
}

AssignmentResult assignSpacing(AppState& state, const std::string& key, std::string_view value)
{
    const PllReading shown = shownFrequency(state);
    SpacingDisplay display;
    switch (layoutOfBand(state.band)) {
    case SynthLayout::Layout137: {
        const int entry = entryIndex(kChannel137Entries, value);
        if (entry < 0)
            return notAnEntry(key, value, kChannel137Entries);
        selectChannel137Spacing(state, entry, shown.frequencyText, display);
        return accepted();
    }
    case SynthLayout::Layout130: {
        const int entry = entryIndex(kCombo130Entries, value);
        if (entry < 0)
            return notAnEntry(key, value, kCombo130Entries);
        selectCombo130Spacing(state, entry, display);
        // The list checks the frequency in the box again on the new spacing.
        return fromEdit(commitFrequencyText(state, shown.frequencyText, entry), key);
    }
    case SynthLayout::Direct:
        break;
    }
    return refused("The channel spacing is chosen only in the bands \"" + std::string(kBandPresets[4].text)
                   + "\" and \"" + std::string(kBandPresets[5].text) + "\"; in \""
                   + std::string(kBandPresets[static_cast<std::size_t>(state.band)].text)
                   + "\" it follows from the band and the frequency");
}

AssignmentResult assignBound(AppState& state, const ReportField& field, std::string_view value, UserPrompts& user)
{
    const BoundField& bound = *field.bound;
    if (bound.isList()) {
        const int entry = entryIndex(bound.entries, value);
        if (entry < 0)
            return notAnEntry(field.key, value, bound.entries);
        state.image.SetField(bound.address, bound.bit, entry, bound.width);
        return accepted();
    }
    const auto on = onOrOff(value);
    if (!on)
        return refused(field.key + " is \"on\" or \"off\", not \"" + std::string(value) + "\"");
    const bool toneBox = bound.index >= kFirstToneBox && (bound.index - kFirstToneBox) % 10 == 0;
    const bool ticking = *on && state.image.GetField(bound.address, bound.bit, bound.width) == 0;
    if (toneBox && ticking) {
        if (!user.okCancel(kToneQuestion))
            return refused(field.name + " stays off: the change of the music type to Tone 1 was not confirmed");
        selectTune(state.image, (bound.index - kFirstToneBox) / 10, 0);
    }
    state.image.SetField(bound.address, bound.bit, *on ? 1 : 0, bound.width);
    return accepted();
}

AssignmentResult assignPhrase(AppState& state, const ReportField& field, std::string_view value)
{
    // Each character as the phrase box turns a typed key ("o" becomes "0",
    // "a" becomes "A"); the box takes twelve characters.
    std::string typed;
    for (const char c : value)
        typed += mapPhraseKey(c);
    if (typed.size() > static_cast<std::size_t>(kPhraseLength))
        return refused(field.name + " holds at most " + std::to_string(kPhraseLength) + " characters");
    const EditResult edit = enterPhrase(state.image, field.index, typed);
    return edit.isRefused() ? refused(edit.warning) : accepted();
}

AssignmentResult assignMusicType(AppState& state, const ReportField& field, std::string_view value)
{
    const BoundField* tone = findBoundField(BoundField::Kind::CheckBox, kFirstToneBox + 10 * field.index);
    if (tone && state.image.GetField(tone->address, tone->bit, tone->width) != 0)
        return refused(field.name + " stays Tone 1 while its Tone Of Fun. Bit is on");
    const std::vector<std::string_view> entries = tuneTexts();
    const int entry = entryIndex(entries, value);
    if (entry < 0)
        return notAnEntry(field.key, value, entries);
    selectTune(state.image, field.index, entry);
    return accepted();
}

AssignmentResult assignBaudRate(AppState& state, const std::string& key, std::string_view value)
{
    int entry = entryIndex(kBaudTexts, value);
    for (std::size_t i = 0; entry < 0 && i < kBaudTexts.size(); ++i) // "1200" for "1200 bps"
        if (lower(kBaudTexts[i]) == lower(std::string(trimSpaces(value)) + " bps"))
            entry = static_cast<int>(i);
    if (entry < 0)
        return notAnEntry(key, value, kBaudTexts);
    selectBaud(state.image, entry);
    return accepted();
}

AssignmentResult assignSwitch(const std::string& key, std::string_view value, const std::function<void(bool)>& set)
{
    const auto on = onOrOff(value);
    if (!on)
        return refused(key + " is \"on\" or \"off\", not \"" + std::string(value) + "\"");
    set(*on);
    return accepted();
}

AssignmentResult assignTimedList(EepromImage& image, const std::string& key, std::string_view value,
                                 std::span<const std::string_view> entries,
                                 void (*select)(EepromImage&, int))
{
    const int entry = entryIndex(entries, value);
    if (entry < 0)
        return notAnEntry(key, value, entries);
    select(image, entry);
    return accepted();
}

AssignmentResult assign(AppState& state, const ReportField& field, std::string_view value, UserPrompts& user)
{
    EepromImage& image = state.image;
    const std::string& key = field.key;
    switch (field.kind) {
    case SettingKind::Band:
        return assignBand(state, key, value);
    case SettingKind::Multiplier:
        return refused("MUTL follows the band: set band instead");
    case SettingKind::Frequency:
        return assignFrequency(state, key, value);
    case SettingKind::Spacing:
        return assignSpacing(state, key, value);
    case SettingKind::Capcode:
        return fromEdit(enterCapcode(image, field.index, trimSpaces(value)), key);
    case SettingKind::Bound:
        return assignBound(state, field, value, user);
    case SettingKind::Password:
        return fromEdit(enterPassword(image, value), key);
    case SettingKind::PasswordModification:
        return assignSwitch(key, value, [&](bool on) { setPasswordModification(image, on); });
    case SettingKind::SerialNumber:
        return refused("The serial number is not typed into the image: it is written into the pager together "
                       "with the image");
    case SettingKind::BaudRate:
        return assignBaudRate(state, key, value);
    case SettingKind::OutOfServiceTime:
        return assignTimedList(image, key, value, kOutOfServiceTexts, selectOutOfService);
    case SettingKind::SequentialLockTime:
        return assignTimedList(image, key, value, kSequentialLockTexts, selectSequentialLock);
    case SettingKind::BatterySaving:
        return assignSwitch(key, value, [&](bool on) { setBatterySaving(image, on); });
    case SettingKind::PhraseCalled:
        return fromEdit(enterPhraseCalled(image, trimSpaces(value)), key);
    case SettingKind::Phrase:
        return assignPhrase(state, field, value);
    case SettingKind::MusicType:
        return assignMusicType(state, field, value);
    case SettingKind::MusicLength:
        return fromEdit(enterMusicLength(image, kFirstMusicLengthBox + field.index, trimSpaces(value)), key);
    }
    return refused("no field is called \"" + key + "\"");
}

} // namespace

std::optional<Assignment> parseAssignment(std::string_view text)
{
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return std::nullopt;
    return Assignment{std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
}

AssignmentResult assignField(AppState& state, const Assignment& assignment, UserPrompts& user)
{
    const std::vector<ReportField> report = imageReport({state.image, state.band, state.pllMultiplier});
    const auto field = std::ranges::find_if(report, [&](const ReportField& f) { return f.key == assignment.key; });
    if (field == report.end())
        return refused("no field is called \"" + assignment.key + "\"");

    // A refused value leaves everything as it was, also what an editor had
    // already changed before it refused (a spacing list sets its spacing first).
    const EepromImage image = state.image;
    const int band = state.band;
    const std::uint8_t multiplier = state.pllMultiplier;
    const float spacing = state.channelSpacingKHz;
    AssignmentResult result = assign(state, *field, assignment.value, user);
    if (!result.accepted) {
        state.image = image;
        state.band = band;
        state.pllMultiplier = multiplier;
        state.channelSpacingKHz = spacing;
    }
    state.frequencyErrorPending = false;
    return result;
}

} // namespace pager
