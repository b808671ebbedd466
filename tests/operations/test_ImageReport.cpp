// The field report of an image and the differences between two images.
#include "operations/ImageReport.h"

#include "codecs/Alerts.h"
#include "codecs/Identity.h"
#include "codecs/Phrases.h"
#include "core/DefaultImage.h"
#include "operations/BandSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace pager;

namespace {

// The image as the window has it after start-up: the default image tuned to
// 153.000 MHz in the band 137-175MHz.
ImageSettings startSettings()
{
    // The state is built for a USB link and its image is replaced by the default image before the
    // preset runs, so the preset tunes the default image and not whatever image the state was
    // constructed with.
    AppState state(LinkKind::Usb);
    state.image = DefaultImage();
    SpacingDisplay display;
    // applyBandPreset tunes state.image and sets state.band for the start band; the display
    // argument is required by the call but is not read afterwards.
    applyBandPreset(state, kStartBand, 0, display);
    // Only the image, the band and the PLL multiplier are carried over, the triple that
    // imageReport and imageDifferences take.
    return {state.image, state.band, state.pllMultiplier};
}

// Flattens the report into key-to-value pairs; if two fields shared a key the later one would win
// here, so key uniqueness is checked separately in its own test.
std::map<std::string, std::string> valuesByKey(const ImageSettings& settings)
{
    std::map<std::string, std::string> values;
    for (const ReportField& field : imageReport(settings))
        values[field.key] = field.value;
    return values;
}

// Each difference is rendered by differenceLine with the side names "image" and "pager", in the
// order imageDifferences returns them, so the expected vectors also fix that order; Exact is the
// default form and the window-form test passes AsWindowShows instead.
std::vector<std::string> lines(const ImageSettings& image, const ImageSettings& pager,
                               ValueForm form = ValueForm::Exact)
{
    std::vector<std::string> shown;
    for (const FieldDifference& difference : imageDifferences(image, pager, form))
        shown.push_back(differenceLine(difference, "image", "pager"));
    return shown;
}

} // namespace

TEST(ImageReportTest, ShowsEverySettingAsTheEditorsDo)
{
    ImageSettings settings = startSettings();
    // Entering phrase index 0 is expected to show under the key phrase71, so phrase indexes and
    // the numbers in the keys are offset from each other.
    enterPhrase(settings.image, 0, "HELL0");
    // The expected value "code 99" for music-type2 shows that a tune code with no named entry is
    // reported by its raw number.
    settings.image.setCell(82, 99); // capcode 2's tune: no entry has code 99

    const auto values = valuesByKey(settings);
    // Only a selection of keys is checked; the report may hold more fields than these.
    const std::map<std::string, std::string> expected{
        {"band", "137-175MHz"},
        {"multiplier", "1"},
        {"frequency", "15300000"},
        {"spacing", "1.25KHz"},
        {"capcode1", "1234567"},
        {"1st-capcode-enable", "on"},
        {"2nd-capcode-enable", "off"},
        {"language", "English"},
        {"baud-rate", "1200 bps"},
        {"serial-number", ""}, // the default image's check bytes do not match
        {"password", "5183"},
        {"password-modification", "on"},
        {"password-required-enable", "on"},
        {"air-write-of-pager", "off"},
        {"reminder-tone-time", "120 sec"},
        {"out-of-service-time", "5 min"},
        {"sequential-lock-time", "Disable"},
        {"battery-saving", "off"},
        {"phrase-called", "D0"},
        {"phrase71", "HELL0"},
        {"phrase80", ""},
        {"music-type1", "Tone 1"},
        {"music-type2", "code 99"},
        {"music-length1", "008"},
        {"capcode-1-vibrate-then-beep", "off"},
        {"capcode-1-tone-of-fun-bit", "off"},
    };
    // ASSERT ends the test at the first missing key, so values.at never throws; EXPECT lets every
    // mismatched value be reported in one run.
    for (const auto& [key, value] : expected) {
        ASSERT_TRUE(values.contains(key)) << key;
        EXPECT_EQ(values.at(key), value) << key;
    }
}

TEST(ImageReportTest, EveryBoundControlAndEveryPhraseHasAFieldWithAKeyOfItsOwn)
{
    const std::vector<ReportField> report = imageReport(startSettings());
    // Counts how many fields share each key; every count must be exactly 1.
    std::map<std::string, int> keys;
    for (const ReportField& field : report)
        ++keys[field.key];
    for (const auto& [key, count] : keys)
        EXPECT_EQ(count, 1) << key;
    // The number of fields carrying a bound control must equal the size of boundFields().
    int bound = 0;
    for (const ReportField& field : report)
        bound += field.bound != nullptr ? 1 : 0;
    EXPECT_EQ(bound, static_cast<int>(boundFields().size()));
    // The last phrase key and the fourth capcode key must both be present in the start-up report.
    EXPECT_TRUE(keys.contains("phrase80"));
    EXPECT_TRUE(keys.contains("capcode4"));
}

TEST(ImageReportTest, NoBitBelongsToTwoFields)
{
    // The same check is repeated for three band values with the image bytes of the start band, so
    // a field layout that changes with the band is covered too.
    for (const int band : {0, 4, 5}) {
        ImageSettings settings = startSettings();
        settings.band = band;
        // One mask per image byte, zero at first; a bit counts as owned once some field's mask has
        // been OR-ed into its byte.
        std::array<Byte, EepromImage::kSize> owned{};
        for (const ReportField& field : imageReport(settings))
            for (const FieldBits& bits : field.bits) {
                // Any overlap between this field's mask and the bits an earlier field already
                // claimed fails, naming the field and the address.
                EXPECT_EQ(owned[static_cast<std::size_t>(bits.address)] & bits.mask, 0)
                    << field.key << " at address " << bits.address;
                owned[static_cast<std::size_t>(bits.address)] |= bits.mask;
            }
    }
}

// One parameter row: the change made to a copy of the start settings and the exact lines expected,
// in order.
struct DifferenceCase {
    const char* name;
    std::function<void(ImageSettings&)> change; // made to the pager's side
    std::vector<std::string> expected;
};

class ImageDifferenceTest : public ::testing::TestWithParam<DifferenceCase> {};

TEST_P(ImageDifferenceTest, NamesEachDifferenceOnce)
{
    const ImageSettings image = startSettings();
    // The pager side starts as a copy, so the case's change is the only thing that differs between
    // the two sides.
    ImageSettings pager = image;
    GetParam().change(pager);
    // An empty expected vector means that equal settings must produce no lines at all.
    EXPECT_EQ(lines(image, pager), GetParam().expected);
}

// The last lambda turns each case's name into the test's suffix, so every name must be unique and
// usable as an identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageDifferenceTest,
    ::testing::Values(
        DifferenceCase{"EqualImages", [](ImageSettings&) {}, {}},
        DifferenceCase{"OneCapcode",
                       [](ImageSettings& p) { setCapcodeValue(p.image, 0, 1234568); },
                       {"[Code and Features] 1st capcode: image 1234567, pager 1234568"}},
        DifferenceCase{"CapcodeEnableBit",
                       [](ImageSettings& p) { p.image.setCell(12, p.image.cell(12) | 0x80); },
                       {"[Code and Features] 2nd Capcode Enable: image off, pager on"}},
        DifferenceCase{"ABoundBitOfAddress32",
                       [](ImageSettings& p) { p.image.SetField(32, 5, 0, 1); },
                       {"[Alert and Phase] Password Required Enable: image on, pager off"}},
        DifferenceCase{"TheUneditedBitOfAddress32",
                       [](ImageSettings& p) { p.image.SetField(32, 4, 1, 1); },
                       {"[Alert and Phase] Write permissions, air commands, out-of-service and sequential-lock "
                        "switches (address 32): image E1, pager F1"}},
        DifferenceCase{"APhrase",
                       [](ImageSettings& p) { enterPhrase(p.image, 0, "HELL0"); },
                       {"[Alert and Phase] Phrase 71: image \"\", pager \"HELL0\""}},
        DifferenceCase{"APhraseCodeThatShowsNothing",
                       [](ImageSettings& p) { p.image.setCell(147, 50); },
                       // The code that shows nothing in the box is written out: both sides read differently.
                       {"[Alert and Phase] Phrase 71: image \"\", pager \"           \\x32\""}},
        DifferenceCase{"TheFirmwareVersion",
                       [](ImageSettings& p) { p.image.setCell(101, 0x57); },
                       {"[no page] Firmware version (address 101): image 56, pager 57"}},
        DifferenceCase{"AnUnusedByte",
                       [](ImageSettings& p) { p.image.setCell(11, 0x42); },
                       {"[no page] Unused byte (address 11): image 00, pager 42"}},
        DifferenceCase{"TheDividerWord",
                       [](ImageSettings& p) { p.image.setCell(58, 0x82); },
                       {"[Code and Features] Frequency Of Pager: image 15300000, pager 15300125"}},
        DifferenceCase{"TheReferenceWord",
                       [](ImageSettings& p) {
                           p.image.setCell(60, 0x1A); // 6.25 kHz instead of 1.25 kHz
                           // Two bytes of the same word change, yet the expected output has one
                           // frequency line and one channel line rather than one line per byte.
                           p.image.setCell(61, 0x31);
                       },
                       {"[Code and Features] Frequency Of Pager: image 15300000, pager 67940000",
                        "[Code and Features] Channel: image 1.25KHz, pager 6.25KHz"}},
        DifferenceCase{"AFrequencyDigitOnly",
                       [](ImageSettings& p) { p.image.setCell(54, 5); },
                       {"[Code and Features] Frequency Of Pager: image 15300000 (address 54: 00), "
                        "pager 15300000 (address 54: 05)"}},
        DifferenceCase{"TheBandAlone",
                       [](ImageSettings& p) { p.band = 5; },
                       {"[Code and Features] Range Of Frequency: image 137-175MHz, pager 130-180MHz-GP(RoHS)",
                        "[Code and Features] Frequency Of Pager: image 15300000, pager 8723142.608642578",
                        "[Code and Features] Channel: image 1.25KHz, pager 20.009552KHz"}},
        DifferenceCase{"SeveralAtOnce",
                       [](ImageSettings& p) {
                           // The expected lines come out in an order of their own (capcode,
                           // phrase, music, unused byte), not in the order these changes are made.
                           p.image.setCell(255, 0); // phrase 80's last code: "0"
                           // Index 3 is the fourth capcode, which is expected zero-padded to seven
                           // digits as 0000007.
                           setCapcodeValue(p.image, 3, 7);
                           // Address 0 is expected as "Unused bytes" in the plural, unlike address
                           // 11, which is reported as "Unused byte".
                           p.image.setCell(0, 1);
                           p.image.setCell(80, 25); // capcode 1: Tone 5
                           // This field write is what the "Vibrate Then Beep" line below expects
                           // to see.
                           p.image.SetField(88, 7, 1, 1);
                       },
                       {"[Code and Features] 4th capcode: image 1234567, pager 0000007",
                        "[Alert and Phase] Phrase 80: image \"\", pager \"           0\"",
                        "[Music and Tone] Capcode #1: Music Type: image Tone 1, pager Tone 5",
                        "[Music and Tone] Capcode #1: Vibrate Then Beep: image off, pager on",
                        "[no page] Unused bytes (address 0): image 00, pager 01"}}),
    [](const ::testing::TestParamInfo<DifferenceCase>& test) { return std::string(test.param.name); });

// Any single bit that differs gives one line: its field's when a field shows
// it, else its byte's.
TEST(ImageDifferenceTest, EverySingleBitIsToldByItsFieldOrByItsByte)
{
    const ImageSettings image = startSettings();
    // Ownership is rebuilt from the report as in NoBitBelongsToTwoFields, here for the start band
    // only.
    std::array<Byte, EepromImage::kSize> owned{};
    for (const ReportField& field : imageReport(image))
        for (const FieldBits& bits : field.bits)
            owned[static_cast<std::size_t>(bits.address)] |= bits.mask;

    // Every bit of every address is flipped on its own, so each run differs from the image in
    // exactly one bit.
    for (int address = 0; address < EepromImage::kSize; ++address) {
        for (int bit = 0; bit < 8; ++bit) {
            ImageSettings pager = image;
            // XOR flips only this bit; the copy is remade on each pass, so earlier flips never
            // accumulate.
            pager.image.setCell(address, pager.image.cell(address) ^ (1 << bit));
            const std::vector<FieldDifference> differences = imageDifferences(image, pager);
            // Whether some report field claims this bit.
            const bool byField = (owned[static_cast<std::size_t>(address)] >> bit) & 1;
            int fieldLines = 0;
            int byteLines = 0;
            for (const FieldDifference& d : differences) {
                // A difference with a key is counted as a field line and one with an address as a
                // byte line; the two counts are kept independently.
                fieldLines += d.key.empty() ? 0 : 1;
                byteLines += d.address ? 1 : 0;
                if (d.address) {
                    // Any byte line must name the flipped address, not a neighbouring one.
                    EXPECT_EQ(*d.address, address);
                }
            }
            // An unclaimed bit must give exactly one byte line; a claimed bit gives none, only
            // field lines, of which there may be several, since one byte can move more than one
            // shown value, as the reference word moves both frequency and channel.
            EXPECT_EQ(byteLines, byField ? 0 : 1) << "address " << address << " bit " << bit;
            EXPECT_GE(fieldLines, byField ? 1 : 0) << "address " << address << " bit " << bit;
        }
    }
}

// The window's form gives values as its editors show them; where both sides
// then read the same, the differing bytes say what differs.
TEST(ImageDifferenceTest, TheWindowFormShowsValuesAsTheEditorsDo)
{
    const ImageSettings image = startSettings();
    ImageSettings pager = image;
    // Band 5, as in TheBandAlone; in the window form the frequency is expected as "8723142." where
    // the exact form gives the full decimal.
    pager.band = 5;
    pager.image.setCell(musicLengthAddress(kFirstMusicLengthBox), 7); // 3.5 seconds
    // In the window form both sides of phrase 71 read "", so the expected line adds each side's
    // byte at address 147 to tell them apart.
    pager.image.setCell(147, 50);                                     // a code with no character
    // The music length byte set to 7 is expected to show as 003, against 008 on the image side.
    EXPECT_EQ(lines(image, pager, ValueForm::AsWindowShows),
              (std::vector<std::string>{
                  "[Code and Features] Range Of Frequency: image 137-175MHz, pager 130-180MHz-GP(RoHS)",
                  "[Code and Features] Frequency Of Pager: image 15300000, pager 8723142.",
                  "[Code and Features] Channel: image 1.25KHz, pager 20.009552KHz",
                  "[Alert and Phase] Phrase 71: image \"\" (address 147: 0C), pager \"\" (address 147: 32)",
                  "[Music and Tone] Capcode #1: Music Length: image 008, pager 003"}));
}

TEST(ImageDifferenceTest, TheSideNamesAreTheCallersAndAnEmptyValueIsSaidSo)
{
    // The image value is the empty string here; the expected line shows it as "(empty)" and uses
    // the caller's side names "A" and "B" instead of fixed words.
    FieldDifference difference{"Frequency Of Pager", Page::CodeAndFeatures, "", "15300000", "frequency",
                               std::nullopt, false, {}, {}, "Frequency Of Pager", nullptr};
    EXPECT_EQ(differenceLine(difference, "A", "B"),
              "[Code and Features] Frequency Of Pager: A (empty), B 15300000");
}
