#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pager {

// The three pages of the main window; None for bytes that no page shows.
enum class Page { None, CodeAndFeatures, AlertAndPhase, MusicAndTone };

// "Code and Features", "Alert and Phase", "Music and Tone"; "" for None.
std::string_view pageName(Page page);

// Entries of the bound lists, declared once for the window and every report.
inline constexpr std::array<std::string_view, 2> kLanguageEntries{"English", "Spanish"};
inline constexpr std::array<std::string_view, 2> kPolarityEntries{"Normal", "Invert"};
inline constexpr std::array<std::string_view, 2> kCharacterSetEntries{"Standard", "OEC(china)"};
inline constexpr std::array<std::string_view, 2> kDisplayModeEntries{"Counter", "Direct"};
inline constexpr std::array<std::string_view, 4> kAlertTimeEntries{"Disable", "120 sec", "10 min", "60 min"};

// A check box or list bound to a bit field of the image. A check box stores
// its state (0 or 1), a list its position.
struct BoundField {
    enum class Kind { CheckBox, List };

    Kind kind;
    int index;                 // chkCtl(index) or cboCtl(index)
    int address;
    int bit;                   // lowest bit of the field
    int width;                 // bits
    Page page;
    std::string_view frame;    // the frame or row the control sits in
    std::string_view caption;  // the check box's caption, or the list's label
    std::span<const std::string_view> entries; // list entries in order; none for a check box
    std::string_view toolTip;  // "" for none
    bool enabledAtStart;

    bool isCheckBox() const { return kind == Kind::CheckBox; }
    bool isList() const { return kind == Kind::List; }
    // "chkCtl(10)", "cboCtl(2)".
    std::string controlName() const;
    // The field tag the control carries: "&H8,7,1,chk", "&H24,6,2,cbo".
    std::string tagText() const;
    // A readable name: the caption, with the capcode row for the tone page's
    // boxes ("Capcode #2: Vibrate Then Beep").
    std::string readableName() const;
};

// Every bound check box and list, in the window's control order (the order
// in which the full editor refresh visits them).
std::span<const BoundField> boundFields();

// The bound field of chkCtl(index) or cboCtl(index); nothing when unbound.
const BoundField* findBoundField(BoundField::Kind kind, int index);

// A run of image addresses with one meaning. Together the areas cover every
// address 0..255 once, in order; bytes the program never edits are named too.
struct ImageArea {
    int first;
    int last;
    std::string_view name;
    Page page;
};

std::span<const ImageArea> imageAreas();

// The area that holds `address` (0..255); throws std::out_of_range otherwise.
const ImageArea& imageAreaAt(int address);

// The bound fields that live in the byte at `address`, in window order.
std::vector<const BoundField*> boundFieldsAt(int address);

} // namespace pager
