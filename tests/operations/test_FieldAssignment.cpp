// Setting fields of an image by their keys, with the checks and messages of
// the window's editors.
#include "operations/FieldAssignment.h"

#include "core/DefaultImage.h"
#include "operations/BandSettings.h"
#include "operations/ImageReport.h"
#include "support/ScriptedUser.h"

#include <gtest/gtest.h>

#include <map>

using namespace pager;
using pager::testing::ScriptedUser;

namespace {

// The state as after start-up: the default image on 153.000 MHz in 137-175MHz.
AppState startState()
{
    AppState state(LinkKind::Usb);
    state.image = DefaultImage();
    SpacingDisplay display;
    applyBandPreset(state, kStartBand, 0, display);
    return state;
}

std::map<std::string, std::string> shown(const AppState& state)
{
    std::map<std::string, std::string> values;
    for (const ReportField& field : imageReport({state.image, state.band, state.pllMultiplier}))
        values[field.key] = field.value;
    return values;
}

struct AcceptedCase {
    const char* name;
    std::vector<std::string> assignments;
    std::map<std::string, std::string> expected; // values shown afterwards
    std::string note = {};
};

class AcceptedAssignmentTest : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedAssignmentTest, StoresWhatTheEditorWouldStore)
{
    const AcceptedCase& c = GetParam();
    AppState state = startState();
    ScriptedUser user;
    AssignmentResult last;
    for (const std::string& text : c.assignments) {
        const auto assignment = parseAssignment(text);
        ASSERT_TRUE(assignment) << text;
        last = assignField(state, *assignment, user);
        ASSERT_TRUE(last.accepted) << text << ": " << last.message;
    }
    EXPECT_EQ(last.note, c.note);
    const auto values = shown(state);
    for (const auto& [key, value] : c.expected)
        EXPECT_EQ(values.at(key), value) << key;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptedAssignmentTest,
    ::testing::Values(
        AcceptedCase{"Frequency", {"frequency=15300125"}, {{"frequency", "15300125"}, {"spacing", "1.25KHz"}}},
        AcceptedCase{"SpacingThenFrequency",
                     {"spacing=6.25khz", "frequency=15306250"},
                     {{"frequency", "15306250"}, {"spacing", "6.25KHz"}}},
        AcceptedCase{"BandSetsItsDefaultFrequency",
                     {"band=400-499MHz"},
                     {{"band", "400-499MHz"}, {"multiplier", "3"}, {"frequency", "45400000"}}},
        AcceptedCase{"Band5AutoPicksTheSpacing",
                     {"band=130-180MHz-GP(RoHS)", "spacing=Auto", "frequency=15300625"},
                     {{"frequency", "15300625"}, {"spacing", "6.25KHz"}, {"frequency-modification-enable", "off"}}},
        AcceptedCase{"Capcode", {"capcode1=1234"}, {{"capcode1", "0001234"}, {"1st-capcode-enable", "on"}}},
        AcceptedCase{"Password", {"password=42"}, {{"password", "0042"}}},
        AcceptedCase{"PhraseTakesKeysAsTheBoxDoes", {"phrase71=hello"}, {{"phrase71", "HELL0"}}},
        AcceptedCase{"EmptyPhrase", {"phrase71=hello", "phrase71="}, {{"phrase71", ""}}},
        AcceptedCase{"PhraseCalled", {"phrase-called=0a"}, {{"phrase-called", "0A"}}},
        AcceptedCase{"BoundList", {"language=spanish", "reminder-tone-time= 10 min "},
                     {{"language", "Spanish"}, {"reminder-tone-time", "10 min"}}},
        AcceptedCase{"BoundCheckBox", {"air-lock-of-pager=on", "password-required-enable=0"},
                     {{"air-lock-of-pager", "on"}, {"password-required-enable", "off"}}},
        AcceptedCase{"BaudRateByNumber", {"baud-rate=512"}, {{"baud-rate", "512 bps"}}},
        AcceptedCase{"TimedLists", {"out-of-service-time=10 min", "sequential-lock-time=30 sec"},
                     {{"out-of-service-time", "10 min"}, {"sequential-lock-time", "30 sec"}}},
        AcceptedCase{"Switches", {"battery-saving=yes", "password-modification=off"},
                     {{"battery-saving", "on"}, {"password-modification", "off"}}},
        AcceptedCase{"MusicType", {"music-type2=Music 11"}, {{"music-type2", "Music 11"}}},
        AcceptedCase{"MusicLength", {"music-length1=127"}, {{"music-length1", "127"}}},
        AcceptedCase{"ContinuousMusicGivesTheNote",
                     {"music-length1=255"},
                     {{"music-length1", "255"}},
                     "Please disable the Reminder Tone Option,otherwise the music can not continue."},
        AcceptedCase{"ToneBitConfirmedSetsTone1",
                     {"music-type1=Music 1", "capcode-1-tone-of-fun-bit=on"},
                     {{"capcode-1-tone-of-fun-bit", "on"}, {"music-type1", "Tone 1"}}}),
    [](const ::testing::TestParamInfo<AcceptedCase>& test) { return std::string(test.param.name); });

struct RefusedCase {
    const char* name;
    std::vector<std::string> before; // accepted first
    std::string assignment;
    std::string message;
    bool cancelQuestion = false; // the user answers Cancel to the assignment's question
};

class RefusedAssignmentTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedAssignmentTest, ChangesNothingAndSaysWhy)
{
    const RefusedCase& c = GetParam();
    AppState state = startState();
    ScriptedUser user;
    for (const std::string& text : c.before)
        ASSERT_TRUE(assignField(state, *parseAssignment(text), user).accepted) << text;
    if (c.cancelQuestion)
        user.answerNext(false);
    const EepromImage image = state.image;
    const int band = state.band;
    const auto multiplier = state.pllMultiplier;
    const float spacing = state.channelSpacingKHz;

    const AssignmentResult result = assignField(state, *parseAssignment(c.assignment), user);

    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(state.image, image);
    EXPECT_EQ(state.band, band);
    EXPECT_EQ(state.pllMultiplier, multiplier);
    EXPECT_FLOAT_EQ(state.channelSpacingKHz, spacing);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedAssignmentTest,
    ::testing::Values(
        RefusedCase{"FrequencyBelowTheBand", {}, "frequency=13699990",
                    "Frequency setting error(13700000 < = Frequency < =17500000 )"},
        RefusedCase{"FrequencyAboveTheBand", {}, "frequency=17500010",
                    "Frequency setting error(13700000 < = Frequency < =17500000 )"},
        RefusedCase{"FrequencyOffTheRaster", {"spacing=6.25KHz"}, "frequency=15300125", "Channel Spacing Error!"},
        RefusedCase{"FrequencyNotANumber", {}, "frequency=153MHz", "Please insert a decimal numeric!"},
        RefusedCase{"FrequencyEmpty", {}, "frequency=", "frequency needs a value"},
        RefusedCase{"SpacingThatRefusesTheFrequency",
                    {"band=130-180MHz-GP(RoHS)", "spacing=Auto", "frequency=15300250"},
                    "spacing=5KHz",
                    "Channel Spacing Error!"},
        RefusedCase{"SpacingInADirectBand", {"band=929-932MHz"}, "spacing=6.25KHz",
                    "The channel spacing is chosen only in the bands \"137-175MHz\" and \"130-180MHz-GP(RoHS)\"; "
                    "in \"929-932MHz\" it follows from the band and the frequency"},
        RefusedCase{"NoSuchBand", {}, "band=433MHz",
                    "band has no entry \"433MHz\": choose one of \"929-932MHz\", \"860-872MHz\", \"400-499MHz\", "
                    "\"278-286MHz\", \"137-175MHz\", \"130-180MHz-GP(RoHS)\""},
        RefusedCase{"CapcodeTooLarge", {}, "capcode2=2097152", "Please insert a number between 9 to 2097151"},
        RefusedCase{"CapcodeNotANumber", {}, "capcode2=12a", "Please insert a numeric!"},
        RefusedCase{"PasswordTooLong", {}, "password=12345", "Please insert a number between 0000 to 9999"},
        RefusedCase{"PasswordWithAPoint", {}, "password=1.5", "Please insert a decimal numeric!"},
        RefusedCase{"PhraseWithACharacterThePagerLacks", {}, "phrase72=OK",
                    "Please insert a valid char! \"K\" at position 2 is not a character of the pager"},
        RefusedCase{"PhraseTooLong", {}, "phrase72=0123456789012", "Phrase 72 holds at most 12 characters"},
        RefusedCase{"PhraseCalledNotHex", {}, "phrase-called=G", "Please insert a heximal numeric!"},
        RefusedCase{"MusicLengthOutOfRange", {}, "music-length2=200",
                    "Please insert a number between 000 to 127 or 255(continue)"},
        RefusedCase{"ListEntryUnknown", {}, "language=French",
                    "language has no entry \"French\": choose one of \"English\", \"Spanish\""},
        RefusedCase{"CheckBoxNeitherOnNorOff", {}, "air-write-of-pager=maybe",
                    "air-write-of-pager is \"on\" or \"off\", not \"maybe\""},
        RefusedCase{"ToneBitNotConfirmed", {}, "capcode-1-tone-of-fun-bit=on",
                    "Capcode #1: Tone Of Fun. Bit stays off: the change of the music type to Tone 1 was not "
                    "confirmed",
                    true},
        RefusedCase{"MusicTypeLockedByTheToneBit",
                    {"capcode-2-tone-of-fun-bit=on"}, "music-type2=Music 1",
                    "Capcode #2: Music Type stays Tone 1 while its Tone Of Fun. Bit is on"},
        RefusedCase{"Multiplier", {}, "multiplier=3", "MUTL follows the band: set band instead"},
        RefusedCase{"SerialNumber", {}, "serial-number=ABC",
                    "The serial number is not typed into the image: it is written into the pager together with "
                    "the image"},
        RefusedCase{"UnknownKey", {}, "volume=11", "no field is called \"volume\""}),
    [](const ::testing::TestParamInfo<RefusedCase>& test) { return std::string(test.param.name); });

TEST(ParseAssignmentTest, SplitsAtTheFirstEqualsSign)
{
    const auto assignment = parseAssignment("phrase71=A=B");
    ASSERT_TRUE(assignment);
    EXPECT_EQ(assignment->key, "phrase71");
    EXPECT_EQ(assignment->value, "A=B");
    EXPECT_FALSE(parseAssignment("frequency"));
    EXPECT_FALSE(parseAssignment("=15300000"));
}

} // namespace
