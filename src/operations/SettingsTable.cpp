/*
 * Builds the table of every setting the window shows, once, and offers lookups into it. buildTable
 * adds settings page by page: band and frequency first, each capcode followed by its enable check
 * box, the remaining bound fields of each page, and settings whose values pass through codec
 * functions. Each factory fills a Setting with its key, caption, control, image bits and closures
 * to show, list, choose and store a value. Ticking a row's Tone Of Fun. Bit asks the user and sets
 * the row's tune to entry 0; while the bit is on, that row's music type refuses changes.
 */
#include "operations/SettingsTable.h"

#include "codecs/Alerts.h"
#include "codecs/Frequency.h"
#include "codecs/Identity.h"
#include "codecs/NumberText.h"
#include "codecs/PhraseCalled.h"
#include "codecs/Phrases.h"
#include "operations/BandSettings.h"
#include "operations/SettingParts.h"
#include "operations/SettingText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace pager {

namespace {

// There is one ordinal per capcode slot, and the array's size is kCapcodeSlots, so a slot number
// indexes it directly.
constexpr std::array<std::string_view, kCapcodeSlots> kOrdinals{"1st", "2nd", "3rd", "4th"};
constexpr int kFirstEnableIndex = 10;      // chkCtl(10) to chkCtl(13): "1st Capcode Enable" ...
constexpr int kFirstTuneList = 2;          // cboMusicType(2 + row)
constexpr std::string_view kToneOfFunCaption = "Tone Of Fun. Bit";

// The texts are listed in kTuneTable's order, so a position here is the entry index that
// selectTune takes.
std::vector<std::string> tuneTexts()
{
    std::vector<std::string> entries;
    for (const TuneEntry& tune : kTuneTable)
        entries.emplace_back(tune.text);
    return entries;
}

// The bound field of the tone page's row with this caption.
const BoundField* rowField(int row, std::string_view caption)
{
    // Row 0 gives the frame "Capcode #1:", the same frame the Music and Tone loop in buildTable
    // matches. The result is null when no field with that page, frame and caption exists.
    const std::string frame = "Capcode #" + std::to_string(row + 1) + ":";
    for (const BoundField& field : boundFields())
        if (field.page == Page::MusicAndTone && field.frame == frame && field.caption == caption)
            return &field;
    return nullptr;
}

Setting boundSetting(const BoundField& field, int row = 0)
{
    Setting s;
    s.key = keyOfName(field.readableName());
    s.caption = std::string(trimSpaces(field.readableName()));
    s.reportName = field.readableName();
    s.page = field.page;
    s.control = field.controlName();
    s.editor = field.isCheckBox() ? EditorKind::CheckBox : EditorKind::List;
    s.type = field.isCheckBox() ? ValueType::Switch : ValueType::Choice;
    s.bound = &field;
    s.index = row;
    // The mask covers only the field's own bits: width 2 at bit 3 gives ((1 << 2) - 1) << 3 =
    // 0x18.
    s.bits = fixedBits({{field.address, static_cast<Byte>(((1 << field.width) - 1) << field.bit)}});
    // The entries are trimmed once here and then copied into both the show closure and the entries
    // closure.
    const std::vector<std::string> entries = trimmedTexts(field.entries);
    s.show = [&field, entries](const ImageSettings& settings) {
        const int value = settings.image.GetField(field.address, field.bit, field.width);
        // A check box shows "on" for any nonzero field value, and a list value outside its entries
        // shows "none".
        return field.isCheckBox() ? onOff(value != 0) : entryText(entries, value);
    };
    s.readOnly = never();
    s.entries = [entries](const ImageSettings&) { return entries; };
    s.choose = [&field](EepromImage& image, int value) {
        // A value that does not fit the field is dropped without a word: width 2 accepts only 0 to
        // 3.
        if (value >= 0 && value < (1 << field.width))
            image.SetField(field.address, field.bit, value, field.width);
    };
    // There are three store paths: lists go by entry text, the Tone Of Fun. Bit check box goes
    // through its confirmation, and every other check box is a plain switch.
    if (field.isList()) {
        s.store = storeEntry(s.key, s.entries, s.choose);
    } else if (field.page == Page::MusicAndTone && field.caption == kToneOfFunCaption) {
        const auto choose = s.choose;
        s.store = [&field, row, choose, name = s.caption](ImageDocument& state, std::string_view value,
                                                          UserPrompts& user) {
            const auto on = readSwitch(value);
            if (!on)
                return refused(keyOfName(name) + " is \"on\" or \"off\", not \"" + std::string(value) + "\"");
            // The question is asked only when the bit goes from off to on. Turning it off, or
            // turning it on while it is already on, stores without asking.
            const bool ticking = *on && state.image.GetField(field.address, field.bit, field.width) == 0;
            // On OK, confirmToneOfFun has already set the row's tune to entry 0 before the bit is
            // written. On Cancel, nothing in the image changes.
            if (ticking && !confirmToneOfFun(state.image, row, user))
                return refused(name + " stays off: the change of the music type to Tone 1 was not confirmed");
            choose(state.image, *on ? 1 : 0);
            return accepted();
        };
    } else {
        s.store = storeSwitch(s.key, s.choose);
    }
    return s;
}


Setting capcodeSetting(int slot)
{
    const int first = capcodeAddress(slot);
    Setting s;
    s.key = "capcode" + std::to_string(slot + 1);
    // Slot 0 gives "1st Decimal Address" and the key "capcode1", while the control index stays
    // zero-based, as in "txtAddr(0)".
    s.caption = std::string(kOrdinals[static_cast<std::size_t>(slot)]) + " Decimal Address";
    s.reportName = std::string(kOrdinals[static_cast<std::size_t>(slot)]) + " capcode";
    s.page = Page::CodeAndFeatures;
    s.control = "txtAddr(" + std::to_string(slot) + ")";
    s.type = ValueType::Number;
    s.index = slot;
    // A capcode spans three bytes: only the kCapcodeHighMask bits of the first byte, then the next
    // two bytes whole.
    s.bits = fixedBits({{first, kCapcodeHighMask}, {first + 1, kWholeByte}, {first + 2, kWholeByte}});
    s.show = [slot](const ImageSettings& settings) { return capcodeText(settings.image, slot); };
    s.readOnly = never();
    s.enter = [slot](EepromImage& image, std::string_view text) { return enterCapcode(image, slot, text); };
    s.store = storeThroughEditor(s.key, s.enter);
    return s;
}

Setting baudSetting()
{
    Setting s;
    s.key = "baud-rate";
    s.caption = s.reportName = "POCSAG Signal Baud Rate";
    s.page = Page::CodeAndFeatures;
    s.control = "cboBaud";
    s.editor = EditorKind::List;
    s.type = ValueType::Choice;
    s.bits = fixedBits({{kBaudAddress, kBaudMask}});
    s.show = [](const ImageSettings& settings) {
        return entryText(trimmedTexts(kBaudTexts), baudListIndex(settings.image));
    };
    s.readOnly = never();
    s.entries = [](const ImageSettings&) { return trimmedTexts(kBaudTexts); };
    s.choose = selectBaud;
    s.store = [](ImageDocument& state, std::string_view value, UserPrompts&) {
        const std::vector<std::string> entries = trimmedTexts(kBaudTexts);
        int entry = entryIndexOf(entries, value);
        if (entry < 0) // "1200" for "1200 bps"
            entry = entryIndexOf(entries, std::string(trimSpaces(value)) + " bps");
        if (entry < 0)
            return notAnEntry("baud-rate", value, entries);
        selectBaud(state.image, entry);
        return accepted();
    };
    return s;
}

Setting serialSetting()
{
    Setting s;
    s.key = "serial-number";
    s.caption = s.reportName = "Serial Number";
    s.page = Page::CodeAndFeatures;
    s.control = "textSN";
    s.type = ValueType::Text;
    // The range runs from kSerialAddress through kSerialCheckLowAddress inclusive, with every bit
    // of each byte.
    s.bits = fixedBits(wholeBytes(kSerialAddress, kSerialCheckLowAddress));
    // A byte outside printable ASCII (or a "\\") is written "\\xNN", so that a
    // report line stays one line of text.
    s.show = [](const ImageSettings& settings) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        std::string text;
        for (const char c : serialText(settings.image)) {
            const auto byte = static_cast<unsigned char>(c);
            // A backslash is escaped too, so "\x" in the output always starts an escape: byte 0x5C
            // is written "\x5C" and byte 0x0A "\x0A".
            if (byte >= 0x20 && byte < 0x7F && c != '\\')
                text += c;
            else
                text += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0x0F];
        }
        return text;
    };
    // The setting is always read-only, and the store below refuses every value, whatever its text.
    s.readOnly = always();
    s.store = [](ImageDocument&, std::string_view, UserPrompts&) {
        return refused("The serial number is not typed into the image: it is written into the pager together "
                       "with the image");
    };
    return s;
}

Setting passwordSetting()
{
    Setting s;
    s.key = "password";
    s.caption = "Password Code(4 Dec)";
    s.reportName = "Password Code";
    s.page = Page::AlertAndPhase;
    s.control = "txtPass";
    s.type = ValueType::Code;
    // There is one whole byte per password digit, from kPasswordAddress through the address of the
    // last digit.
    s.bits = fixedBits(wholeBytes(kPasswordAddress, kPasswordAddress + kPasswordDigits - 1));
    s.show = [](const ImageSettings& settings) { return passwordText(settings.image); };
    s.readOnly = never();
    s.enter = enterPassword;
    s.store = [](ImageDocument& state, std::string_view value, UserPrompts&) {
        // Refused and empty edits become refusals under the key "password" through fromEdit.
        return fromEdit(enterPassword(state.image, value), "password");
    };
    return s;
}

// A check box stored as a flag byte (14 on, 0 off).
Setting flagSetting(std::string key, std::string caption, std::string control, int address,
                    bool (*isOn)(const EepromImage&), void (*set)(EepromImage&, bool))
{
    Setting s;
    s.key = std::move(key);
    s.caption = s.reportName = std::move(caption);
    s.page = Page::AlertAndPhase;
    s.control = std::move(control);
    s.editor = EditorKind::CheckBox;
    s.type = ValueType::Switch;
    // The flag is one whole byte; isOn and set decide how its value is read and written.
    s.bits = fixedBits(wholeBytes(address, address));
    s.show = [isOn](const ImageSettings& settings) { return onOff(isOn(settings.image)); };
    s.readOnly = never();
    // Any nonzero choice turns the flag on.
    s.choose = [set](EepromImage& image, int on) { set(image, on != 0); };
    s.store = storeSwitch(s.key, s.choose);
    return s;
}

// A list whose entries switch an option and set its time.
Setting timedListSetting(std::string key, std::string caption, std::string control,
                         std::span<const std::string_view> texts, std::vector<FieldBits> bits,
                         int (*listIndex)(const EepromImage&), void (*select)(EepromImage&, int))
{
    Setting s;
    s.key = std::move(key);
    s.caption = s.reportName = std::move(caption);
    s.page = Page::AlertAndPhase;
    s.control = std::move(control);
    s.editor = EditorKind::List;
    s.type = ValueType::Choice;
    s.bits = fixedBits(std::move(bits));
    // The texts must follow the order that listIndex returns and select accepts, because both show
    // and store go by position in this list.
    const std::vector<std::string> entries = trimmedTexts(texts);
    s.show = [entries, listIndex](const ImageSettings& settings) {
        return entryText(entries, listIndex(settings.image));
    };
    s.readOnly = never();
    s.entries = [entries](const ImageSettings&) { return entries; };
    s.choose = select;
    s.store = storeEntry(s.key, s.entries, s.choose);
    return s;
}

Setting phraseCalledSetting()
{
    Setting s;
    s.key = "phrase-called";
    s.caption = s.reportName = "Code Of Phrase Called";
    s.page = Page::AlertAndPhase;
    s.control = "txtControl(0)";
    s.type = ValueType::Code;
    s.bits = fixedBits(wholeBytes(kPhraseCalledAddress, kPhraseCalledAddress));
    s.show = [](const ImageSettings& settings) { return phraseCalledText(settings.image); };
    s.readOnly = never();
    s.enter = enterPhraseCalled;
    s.store = storeThroughEditor(s.key, s.enter);
    return s;
}

Setting phraseSetting(int phrase)
{
    // The key and caption number the phrase as kFirstPhraseNumber + phrase, while the control
    // keeps the zero-based phrase index.
    const std::string number = std::to_string(kFirstPhraseNumber + phrase);
    Setting s;
    s.key = "phrase" + number;
    s.caption = s.reportName = "Phrase " + number;
    s.page = Page::AlertAndPhase;
    s.control = "txtPhrase(" + std::to_string(phrase) + ")";
    s.type = ValueType::Text;
    s.index = phrase;
    s.bits = fixedBits(wholeBytes(phraseAddress(phrase), phraseAddress(phrase) + kPhraseLength - 1));
    // show uses phraseExactText so that its text stores back unchanged, while display gives what
    // the phrase box holds.
    s.show = [phrase](const ImageSettings& settings) { return phraseExactText(settings.image, phrase); };
    s.display = [phrase](const ImageSettings& settings) { return phraseText(settings.image, phrase); };
    s.readOnly = never();
    s.enter = [phrase](EepromImage& image, std::string_view text) { return enterPhrase(image, phrase, text); };
    s.store = [phrase, name = s.caption](ImageDocument& state, std::string_view value, UserPrompts&) {
        const PhraseCodes codes = readPhraseCodes(value);
        // An unknown character refuses the whole value, naming the character and its position, and
        // nothing is stored.
        if (!codes.refusedCharacter.empty())
            return refused(std::string(kPhraseInvalidChar) + " \"" + codes.refusedCharacter + "\" at position "
                           + std::to_string(codes.refusedPosition) + " is not a character of the pager");
        // The length is checked on the decoded codes, so a value longer than kPhraseLength codes
        // is refused before anything is written.
        if (codes.codes.size() > static_cast<std::size_t>(kPhraseLength))
            return refused(name + " holds at most " + std::to_string(kPhraseLength) + " characters");
        storePhraseCodes(state.image, phrase, codes.codes);
        return accepted();
    };
    return s;
}

std::string tuneText(const EepromImage& image, int row)
{
    const int index = tuneListIndex(image, row);
    // A stored byte that is not a table tune shows its raw cell value as "code N" rather than
    // "none".
    if (index < 0)
        return "code " + std::to_string(image.cell(tuneAddress(row)));
    return std::string(kTuneTable[static_cast<std::size_t>(index)].text);
}

Setting musicTypeSetting(int row)
{
    const std::string number = std::to_string(row + 1);
    Setting s;
    s.key = "music-type" + number;
    s.caption = s.reportName = "Capcode #" + number + ": Music Type";
    s.page = Page::MusicAndTone;
    // The list controls are numbered from kFirstTuneList, so row 0 is cboMusicType(2).
    s.control = "cboMusicType(" + std::to_string(kFirstTuneList + row) + ")";
    s.editor = EditorKind::List;
    s.type = ValueType::Choice;
    s.index = row;
    s.bits = fixedBits(wholeBytes(tuneAddress(row), tuneAddress(row)));
    s.show = [row](const ImageSettings& settings) { return tuneText(settings.image, row); };
    s.readOnly = never();
    s.entries = [](const ImageSettings&) { return tuneTexts(); };
    s.choose = [row](EepromImage& image, int entry) { selectTune(image, row, entry); };
    s.store = [row, key = s.key, name = s.caption](ImageDocument& state, std::string_view value, UserPrompts&) {
        // While the row's Tone Of Fun. Bit is on, every value is refused, even the current one.
        if (tuneLockedByToneOfFun(state.image, row))
            return refused(name + " stays Tone 1 while its Tone Of Fun. Bit is on");
        const std::vector<std::string> entries = tuneTexts();
        const int entry = entryIndexOf(entries, value);
        if (entry < 0)
            return notAnEntry(key, value, entries);
        selectTune(state.image, row, entry);
        return accepted();
    };
    return s;
}

Setting musicLengthSetting(int row)
{
    const std::string number = std::to_string(row + 1);
    // The box number is the row offset by kFirstMusicLengthBox, while the key and caption still
    // count rows from 1.
    const int box = kFirstMusicLengthBox + row;
    Setting s;
    s.key = "music-length" + number;
    s.caption = s.reportName = "Capcode #" + number + ": Music Length";
    s.page = Page::MusicAndTone;
    s.control = "txtMusicLen(" + std::to_string(box) + ")";
    s.type = ValueType::Number;
    s.index = row;
    s.bits = fixedBits(wholeBytes(musicLengthAddress(box), musicLengthAddress(box)));
    s.show = [box](const ImageSettings& settings) { return musicLengthExactText(settings.image, box); };
    s.display = [box](const ImageSettings& settings) { return musicLengthText(settings.image, box); };
    s.readOnly = never();
    s.enter = [box](EepromImage& image, std::string_view text) { return enterMusicLength(image, box, text); };
    s.store = storeThroughEditor(s.key, s.enter);
    return s;
}

std::vector<Setting> buildTable()
{
    std::vector<Setting> table;
    // Code and Features.
    table.push_back(bandSetting());
    table.push_back(multiplierSetting());
    table.push_back(frequencySetting());
    table.push_back(spacingSetting());
    // Each capcode is followed directly by its enable check box, chkCtl(10 + slot), when the field
    // table has one.
    for (int slot = 0; slot < kCapcodeSlots; ++slot) {
        table.push_back(capcodeSetting(slot));
        if (const BoundField* enable = findBoundField(BoundField::Kind::CheckBox, kFirstEnableIndex + slot))
            table.push_back(boundSetting(*enable));
    }
    for (const BoundField& bound : boundFields())
        if (bound.page == Page::CodeAndFeatures
            && !(bound.isCheckBox() && bound.index >= kFirstEnableIndex
                 && bound.index < kFirstEnableIndex + kCapcodeSlots))
            table.push_back(boundSetting(bound));
    table.push_back(baudSetting());
    table.push_back(serialSetting());

    // Alert and Phase.
    table.push_back(passwordSetting());
    table.push_back(flagSetting("password-modification", "Password Modification Enable", "chkPass",
                                kPasswordModificationAddress, passwordModificationOn, setPasswordModification));
    for (const BoundField& bound : boundFields())
        if (bound.page == Page::AlertAndPhase)
            table.push_back(boundSetting(bound));
    table.push_back(timedListSetting("out-of-service-time", "Out Of Service Time", "cboORC", kOutOfServiceTexts,
                                     {{kOptionAddress, kOutOfService.onMask()}, {kTimeAddress, kOutOfService.timeMask()}}, outOfServiceListIndex,
                                     selectOutOfService));
    table.push_back(timedListSetting("sequential-lock-time", "Sequential Lock Time", "cboSLC",
                                     kSequentialLockTexts, {{kOptionAddress, kSequentialLock.onMask()}, {kTimeAddress, kSequentialLock.timeMask()}},
                                     sequentialLockListIndex, selectSequentialLock));
    table.push_back(flagSetting("battery-saving", "Battery Saving Without Time", "chkSave", kBatterySavingAddress,
                                batterySavingOn, setBatterySaving));
    table.push_back(phraseCalledSetting());
    for (int phrase = 0; phrase < kPhraseCount; ++phrase)
        table.push_back(phraseSetting(phrase));

    // Music and Tone.
    for (int row = 0; row < kCapcodeRows; ++row) {
        table.push_back(musicTypeSetting(row));
        table.push_back(musicLengthSetting(row));
        const std::string frame = "Capcode #" + std::to_string(row + 1) + ":";
        for (const BoundField& bound : boundFields())
            if (bound.page == Page::MusicAndTone && bound.frame == frame)
                table.push_back(boundSetting(bound, row));
    }
    return table;
}

} // namespace

std::span<const Setting> settingsTable()
{
    // The table is built on the first call and kept for the program's life, so pointers into it
    // stay valid. C++ runs this first initialization only once, even with concurrent callers.
    static const std::vector<Setting> table = buildTable();
    return table;
}

const Setting* findSetting(std::string_view key)
{
    // The search is linear in table order, and with duplicate keys the first match wins.
    for (const Setting& setting : settingsTable())
        if (setting.key == key)
            return &setting;
    return nullptr;
}

const Setting* findSettingOfControl(std::string_view control)
{
    for (const Setting& setting : settingsTable()) {
        // A control may name several editors joined by "|": "a|b" matches both "a" and "b". An
        // empty control matches nothing.
        std::string_view names = setting.control;
        while (!names.empty()) {
            const std::size_t bar = names.find('|');
            if (names.substr(0, bar) == control)
                return &setting;
            // After the last name, find gives npos, so names becomes empty and the loop ends.
            names = bar == std::string_view::npos ? std::string_view{} : names.substr(bar + 1);
        }
    }
    return nullptr;
}

bool confirmToneOfFun(EepromImage& image, int row, UserPrompts& user)
{
    // Cancel returns false before the image is touched.
    if (!user.okCancel(kToneQuestion))
        return false;
    // The tune is set before the caller writes the bit, so either both change or neither does.
    selectTune(image, row, 0);
    return true;
}

bool tuneLockedByToneOfFun(const EepromImage& image, int row)
{
    const BoundField* tone = rowField(row, kToneOfFunCaption);
    // The result is false when the row has no such field.
    return tone && image.GetField(tone->address, tone->bit, tone->width) != 0;
}

std::string phraseExactText(const EepromImage& image, int phrase)
{
    if (phrase < 0 || phrase >= kPhraseCount)
        return {};
    std::string text;
    std::string spaces; // kept only when a character follows
    for (int i = 0; i < kPhraseLength; ++i) {
        const int code = image.cell(phraseAddress(phrase) + i);
        // Space codes are held back and written only when a non-space code follows, so trailing
        // spaces are dropped: the codes A, space, space, B, space read "A  B".
        if (code == kPhraseSpaceCode) {
            spaces += ' ';
            continue;
        }
        text += spaces;
        spaces.clear();
        text += phraseCodeText(code);
    }
    return text;
}

std::string musicLengthExactText(const EepromImage& image, int box)
{
    const std::string shown = musicLengthText(image, box);
    const int stored = image.cell(musicLengthAddress(box));
    // Empty text, continue and even values already show exactly. An odd value counts half seconds:
    // 7 gives "3.5".
    if (shown.empty() || stored == kMusicContinue || stored % 2 == 0)
        return shown;
    return std::to_string(stored / 2) + ".5";
}

} // namespace pager
