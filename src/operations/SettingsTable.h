#pragma once

#include "codecs/EditResult.h"
#include "core/ImageDocument.h"
#include "core/BandPreset.h"
#include "core/EepromImage.h"
#include "core/FieldMap.h"
#include "core/UserPrompts.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pager {

// An image with what it takes to show it: the entry of the band list "Range
// Of Frequency" and the PLL multiplier, as a table file keeps them.
struct ImageSettings {
    EepromImage image;
    int band = kStartBand;
    std::uint8_t pllMultiplier = 1;
};

// Bits of one image byte.
struct FieldBits {
    int address;
    Byte mask;
};

// How a setting's value reads: for programs (JSON) and when a given value is
// compared with the one shown.
enum class ValueType {
    Text,   // typed text, quoted in a report line (phrases, serial number)
    Code,   // digits or hexadecimal digits kept as written ("0042", "D0")
    Number, // a decimal number ("15300000", "3.5")
    Switch, // "on" or "off"
    Choice, // one of a list's entries
    Band,   // an entry of "Range Of Frequency"
};

// What the window shows a setting in.
enum class EditorKind { TextBox, CheckBox, List, Label };

// What became of a value given to a setting.
struct SettingResult {
    bool accepted = false;
    std::string message; // refused: why (the window's own warning where its editor has one)
    std::string note;    // accepted: a note the window shows first (music length 255)
};

// One setting of the window: everything that is known about it, in one entry.
struct Setting {
    std::string key;     // a stable name for scripts: "capcode1", "phrase71", "air-lock-of-pager"
    std::string caption; // the window's caption of its editor: "1st Decimal Address"
    // The name the verify details and the Compare window give it ("1st capcode").
    std::string reportName;
    Page page = Page::None;
    std::string control; // the editor's object name: "txtAddr(0)", "chkCtl(10)"; several joined by "|"
    EditorKind editor = EditorKind::TextBox;
    ValueType type = ValueType::Text;
    const BoundField* bound = nullptr; // a check box or list of the field table
    int index = 0;                     // capcode slot, phrase or capcode row

    // The image bits the value is made of; none for the band and the multiplier,
    // which a table file keeps beside the image, and for the spacing, which the
    // frequency's bits already give. No bit belongs to two settings.
    std::function<std::vector<FieldBits>(const ImageSettings&)> bits;
    // The value as text, keeping every stored bit: `store` of this text leaves
    // the image as it is.
    std::function<std::string(const ImageSettings&)> show;
    // The value as the window's editor shows it, where that differs from
    // `show`: the frequency box holds 8 characters, a music length box whole
    // seconds, a phrase box the characters of its codes. Empty: as `show`.
    std::function<std::string(const ImageSettings&)> display;
    // True where the value follows from others or is not typed into the image.
    std::function<bool(const ImageSettings&)> readOnly;
    // The entries a list or band offers, in order.
    std::function<std::vector<std::string>(const ImageSettings&)> entries;

    // A text box's step after each key release, as the window runs it: the
    // codec's check and store. Empty for other editors.
    std::function<EditResult(EepromImage&, std::string_view)> enter;
    // A check box (0 or 1) or list entry chosen: what the window's handler
    // stores. Empty for text boxes.
    std::function<void(EepromImage&, int)> choose;
    // Stores a value given as text, with the checks and messages of the
    // editor; nothing is stored when it is refused.
    std::function<SettingResult(ImageDocument&, std::string_view, UserPrompts&)> store;

    bool isText() const { return type == ValueType::Text; }
    std::string shownInWindow(const ImageSettings& settings) const
    {
        return display ? display(settings) : show(settings);
    }
};

// Every setting, page by page, in the order the window shows them.
std::span<const Setting> settingsTable();

// The setting with `key`, or the one shown in `control`; nothing when none is.
const Setting* findSetting(std::string_view key);
const Setting* findSettingOfControl(std::string_view control);

// "Tone Of Fun. Bit" of capcode row `row` ticked: asks the window's question
// and on OK makes the row's tune "Tone 1". False after Cancel.
bool confirmToneOfFun(EepromImage& image, int row, UserPrompts& user);

// The tune of a capcode row keeps "Tone 1" while its "Tone Of Fun. Bit" is on.
bool tuneLockedByToneOfFun(const EepromImage& image, int row);

// The phrase as text that keeps every code: a code that has no character of
// its own to type (above 42, the two-character "no", the "o" that a typed "o"
// does not give) is written "\xNN" with its code in hexadecimal.
std::string phraseExactText(const EepromImage& image, int phrase);

// The music length as a number of seconds that keeps every stored bit: "008",
// "3.5" for 7 half seconds, "255" for continue.
std::string musicLengthExactText(const EepromImage& image, int box);

} // namespace pager
