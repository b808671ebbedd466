#pragma once

#include "core/BandPreset.h"
#include "core/EepromImage.h"
#include "core/FieldMap.h"
#include "operations/SettingsTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pager {

// Which text of a value a report gives: the one that keeps every stored bit
// (for programs and `pagerctl set`), or the one the window's editor shows.
enum class ValueForm { Exact, AsWindowShows };

// One setting of an image as the report tells it.
struct ReportField {
    // A stable name for scripts: "frequency", "capcode1", "phrase71",
    // "air-lock-of-pager", "capcode-1-vibrate-then-beep".
    std::string key;
    // The name the verify details and Compare give it: "Frequency Of Pager", "1st capcode".
    std::string name;
    // The caption of its editor in the window: "1st Decimal Address".
    std::string caption;
    Page page = Page::None;
    // The value as text that keeps every stored bit: "15300000", "on",
    // "Tone 1", "code 10", "3.5"; "" for an empty box (a serial number whose
    // check bytes do not match). With ValueForm::AsWindowShows, the editor's text.
    std::string value;
    // A text typed by the user (phrase, serial number), quoted in a report line.
    bool isText = false;
    // Derived from other settings or not typed into the image (MUTL, a spacing
    // that follows the band, the serial number).
    bool readOnly = false;
    // The image bits the value is made of (see Setting::bits).
    std::vector<FieldBits> bits;
    const Setting* setting = nullptr;
    const BoundField* bound = nullptr; // a bound check box or list
};

// Every setting of the image, page by page, in the order the window shows them.
std::vector<ReportField> imageReport(const ImageSettings& settings, ValueForm form = ValueForm::Exact);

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
    std::string caption;              // the caption of the field's editor; "" for a byte no editor shows
    const Setting* setting = nullptr; // the field's setting; none for a byte no editor shows
};

// The differences between two images, field by field in report order, then
// the bytes no editor shows in address order. Every differing bit is told
// exactly once: as the field it belongs to, or, when it belongs to none, in a
// line of its own for its byte, with both bytes in hexadecimal. A field whose
// bytes differ although both sides show the same text names the differing
// bytes after its value. A field made from the band or multiplier (the band,
// the multiplier, the frequency and its spacing) also differs when only
// those differ. Equal images with equal band and multiplier give none.
std::vector<FieldDifference> imageDifferences(const ImageSettings& first, const ImageSettings& second,
                                             ValueForm form = ValueForm::Exact);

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
