#pragma once

#include "core/BandPreset.h"
#include "core/EepromImage.h"
#include "core/FieldMap.h"

#include <cstdint>
#include <optional>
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

// What kind of editor a field has; with `index` it says which editor.
enum class SettingKind {
    Band,                 // "Range Of Frequency"
    Multiplier,           // MUTL, set by the band
    Frequency,            // txtFreq
    Spacing,              // "Channel:"
    Capcode,              // index: slot 0-3
    Bound,                // a bound check box or list: `bound`
    Password,
    PasswordModification,
    SerialNumber,
    BaudRate,
    OutOfServiceTime,
    SequentialLockTime,
    BatterySaving,
    PhraseCalled,
    Phrase,               // index: phrase 0-9
    MusicType,            // index: capcode row 0-3
    MusicLength,          // index: capcode row 0-3
};

// One setting as the window's editors show it.
struct ReportField {
    // A stable name for scripts: "frequency", "capcode1", "phrase71",
    // "air-lock-of-pager", "capcode-1-vibrate-then-beep".
    std::string key;
    // The name the window gives it: "Frequency Of Pager", "1st capcode".
    std::string name;
    Page page = Page::None;
    // What the editor shows: "15300000", "on", "Tone 1", "code 10"; "" for an
    // empty box (a serial number whose check bytes do not match).
    std::string value;
    // A text typed by the user (phrase, serial number), quoted in a report line.
    bool isText = false;
    // The image bits the value is made of; none for the band and the
    // multiplier, which a table file keeps beside the image, and for the
    // spacing, which the frequency's bits already give. No bit belongs to two fields.
    std::vector<FieldBits> bits;
    SettingKind kind = SettingKind::Band;
    int index = 0;
    const BoundField* bound = nullptr; // SettingKind::Bound
};

// Every setting of the image, page by page, in the order the window shows them.
std::vector<ReportField> imageReport(const ImageSettings& settings);

// One way in which two images differ.
struct FieldDifference {
    std::string name;  // the field, or "Firmware version (address 101)" for a byte no editor shows
    Page page = Page::None;
    std::string first; // the value on each side
    std::string second;
    std::string key;             // the field's key; "" for a byte no editor shows
    std::optional<int> address;  // set for a byte no editor shows
    bool isText = false;         // the values are typed texts (quoted in a line)
    // When both sides show the same value from different bytes: the differing
    // bytes of each side, "address 48: 01, address 52: 00".
    std::string firstBytes;
    std::string secondBytes;
};

// The differences between two images, field by field in report order, then
// the bytes no editor shows in address order. Every differing bit is told
// exactly once: as the field it belongs to, or, when it belongs to none, in a
// line of its own for its byte, with both bytes in hexadecimal. A field whose
// bytes differ although both sides show the same text names the differing
// bytes after its value. A field made from the band or multiplier (the band,
// the multiplier, the frequency and its spacing) also differs when only
// those differ. Equal images with equal band and multiplier give none.
std::vector<FieldDifference> imageDifferences(const ImageSettings& first, const ImageSettings& second);

// "[Code and Features] 1st capcode: image 1234567, pager 1234568" with the
// side names given ("image" and "pager", "A" and "B"). A byte no page shows
// is under "[no page]"; typed texts are quoted, another empty value reads "(empty)".
std::string differenceLine(const FieldDifference& difference, std::string_view firstSide,
                           std::string_view secondSide);

// Every difference on a line of its own (see differenceLine).
std::string differencesText(const std::vector<FieldDifference>& differences, std::string_view firstSide,
                            std::string_view secondSide);

// An image read from a pager, with the band and multiplier recognised from
// its bytes as after a read; where the bytes name no band, those of `current`.
ImageSettings recognisedSettings(const EepromImage& image, const ImageSettings& current);

// Two-digit upper-case hexadecimal of a byte ("0A").
std::string hexByte(Byte value);

} // namespace pager
