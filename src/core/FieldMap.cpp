#include "core/FieldMap.h"

#include <algorithm>
#include <stdexcept>

namespace pager {

namespace {

using K = BoundField::Kind;
constexpr Page P1 = Page::CodeAndFeatures;
constexpr Page P2 = Page::AlertAndPhase;
constexpr Page P3 = Page::MusicAndTone;
constexpr std::span<const std::string_view> kNoEntries{};

constexpr std::string_view kReminderTip =
    "When page is not read within the selected time cause the pager to generate a reminder alert";
constexpr std::string_view kLowBatteryTip =
    "The pager emits an alert when it enters a low-battery contion for the selected time";
constexpr std::string_view kDisplayModeTip =
    "When received message it can display on counter mode or direct show mode";

// In the window's control order.
constexpr std::array<BoundField, 25> kBoundFields{{
    {K::CheckBox, 10, 0x08, 7, 1, P1, "Capcode(Address)", "1st Capcode Enable", kNoEntries,
     "Enable or disable the 1st Capcode( address )", false},
    {K::CheckBox, 13, 0x14, 7, 1, P1, "Capcode(Address)", "4th Capcode Enable", kNoEntries,
     "Enable or disable the 4th Capcode( address )", true},
    {K::CheckBox, 12, 0x10, 7, 1, P1, "Capcode(Address)", "3rd Capcode Enable", kNoEntries,
     "Enable or disable the 3rd Capcode( address )", true},
    {K::CheckBox, 11, 0x0C, 7, 1, P1, "Capcode(Address)", "2nd Capcode Enable", kNoEntries,
     "Enable or disable the 2nd Capcode( address )", true},
    {K::List, 8, 0x48, 4, 1, P1, "Frequency", "Language", kLanguageEntries, "", true},
    {K::CheckBox, 103, 0x58, 7, 1, P3, "Capcode #1:", "Vibrate Then Beep", kNoEntries, "", true},
    {K::CheckBox, 133, 0x5E, 7, 1, P3, "Capcode #4:", "Vibrate Then Beep", kNoEntries, "", false},
    {K::CheckBox, 134, 0x5E, 3, 1, P3, "Capcode #4:", "Tone Of Fun. Bit", kNoEntries, "", false},
    {K::CheckBox, 104, 0x58, 3, 1, P3, "Capcode #1:", "Tone Of Fun. Bit", kNoEntries, "", true},
    {K::CheckBox, 114, 0x5A, 3, 1, P3, "Capcode #2:", "Tone Of Fun. Bit", kNoEntries, "", false},
    {K::CheckBox, 113, 0x5A, 7, 1, P3, "Capcode #2:", "Vibrate Then Beep", kNoEntries, "", false},
    {K::CheckBox, 124, 0x5C, 3, 1, P3, "Capcode #3:", "Tone Of Fun. Bit", kNoEntries, "", false},
    {K::CheckBox, 123, 0x5C, 7, 1, P3, "Capcode #3:", "Vibrate Then Beep", kNoEntries, "", false},
    {K::CheckBox, 5, 0x20, 5, 1, P2, "Manual Write", "Password Required Enable", kNoEntries, "", true},
    {K::CheckBox, 2, 0x20, 7, 1, P2, "Manual Write", "Manual Programming Enable", kNoEntries, "", true},
    {K::CheckBox, 1, 0x20, 6, 1, P2, "Manual Write", "Frequency Modification Enable", kNoEntries, "", true},
    {K::CheckBox, 3, 0x20, 3, 1, P2, "Status", "Air Lock Of Pager", kNoEntries,
     "Enable to use air command to disable to receive message", true},
    {K::List, 6, 0x1E, 7, 1, P2, "Status", "Pager Signal Polarity", kPolarityEntries, "", true},
    {K::List, 7, 0x21, 6, 1, P2, "Status", "Character Set Of Pager ", kCharacterSetEntries, "", true},
    {K::CheckBox, 0, 0x44, 0, 1, P2, "Status", "Disable LCD Invert", kNoEntries, "", true},
    {K::List, 5, 0x21, 5, 1, P2, "Status", "Display Message Mode", kDisplayModeEntries, kDisplayModeTip, true},
    {K::CheckBox, 6, 0x48, 6, 1, P2, "Phrase", "External Phrase Enable", kNoEntries, "", true},
    {K::List, 2, 0x24, 6, 2, P2, "Alerts", "Reminder Tone Time", kAlertTimeEntries, kReminderTip, true},
    {K::List, 1, 0x24, 2, 2, P2, "Alerts", "Low Battery Alter Time", kAlertTimeEntries, kLowBatteryTip, true},
    {K::CheckBox, 4, 0x20, 2, 1, P2, "Others", "Air Write Of Pager", kNoEntries,
     "Enable to use air command to modify eeprom", true},
}};

constexpr Page P0 = Page::None;

// Every address once, in order.
constexpr std::array<ImageArea, 67> kImageAreas{{
    {0, 2, "Unused bytes", P0},
    {3, 3, "Synthesizer reference word (high byte)", P1},
    {4, 7, "Password Code", P2},
    {8, 10, "1st capcode", P1},
    {11, 11, "Unused byte", P0},
    {12, 14, "2nd capcode", P1},
    {15, 15, "Unused byte", P0},
    {16, 18, "3rd capcode", P1},
    {19, 19, "Unused byte", P0},
    {20, 22, "4th capcode", P1},
    {23, 27, "Unused bytes", P0},
    {28, 28, "Password Modification Enable", P2},
    {29, 29, "Battery Saving Without Time", P2},
    {30, 30, "Pager Signal Polarity", P2},
    {31, 31, "POCSAG Signal Baud Rate", P1},
    {32, 32, "Write permissions, air commands, out-of-service and sequential-lock switches", P2},
    {33, 33, "Display Message Mode and Character Set", P2},
    {34, 35, "Unused bytes", P0},
    {36, 36, "Alert times (sequential lock, low battery, out of service, reminder tone)", P2},
    {37, 37, "Unused byte", P0},
    {38, 38, "Code Of Phrase Called", P2},
    {39, 47, "Unused bytes", P0},
    {48, 54, "Frequency digits", P1},
    {55, 55, "Channel steps per 100 kHz (INCD)", P1},
    {56, 58, "Synthesizer divider word", P1},
    {59, 59, "Synthesizer layout mark", P1},
    {60, 61, "Synthesizer reference word", P1},
    {62, 63, "Bytes cleared at every write", P0},
    {64, 67, "Unused bytes", P0},
    {68, 68, "Disable LCD Invert", P2},
    {69, 71, "Unused bytes", P0},
    {72, 72, "Language and External Phrase Enable", P1},
    {73, 79, "Unused bytes", P0},
    {80, 80, "Capcode #1: Music Type", P3},
    {81, 81, "Capcode #1: Music Length", P3},
    {82, 82, "Capcode #2: Music Type", P3},
    {83, 83, "Capcode #2: Music Length", P3},
    {84, 84, "Capcode #3: Music Type", P3},
    {85, 85, "Capcode #3: Music Length", P3},
    {86, 86, "Capcode #4: Music Type", P3},
    {87, 87, "Capcode #4: Music Length", P3},
    {88, 88, "Capcode #1: Vibrate Then Beep and Tone Of Fun. Bit", P3},
    {89, 89, "Unused byte", P0},
    {90, 90, "Capcode #2: Vibrate Then Beep and Tone Of Fun. Bit", P3},
    {91, 91, "Unused byte", P0},
    {92, 92, "Capcode #3: Vibrate Then Beep and Tone Of Fun. Bit", P3},
    {93, 93, "Unused byte", P0},
    {94, 94, "Capcode #4: Vibrate Then Beep and Tone Of Fun. Bit", P3},
    {95, 95, "Unused byte", P0},
    {96, 100, "Model ID", P0},
    {101, 105, "Firmware version", P0},
    {106, 109, "Unused bytes", P0},
    {110, 111, "Check bytes cleared at every write", P0},
    {112, 119, "Unused bytes", P0},
    {120, 131, "Serial Number", P1},
    {132, 133, "Serial number check bytes", P0},
    {134, 135, "Unused bytes", P0},
    {136, 147, "Phrase 71", P2},
    {148, 159, "Phrase 72", P2},
    {160, 171, "Phrase 73", P2},
    {172, 183, "Phrase 74", P2},
    {184, 195, "Phrase 75", P2},
    {196, 207, "Phrase 76", P2},
    {208, 219, "Phrase 77", P2},
    {220, 231, "Phrase 78", P2},
    {232, 243, "Phrase 79", P2},
    {244, 255, "Phrase 80", P2},
}};

} // namespace

std::string_view pageName(Page page)
{
    switch (page) {
    case Page::CodeAndFeatures: return "Code and Features";
    case Page::AlertAndPhase: return "Alert and Phase";
    case Page::MusicAndTone: return "Music and Tone";
    case Page::None: break;
    }
    return "";
}

std::string BoundField::controlName() const
{
    return std::string(isCheckBox() ? "chkCtl(" : "cboCtl(") + std::to_string(index) + ")";
}

std::string BoundField::tagText() const
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    for (int value = address; value > 0 || hex.empty(); value /= 16)
        hex.insert(hex.begin(), kHex[value % 16]);
    return "&H" + hex + "," + std::to_string(bit) + "," + std::to_string(width) + (isCheckBox() ? ",chk" : ",cbo");
}

std::string BoundField::readableName() const
{
    if (page == Page::MusicAndTone)
        return std::string(frame) + " " + std::string(caption);
    return std::string(caption);
}

std::span<const BoundField> boundFields() { return kBoundFields; }

const BoundField* findBoundField(BoundField::Kind kind, int index)
{
    const auto found = std::ranges::find_if(
        kBoundFields, [&](const BoundField& f) { return f.kind == kind && f.index == index; });
    return found == kBoundFields.end() ? nullptr : &*found;
}

std::span<const ImageArea> imageAreas() { return kImageAreas; }

const ImageArea& imageAreaAt(int address)
{
    for (const ImageArea& area : kImageAreas)
        if (address >= area.first && address <= area.last)
            return area;
    throw std::out_of_range("image address " + std::to_string(address) + " is outside 0..255");
}

std::vector<const BoundField*> boundFieldsAt(int address)
{
    std::vector<const BoundField*> fields;
    for (const BoundField& field : kBoundFields)
        if (field.address == address)
            fields.push_back(&field);
    return fields;
}

} // namespace pager
