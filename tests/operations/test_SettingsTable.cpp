// The settings table: every shown value goes back through `set` unchanged,
// a value given twice changes nothing, and what set stores otherwise than
// given is said.
#include "operations/SettingsTable.h"

#include "codecs/Alerts.h"
#include "codecs/Identity.h"
#include "codecs/Phrases.h"
#include "core/DefaultImage.h"
#include "operations/BandSettings.h"
#include "operations/FieldAssignment.h"
#include "operations/ImageReport.h"
#include "support/ScriptedUser.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace pager;
using pager::testing::ScriptedUser;

namespace {

// Builds the state a test starts from: the default image with the preset of `band` applied, then
// followImageSpacing. Every case thus begins from what the program holds after choosing that band.
AppState stateIn(int band)
{
    AppState state(LinkKind::Usb);
    state.image = DefaultImage();
    SpacingDisplay display;
    applyBandPreset(state, band, 0, display);
    followImageSpacing(state);
    return state;
}

// Takes the codes by value and passes them to storePhraseCodes for the given phrase index.
void setPhraseCodes(EepromImage& image, int phrase, std::vector<int> codes) { storePhraseCodes(image, phrase, codes); }

// One image for the round-trip suite: the name becomes the test's suffix, `band` picks the preset,
// and `change` edits the image after the preset.
struct ImageCase {
    const char* name;
    int band;
    std::function<void(EepromImage&)> change;
};

// The cases live in a function-local static, so ValuesIn reads a vector that outlives
// instantiation.
const std::vector<ImageCase>& imageCases()
{
    static const std::vector<ImageCase> cases{
        {"StartImage", kStartBand, [](EepromImage&) {}},
        {"Band0", 0, [](EepromImage&) {}},
        {"Band5", 5, [](EepromImage&) {}},
        {"OddMusicLengthsAndContinue", kStartBand,
         [](EepromImage& image) {
             // Stored music lengths that are unusual, up to 255; show must still render each one
             // in a form that set takes back to the same byte.
             image.setCell(musicLengthAddress(4), 7);
             image.setCell(musicLengthAddress(5), 201);
             image.setCell(musicLengthAddress(6), 255);
         }},
        {"PhraseCodesWithoutACharacterToType", kStartBand,
         [](EepromImage& image) {
             // Some of these codes have no character to type, so show must write them as escapes
             // that set reads back.
             setPhraseCodes(image, 0, {10, 29, 50, 255, 12, 16});
             setPhraseCodes(image, 1, {12, 12, 16, 43});
         }},
        {"StoredValuesNoListEntryHas", kStartBand,
         [](EepromImage& image) {
             // Stored values that match no entry of their settings' lists; each must still show as
             // something set stores back unchanged.
             image.setCell(tuneAddress(1), 99);
             image.setCell(kBaudAddress, image.cell(kBaudAddress) & 0xCF);
             image.setCell(kPasswordModificationAddress, 5);
             image.setCell(kBatterySavingAddress, 1);
         }},
        {"ToneOfFunOn", kStartBand, [](EepromImage& image) { image.SetField(0x5A, 3, 1, 1); }},
        {"SerialNumberValid", kStartBand,
         [](EepromImage& image) {
             // A serial of consecutive letters with its checksum stamped, so the image has a valid
             // serial number.
             for (int i = 0; i < kSerialLength; ++i)
                 image.setCell(kSerialAddress + i, 'A' + i);
             stampSerialChecksum(image);
         }},
    };
    return cases;
}

class SettingsRoundTripTest : public ::testing::TestWithParam<ImageCase> {};

// For every field of the report that is not read-only, assigning the shown value must be accepted
// and must report no other stored form. It must also leave the image and the band exactly as they
// were, and no question may be put to the user.
TEST_P(SettingsRoundTripTest, EveryShownSettingNotReadOnlyGoesBackThroughSetUnchanged)
{
    AppState state = stateIn(GetParam().band);
    GetParam().change(state.image);
    // A snapshot taken after the case's change; each assignment is compared with it, so a setting
    // that rewrites any bit fails on its own key.
    const EepromImage image = state.image;
    ScriptedUser user;
    for (const ReportField& field : imageReport({state.image, state.band, state.pllMultiplier})) {
        if (field.readOnly)
            continue;
        SCOPED_TRACE(field.key + "=" + field.value);
        const AssignmentResult result = assignField(state, {field.key, field.value}, user);
        EXPECT_TRUE(result.accepted) << result.message;
        EXPECT_EQ(result.storedAs, "");
        EXPECT_EQ(state.image, image);
        EXPECT_EQ(state.band, GetParam().band);
    }
    EXPECT_TRUE(user.shown().empty()) << "no question is asked for a value a setting already has";
}

TEST_P(SettingsRoundTripTest, ATextBoxsEnterStepStoresWhatShowGivesBackToTheSameBytes)
{
    // Where the shown value is a text the window's box takes, the box's own
    // step stores it to the same bytes: set and the window are one rule.
    AppState state = stateIn(GetParam().band);
    GetParam().change(state.image);
    // Only settings with an enter step, that is a text box that stores what is typed, are checked
    // here.
    for (const Setting& setting : settingsTable()) {
        if (!setting.enter)
            continue;
        SCOPED_TRACE(setting.key);
        const ImageSettings shown{state.image, state.band, state.pllMultiplier};
        const std::string text = setting.show(shown);
        if (text.find('\\') != std::string::npos || setting.key.starts_with("music-length"))
            continue; // escapes and half seconds are set's own forms; the box shows whole seconds
        // The enter step edits a copy, so the result can be compared with the untouched state
        // image.
        EepromImage typed = state.image;
        const EditResult edit = setting.enter(typed, text);
        EXPECT_FALSE(edit.isRefused()) << edit.warning;
        EXPECT_EQ(typed, state.image);
    }
}

// Names each instance by its case name, such as Images/SettingsRoundTripTest.EveryShown...Band5.
INSTANTIATE_TEST_SUITE_P(Images, SettingsRoundTripTest, ::testing::ValuesIn(imageCases()),
                         [](const ::testing::TestParamInfo<ImageCase>& test) { return std::string(test.param.name); });

TEST(SettingsTableTest, ShownValuesKeepEveryStoredBit)
{
    AppState state = stateIn(kStartBand);
    state.image.setCell(musicLengthAddress(4), 7);
    state.image.setCell(musicLengthAddress(5), 6);
    setPhraseCodes(state.image, 0, {16, 10, 29, 50, 0});
    const ImageSettings settings{state.image, state.band, state.pllMultiplier};

    // Stored value 7 must show as "3.5" and 6 as "003", so neither value loses a bit when shown.
    EXPECT_EQ(findSetting("music-length1")->show(settings), "3.5");
    EXPECT_EQ(findSetting("music-length2")->show(settings), "003");
    // Codes 16, 10, 29, 50 and 0 show as "A", then \x0A, \x1D and \x32 for the codes without a
    // character, then "0". Escapes use two upper-case hex digits.
    EXPECT_EQ(findSetting("phrase71")->show(settings), "A\\x0A\\x1D\\x320");
}

// In a serial number, printable ASCII shows as it is. A backslash shows as \x5C so it cannot be
// read as the start of an escape, and the NUL and 0xE9 bytes show as \x00 and \xE9.
TEST(SettingsTableTest, ASerialNumberByteOutsidePrintableAsciiIsWrittenOut)
{
    AppState state = stateIn(kStartBand);
    // Built by concatenation so the NUL byte stays in the string; a single literal would end
    // there.
    const std::string serial = std::string("AB\\") + '\0' + "\xE9" + "1234567";
    for (std::size_t i = 0; i < serial.size(); ++i)
        state.image.setCell(kSerialAddress + static_cast<int>(i), static_cast<unsigned char>(serial[i]));
    stampSerialChecksum(state.image);
    EXPECT_EQ(findSetting("serial-number")->show({state.image, state.band, state.pllMultiplier}),
              "AB\\x5C\\x00\\xE91234567");
}

// "\x32A\xff" stores 0x32, then code 16 for "A", then 0xFF, since lower-case hex digits are read
// too. The next cell of the phrase is filled with kPhraseSpaceCode.
TEST(SettingsTableTest, SetReadsThePhraseEscapesBack)
{
    AppState state = stateIn(kStartBand);
    ScriptedUser user;
    ASSERT_TRUE(assignField(state, {"phrase72", "\\x32A\\xff"}, user).accepted);
    const int first = phraseAddress(1);
    EXPECT_EQ(state.image.cell(first), 0x32);
    EXPECT_EQ(state.image.cell(first + 1), 16);
    EXPECT_EQ(state.image.cell(first + 2), 0xFF);
    EXPECT_EQ(state.image.cell(first + 3), kPhraseSpaceCode);
}

// After the frequency is set, assigning the band and the language the image already has must
// change no byte. Reapplying the band's preset would overwrite the tuned frequency.
TEST(SettingsTableTest, SettingTheBandItAlreadyHasKeepsTheFrequency)
{
    AppState state = stateIn(kStartBand);
    ScriptedUser user;
    ASSERT_TRUE(assignField(state, {"frequency", "15306250"}, user).accepted);
    const EepromImage tuned = state.image;
    ASSERT_TRUE(assignField(state, {"band", "137-175mhz"}, user).accepted);
    EXPECT_EQ(state.image, tuned);
    ASSERT_TRUE(assignField(state, {"language", "english"}, user).accepted);
    EXPECT_EQ(state.image, tuned);
}

struct StoredAsCase {
    const char* name;
    std::string assignment;
    // Otherwise the message names the stored form and then the given one.
    std::string storedAs; // "" when the value is stored as given
};

class StoredAsTest : public ::testing::TestWithParam<StoredAsCase> {};

TEST_P(StoredAsTest, SaysWhenAValueIsStoredOtherwiseThanGiven)
{
    AppState state = stateIn(kStartBand);
    ScriptedUser user;
    // parseAssignment splits "key=value" and its result is dereferenced, so every case string must
    // parse.
    const AssignmentResult result = assignField(state, *parseAssignment(GetParam().assignment), user);
    ASSERT_TRUE(result.accepted) << result.message;
    EXPECT_EQ(result.storedAs, GetParam().storedAs);
}

// "HELLO" is stored as "HELL0" and "abc" as "AbC", and a capcode of 1234.4 is rounded and padded
// to seven digits, "0001234". A plain 1234 or 42, a lower-case "a", a half second and a list entry
// in another case all count as stored as given.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredAsTest,
    ::testing::Values(StoredAsCase{"PhraseLetterO", "phrase71=HELLO", "phrase71 is stored as \"HELL0\", not \"HELLO\""},
                      StoredAsCase{"PhraseLowerCase", "phrase71=abc", "phrase71 is stored as \"AbC\", not \"abc\""},
                      StoredAsCase{"PhraseAsTyped", "phrase71=HELL0", ""},
                      StoredAsCase{"CapcodeWithoutLeadingZeros", "capcode1=1234", ""},
                      StoredAsCase{"CapcodeRounded", "capcode1=1234.4", "capcode1 is stored as \"0001234\", not \"1234.4\""},
                      StoredAsCase{"PasswordWithoutLeadingZeros", "password=42", ""},
                      StoredAsCase{"PhraseCalledLowerCase", "phrase-called=a", ""},
                      StoredAsCase{"MusicLengthOnTheHalfSecond", "music-length1=3.5", ""},
                      StoredAsCase{"MusicLengthRounded", "music-length1=3.2", "music-length1 is stored as \"003\", not \"3.2\""},
                      StoredAsCase{"ListEntryInOtherCase", "language=SPANISH", ""}),
    [](const ::testing::TestParamInfo<StoredAsCase>& test) { return std::string(test.param.name); });

struct RefusedCharacterCase {
    const char* name;
    std::string value;
    std::string message;
};

class RefusedCharacterTest : public ::testing::TestWithParam<RefusedCharacterCase> {};

// A refused phrase leaves the image as it was, and the message quotes the first character it
// cannot store with its position counted from 1.
TEST_P(RefusedCharacterTest, NamesTheCharacterAndItsPosition)
{
    AppState state = stateIn(kStartBand);
    const EepromImage before = state.image;
    ScriptedUser user;
    const AssignmentResult result = assignField(state, {"phrase73", GetParam().value}, user);
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(result.message, GetParam().message);
    EXPECT_EQ(state.image, before);
}

// The accented letter is two UTF-8 bytes but is quoted whole as the character at position 2. A
// backslash that starts no valid escape is itself the refused character.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCharacterTest,
    ::testing::Values(
        RefusedCharacterCase{"Letter", "OK", "Please insert a valid char! \"K\" at position 2 is not a character of the pager"},
        RefusedCharacterCase{"Accented", "A\xC3\xA9", "Please insert a valid char! \"\xC3\xA9\" at position 2 is not a character of the pager"},
        RefusedCharacterCase{"LoneBackslash", "AB\\", "Please insert a valid char! \"\\\" at position 3 is not a character of the pager"},
        RefusedCharacterCase{"EscapeWithoutHexDigits", "\\xZZ", "Please insert a valid char! \"\\\" at position 1 is not a character of the pager"}),
    [](const ::testing::TestParamInfo<RefusedCharacterCase>& test) { return std::string(test.param.name); });

// Checks that the settings table is consistent. Keys and controls are unique, and each control
// name up to its first '|' finds its own setting. Each setting has a caption and a store step, and
// text boxes are exactly the settings with an enter step plus frequency and serial-number. No two
// settings claim the same bit, and the bound settings match boundFields one to one.
TEST(SettingsTableTest, EachSettingHasItsOwnKeyControlAndBitsAndEveryBoundFieldIsOne)
{
    std::set<std::string> keys;
    std::set<std::string> controls;
    // The bits claimed so far at each address; a non-zero AND with a new mask means two settings
    // claim the same bit.
    std::array<Byte, EepromImage::kSize> owned{};
    const ImageSettings settings{DefaultImage(), 5, 1};
    int bound = 0;
    for (const Setting& setting : settingsTable()) {
        SCOPED_TRACE(setting.key);
        EXPECT_TRUE(keys.insert(setting.key).second);
        EXPECT_TRUE(controls.insert(setting.control).second);
        // findSettingOfControl must return this very entry, not an equal copy.
        EXPECT_EQ(findSettingOfControl(setting.control.substr(0, setting.control.find('|'))), &setting);
        EXPECT_FALSE(setting.caption.empty());
        EXPECT_TRUE(setting.store);
        EXPECT_EQ(setting.editor == EditorKind::TextBox, static_cast<bool>(setting.enter) || setting.key == "frequency"
                                                             || setting.key == "serial-number");
        for (const FieldBits& bits : setting.bits(settings)) {
            EXPECT_EQ(owned[static_cast<std::size_t>(bits.address)] & bits.mask, 0) << "address " << bits.address;
            owned[static_cast<std::size_t>(bits.address)] |= bits.mask;
        }
        bound += setting.bound ? 1 : 0;
    }
    EXPECT_EQ(bound, static_cast<int>(boundFields().size()));
}

} // namespace
