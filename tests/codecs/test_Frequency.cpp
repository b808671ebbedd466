#include "codecs/Frequency.h"
#include "support/ImageChecks.h"
#include "core/BandPreset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace pager;

using pager::testing::cellsFrom;
using pager::testing::onlyCellsChanged;

namespace {

constexpr Byte kPattern = 0x5A; // marks cells that must stay untouched

EepromImage patternImage()
{
    EepromImage image;
    image.bytes().fill(kPattern);
    return image;
}

std::uint8_t multiplierOf(int band) { return kBandPresets[static_cast<std::size_t>(band)].pllMultiplier; }

std::vector<int> digitCells(const EepromImage& image)
{
    std::vector<int> digits;
    for (int addr = 48; addr <= 54; ++addr)
        digits.push_back(image.cell(addr));
    return digits;
}

template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

} // namespace

// ----------------------------------------------------------------- encoding

struct StoredWordsCase {
    const char* name;
    int band;
    float spacingKHz;
    std::int32_t f;
    std::array<Byte, 3> divider;   // addresses 56, 57, 58
    std::array<Byte, 2> reference; // addresses 60, 61
    std::optional<Byte> cell3;     // empty: left untouched
    Byte incd;
    Byte mark;
    const char* channelText;
};

void PrintTo(const StoredWordsCase& c, std::ostream* os)
{
    *os << "band " << c.band << ", " << c.f << " at " << c.spacingKHz << " kHz";
}

class StoredWordsTest : public ::testing::TestWithParam<StoredWordsCase> {};

TEST_P(StoredWordsTest, EncodesTheWordsAndDecodesThemBack)
{
    const auto& c = GetParam();
    EepromImage image = patternImage();
    ASSERT_TRUE(SetFreqPLL(image, c.band, c.f, c.spacingKHz, multiplierOf(c.band)));

    EXPECT_EQ(image.cell(56), c.divider[0]);
    EXPECT_EQ(image.cell(57), c.divider[1]);
    EXPECT_EQ(image.cell(58), c.divider[2]);
    EXPECT_EQ(image.cell(60), c.reference[0]);
    EXPECT_EQ(image.cell(61), c.reference[1]);
    EXPECT_EQ(image.cell(3), c.cell3.value_or(kPattern));
    EXPECT_EQ(image.cell(55), c.incd);
    EXPECT_EQ(image.cell(59), c.mark);
    EepromImage pattern;
    pattern.bytes().fill(kPattern);
    EXPECT_TRUE(onlyCellsChanged(pattern, image, [](int addr) { return addr == 3 || (addr >= 48 && addr <= 61); }));

    const PllReading reading = decodePll(image, c.band, multiplierOf(c.band), 99.0f);
    EXPECT_TRUE(reading.referenceValid);
    EXPECT_EQ(reading.spacingKHz, c.spacingKHz);
    EXPECT_EQ(reading.channel, c.channelText);
    EXPECT_EQ(reading.frequencyText, std::to_string(c.f));
    EXPECT_EQ(reading.frequency, c.f);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, StoredWordsTest,
    ::testing::Values(
        StoredWordsCase{"Band4Step1k25", 4, 1.25f, 15300000, {0x03, 0x36, 0x80}, {0x82, 0xF1}, 0x00, 0x50, 0x97, "1.25KHz"},
        StoredWordsCase{"Band4Step6k25", 4, 6.25f, 15300000, {0x00, 0xA4, 0x80}, {0x1A, 0x31}, 0x00, 0x10, 0x97, "6.25KHz"},
        StoredWordsCase{"Band5Step2k5", 5, 2.5f, 15300000, {0x33, 0x68, 0x00}, {0x17, 0x88}, 0x04, 0x28, 0x17, "2.5KHz"},
        StoredWordsCase{"Band5Step12k5", 5, 12.5f, 15300000, {0x0A, 0x48, 0x00}, {0xD1, 0x88}, 0x00, 0x08, 0x17, "12.5KHz"},
        StoredWordsCase{"Band2Step12k5", 2, 12.5f, 45400000, {0x00, 0x87, 0x30}, {0x0C, 0x00}, std::nullopt, 0x08, 0x00, "12.5KHz"},
        StoredWordsCase{"Band2Step10k", 2, 10.0f, 45400000, {0x00, 0xA8, 0xFC}, {0x0F, 0x00}, std::nullopt, 0x0A, 0x00, "10KHz"},
        StoredWordsCase{"Band0Step12k5", 0, 12.5f, 93101250, {0x01, 0x1C, 0x41}, {0x14, 0x00}, std::nullopt, 0x08, 0x00, "12.5KHz"},
        StoredWordsCase{"Band3Step6k25", 3, 6.25f, 28501250, {0x00, 0xA4, 0xC2}, {0x18, 0x00}, std::nullopt, 0x10, 0x00, "6.25KHz"}),
    caseName<StoredWordsCase>);

TEST(FrequencyWorkedExample, StartUpFrequencyShowsItsWords)
{
    EepromImage image = patternImage();
    ASSERT_TRUE(SetFreqPLL(image, 4, 15300000, 1.25f, 1));
    EXPECT_EQ(digitCells(image), (std::vector<int>{1, 5, 3, 0, 0, 0, 0}));

    const PllReading reading = decodePll(image, 4, 1, 6.25f);
    EXPECT_EQ(reading.pllR, "82F1");
    EXPECT_EQ(reading.pllN, "33680");
    EXPECT_EQ(reading.incd, "50");
    EXPECT_EQ(reading.mutl, "1");
    EXPECT_EQ(reading.channel, "1.25KHz");
    EXPECT_EQ(reading.spacingKHz, 1.25f);
    EXPECT_EQ(reading.frequencyText, "15300000");
    EXPECT_EQ(reading.spacingListEntry, 0);
}

struct DigitsCase {
    const char* name;
    int band;
    float spacingKHz;
    std::int32_t f;
    std::vector<int> digits;
};

void PrintTo(const DigitsCase& c, std::ostream* os)
{
    *os << "band " << c.band << ", " << c.f << " at " << c.spacingKHz << " kHz";
}

class FrequencyDigitsTest : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(FrequencyDigitsTest, KeepsSevenDigitsAndDropsTheTenHertzDigit)
{
    const auto& c = GetParam();
    EepromImage image;
    ASSERT_TRUE(SetFreqPLL(image, c.band, c.f, c.spacingKHz, multiplierOf(c.band)));
    EXPECT_EQ(digitCells(image), c.digits);
}

INSTANTIATE_TEST_SUITE_P(Digits, FrequencyDigitsTest,
                         ::testing::Values(DigitsCase{"Band0", 0, 12.5f, 93101250, {9, 3, 1, 0, 1, 2, 5}},
                                           DigitsCase{"Band4", 4, 1.25f, 15300125, {1, 5, 3, 0, 0, 1, 2}},
                                           DigitsCase{"Band2", 2, 10.0f, 49899000, {4, 9, 8, 9, 9, 0, 0}}),
                         caseName<DigitsCase>);

TEST(FrequencySpacingSwitch, CoarserStepTruncatesTheDividerButKeepsTheDigits)
{
    // "1.25KHz" -> "6.25KHz" re-encodes the box value without a check.
    EepromImage image;
    ASSERT_TRUE(SetFreqPLL(image, 4, 15300125, *channel137Spacing(0), 1));
    ASSERT_EQ(decodePll(image, 4, 1, 1.25f).frequencyText, "15300125");

    ASSERT_TRUE(SetFreqPLL(image, 4, 15300125, *channel137Spacing(1), 1));
    const PllReading reading = decodePll(image, 4, 1, 1.25f);
    EXPECT_EQ(reading.frequencyText, "15300000");
    EXPECT_EQ(reading.spacingKHz, 6.25f);
    EXPECT_EQ(digitCells(image), (std::vector<int>{1, 5, 3, 0, 0, 1, 2}));
    EXPECT_FALSE(channel137Spacing(-1).has_value());
}

struct UnstorableCase {
    const char* name;
    int band;
    std::int32_t f;
    float spacingKHz;
    std::uint8_t multiplier;
};

void PrintTo(const UnstorableCase& c, std::ostream* os)
{
    *os << "band " << c.band << ", " << c.f << " at " << c.spacingKHz << " kHz, multiplier " << int(c.multiplier);
}

class UnstorableFrequencyTest : public ::testing::TestWithParam<UnstorableCase> {};

TEST_P(UnstorableFrequencyTest, IsRefusedAndLeavesTheImageAlone)
{
    const auto& c = GetParam();
    EepromImage image = patternImage();
    EXPECT_FALSE(encodePll(c.band, c.f, c.spacingKHz, c.multiplier).has_value());
    EXPECT_FALSE(SetFreqPLL(image, c.band, c.f, c.spacingKHz, c.multiplier));
    EXPECT_EQ(image, patternImage());
}

INSTANTIATE_TEST_SUITE_P(
    Refused, UnstorableFrequencyTest,
    ::testing::Values(UnstorableCase{"EmptyBoxReadsAsZero", 4, 0, 1.25f, 1},
                      UnstorableCase{"BelowTheOffset", 4, 2139999, 1.25f, 1},
                      UnstorableCase{"Negative", 0, -5, 12.5f, 5},
                      UnstorableCase{"NineDigits", 4, 100000000, 1.25f, 1},
                      UnstorableCase{"ZeroSpacing", 4, 15300000, 0.0f, 1},
                      UnstorableCase{"SpacingRoundsToZeroHz", 0, 93101250, 0.0004f, 5},
                      UnstorableCase{"SpacingNotANumber", 2, 45400000, std::numeric_limits<float>::quiet_NaN(), 3},
                      UnstorableCase{"IncdAboveAByte", 1, 86825000, 0.3f, 5},
                      UnstorableCase{"ZeroMultiplier", 0, 93101250, 12.5f, 0},
                      UnstorableCase{"Reference137TooWide", 4, 15300000, 0.5f, 1},
                      UnstorableCase{"Divider130TooWide", 5, 99999999, 2.5f, 1},
                      UnstorableCase{"UnknownBand", 6, 15300000, 1.25f, 1},
                      UnstorableCase{"NegativeBand", -1, 15300000, 1.25f, 1}),
    caseName<UnstorableCase>);

// Spacings no list offers but an image or a caller could bring: none of them
// may be stored, in any band, with any multiplier.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kLargest = std::numeric_limits<float>::max();

INSTANTIATE_TEST_SUITE_P(
    OddSpacings, UnstorableFrequencyTest,
    ::testing::Values(UnstorableCase{"InfiniteDirect", 0, 93101250, kInfinity, 5},
                      UnstorableCase{"MinusInfinite137", 4, 15300000, -kInfinity, 1},
                      UnstorableCase{"NotANumber130", 5, 15300000, kNaN, 1},
                      UnstorableCase{"LargestFloatDirect", 1, 86825000, kLargest, 5},
                      UnstorableCase{"LargestFloat137", 4, 15300000, kLargest, 1},
                      UnstorableCase{"LargestFloat130", 5, 15300000, kLargest, 1},
                      UnstorableCase{"HugeDirect", 3, 28501250, 1e20f, 255},
                      UnstorableCase{"Huge130", 5, 15300000, 1e16f, 1},
                      UnstorableCase{"NegativeDirect", 2, 45400000, -12.5f, 3},
                      UnstorableCase{"Negative130", 5, 15300000, -2.5f, 1},
                      UnstorableCase{"TinyDirect", 0, 93101250, 1e-30f, 5},
                      UnstorableCase{"Subnormal137", 4, 15300000, std::numeric_limits<float>::denorm_min(), 1},
                      UnstorableCase{"TinyMultiplierMax", 0, 93101250, 0.001f, 255}),
    caseName<UnstorableCase>);

// The check tests a frequency against the spacing the program holds (bands 0,
// 1 and 3, and bands 4 and 5 with no list entry): whatever that spacing is,
// the answer is a refusal, never an accepted frequency that cannot be stored.
TEST(FrequencyCheckOddSpacing, IsRefusedInEveryBandWithAnyMultiplier)
{
    const float spacings[] = {kNaN, kInfinity, -kInfinity, kLargest, -kLargest, 1e20f, -12.5f, 0.0f, 1e-30f};
    const std::int32_t frequencies[] = {15300000, 45400000, 93101250, 86825000, 28501250};
    for (const float spacing : spacings)
        for (int band = -1; band <= 6; ++band)
            for (const int multiplier : {0, 1, 3, 5, 255})
                for (const std::int32_t f : frequencies) {
                    SCOPED_TRACE(::testing::Message() << "spacing " << spacing << ", band " << band << ", multiplier "
                                                      << multiplier << ", F " << f);
                    const FrequencyCheck check =
                        checkFrequency(band, f, spacing, static_cast<std::uint8_t>(multiplier), -1);
                    if (band == 2 && multiplier != 0 && check.accepted()) {
                        // Band 2 picks its spacing from the frequency itself.
                        EXPECT_TRUE(encodePll(band, f, check.spacingKHz, static_cast<std::uint8_t>(multiplier)));
                        continue;
                    }
                    EXPECT_FALSE(check.accepted());
                }
}

// ----------------------------------------------------------------- decoding

TEST(FrequencyDefaults, EveryBandDefaultPassesItsCheckAndReadsBack)
{
    struct Setting {
        int band;
        float startSpacing; // what the band (or the list entry) leaves before the check
        int entry;
        float expectedSpacing;
    };
    const Setting settings[] = {
        {0, 12.5f, -1, 12.5f}, {1, 12.5f, -1, 12.5f}, {2, 12.5f, -1, 12.5f}, {3, 12.5f, -1, 12.5f},
        {4, 1.25f, 0, 1.25f},  {5, 1.25f, 0, 2.5f},   {5, 1.25f, 1, 6.25f},  {5, 1.25f, 2, 12.5f},
    };
    for (const Setting& s : settings) {
        SCOPED_TRACE(::testing::Message() << "band " << s.band << " entry " << s.entry);
        const auto& preset = kBandPresets[static_cast<std::size_t>(s.band)];
        EepromImage image;
        float spacing = s.startSpacing;
        const EditResult result =
            storeFrequencyText(image, s.band, preset.defaultFrequency, spacing, preset.pllMultiplier, s.entry);
        ASSERT_TRUE(result.isStored()) << result.warning;
        EXPECT_EQ(spacing, s.expectedSpacing);

        const PllReading reading = decodePll(image, s.band, preset.pllMultiplier, 0.5f);
        EXPECT_EQ(reading.frequencyText, preset.defaultFrequency);
        EXPECT_EQ(reading.spacingKHz, s.expectedSpacing);
        EXPECT_EQ(reading.mutl, std::to_string(preset.pllMultiplier));
    }
}

struct ListEntryCase {
    const char* name;
    int band;
    float storedSpacingKHz;
    std::optional<int> entry;
};

void PrintTo(const ListEntryCase& c, std::ostream* os)
{
    *os << "band " << c.band << ", stored at " << c.storedSpacingKHz << " kHz";
}

class SpacingListEntryTest : public ::testing::TestWithParam<ListEntryCase> {};

TEST_P(SpacingListEntryTest, FollowsTheDecodedSpacing)
{
    const auto& c = GetParam();
    EepromImage image;
    ASSERT_TRUE(SetFreqPLL(image, c.band, 15300000, c.storedSpacingKHz, multiplierOf(c.band)));
    const PllReading reading = decodePll(image, c.band, multiplierOf(c.band), 1.25f);
    // The 137 layout only holds 1.25 and 6.25 kHz exactly; others come back close.
    EXPECT_NEAR(reading.spacingKHz, c.storedSpacingKHz, 0.01);
    EXPECT_EQ(reading.spacingListEntry, c.entry);
}

INSTANTIATE_TEST_SUITE_P(
    AfterLoad, SpacingListEntryTest,
    ::testing::Values(ListEntryCase{"Band4Step1k25", 4, 1.25f, 0}, ListEntryCase{"Band4Step6k25", 4, 6.25f, 1},
                      ListEntryCase{"Band4OtherStepClearsTheList", 4, 2.5f, -1},
                      ListEntryCase{"Band5Step2k5Is5KHz", 5, 2.5f, 0}, ListEntryCase{"Band5Step6k25", 5, 6.25f, 1},
                      ListEntryCase{"Band5Step12k5IsAuto", 5, 12.5f, 2},
                      ListEntryCase{"Band5Step1k25IsAuto", 5, 1.25f, 2},
                      ListEntryCase{"Band2HasNoList", 2, 12.5f, std::nullopt}),
    caseName<ListEntryCase>);

struct ReferenceWordCase {
    const char* name;
    int band;
    std::uint8_t multiplier;
    std::array<Byte, 3> word; // addresses 3, 60, 61
    const char* pllR;
    bool valid;
};

void PrintTo(const ReferenceWordCase& c, std::ostream* os)
{
    *os << "band " << c.band << ", multiplier " << int(c.multiplier) << ", PLL-R " << c.pllR;
}

class ReferenceWordTest : public ::testing::TestWithParam<ReferenceWordCase> {};

TEST_P(ReferenceWordTest, UndecodableWordKeepsTheSpacingAndShowsNoFrequency)
{
    const auto& c = GetParam();
    EepromImage image;
    ASSERT_TRUE(SetFreqPLL(image, c.band, 15300000, 12.5f, 5));
    image.setCell(3, c.word[0]);
    image.setCell(60, c.word[1]);
    image.setCell(61, c.word[2]);

    const PllReading reading = decodePll(image, c.band, c.multiplier, 6.25f);
    EXPECT_EQ(reading.pllR, c.pllR);
    EXPECT_EQ(reading.pllN, decodePll(image, c.band, 5, 6.25f).pllN);
    EXPECT_EQ(reading.referenceValid, c.valid);
    if (c.valid) {
        EXPECT_GT(reading.spacingKHz, 0.0f);
        EXPECT_FALSE(reading.frequencyText.empty());
    } else {
        EXPECT_EQ(reading.spacingKHz, 6.25f);
        EXPECT_EQ(reading.channel, "Bad PLL-R");
        EXPECT_EQ(reading.frequencyText, "");
        EXPECT_FALSE(reading.frequency.has_value());
        EXPECT_FALSE(reading.spacingListEntry.has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(
    ZeroDivisor, ReferenceWordTest,
    ::testing::Values(ReferenceWordCase{"DirectWord0", 0, 5, {0x00, 0x00, 0x00}, "0", false},
                      ReferenceWordCase{"DirectMultiplier0", 0, 0, {0x00, 0x14, 0x00}, "1400", false},
                      ReferenceWordCase{"DirectWord1", 0, 5, {0x00, 0x00, 0x01}, "1", true},
                      ReferenceWordCase{"Layout137Word1", 4, 1, {0x00, 0x00, 0x01}, "1", false},
                      ReferenceWordCase{"Layout137Word0", 4, 1, {0x00, 0x00, 0x00}, "0", false},
                      ReferenceWordCase{"Layout137Word2", 4, 1, {0x00, 0x00, 0x02}, "2", true},
                      ReferenceWordCase{"Layout130Word31", 5, 1, {0x00, 0x00, 0x1F}, "1F", false},
                      ReferenceWordCase{"Layout130Word32", 5, 1, {0x00, 0x00, 0x20}, "20", true},
                      ReferenceWordCase{"Layout130HighByteCounts", 5, 1, {0x01, 0x00, 0x00}, "10000", true}),
    caseName<ReferenceWordCase>);

// --------------------------------------------------------------- validation

using Outcome = FrequencyCheck::Outcome;

struct CheckCase {
    const char* name;
    int band;
    const char* text;
    float currentSpacingKHz;
    int entry;
    Outcome outcome;
    float spacingAfter;
    const char* warning;
};

void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << "band " << c.band << ", \"" << c.text << "\" at " << c.currentSpacingKHz << " kHz, list entry " << c.entry;
}

class FrequencyCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(FrequencyCheckTest, AcceptsOrRefusesWithTheSpacingThatStays)
{
    const auto& c = GetParam();
    const FrequencyCheck check =
        checkFrequencyText(c.band, c.text, c.currentSpacingKHz, multiplierOf(c.band), c.entry);
    EXPECT_EQ(check.outcome, c.outcome);
    EXPECT_EQ(check.spacingKHz, c.spacingAfter);
    EXPECT_EQ(check.warning, c.warning);
    if (check.accepted()) {
        EXPECT_EQ(std::to_string(check.frequency), c.text);
    }
}

constexpr const char* kRange137 = "Frequency setting error(13700000 < = Frequency < =17500000 )";
constexpr const char* kRange130 = "Frequency setting error(13000000 < = Frequency < =18000000 )";
constexpr const char* kRange929 = "Frequency setting error(92900000 < = Frequency < =93200000 )";
constexpr const char* kRange400 = "Frequency setting error(40000000 < = Frequency < =49900000 )";
constexpr const char* kSpacing = "Channel Spacing Error!";
constexpr const char* kNotNumeric = "Please insert a decimal numeric!";

INSTANTIATE_TEST_SUITE_P(
    Band4, FrequencyCheckTest,
    ::testing::Values(
        CheckCase{"LowerLimit", 4, "13700000", 1.25f, 0, Outcome::Accepted, 1.25f, ""},
        CheckCase{"UpperLimit", 4, "17500000", 1.25f, 0, Outcome::Accepted, 1.25f, ""},
        CheckCase{"BelowLimit", 4, "13699990", 1.25f, 0, Outcome::Refused, 1.25f, kRange137},
        CheckCase{"AboveLimit", 4, "17500010", 1.25f, 0, Outcome::Refused, 1.25f, kRange137},
        CheckCase{"RangeRefusalKeepsCurrentSpacing", 4, "17600000", 1.25f, 1, Outcome::Refused, 1.25f, kRange137},
        CheckCase{"OffThe6k25Raster", 4, "15300125", 1.25f, 1, Outcome::Refused, 6.25f, kSpacing},
        CheckCase{"OnThe1k25Raster", 4, "15300125", 6.25f, 0, Outcome::Accepted, 1.25f, ""},
        CheckCase{"NoEntryUsesCurrentSpacing", 4, "15300250", 2.5f, -1, Outcome::Accepted, 2.5f, ""},
        CheckCase{"NoEntryOffCurrentRaster", 4, "15300125", 2.5f, -1, Outcome::Refused, 2.5f, kSpacing}),
    caseName<CheckCase>);

INSTANTIATE_TEST_SUITE_P(
    Band5, FrequencyCheckTest,
    ::testing::Values(
        CheckCase{"AutoPicks12k5", 5, "15300000", 1.25f, 2, Outcome::Accepted, 12.5f, ""},
        CheckCase{"AutoPicks6k25", 5, "15300625", 1.25f, 2, Outcome::Accepted, 6.25f, ""},
        CheckCase{"AutoPicks2k5", 5, "15300250", 1.25f, 2, Outcome::Accepted, 2.5f, ""},
        CheckCase{"AutoFindsNothing", 5, "15300100", 1.25f, 2, Outcome::Refused, 1.25f, kSpacing},
        CheckCase{"FiveKHzOn5kRaster", 5, "15300500", 12.5f, 0, Outcome::Accepted, 2.5f, ""},
        CheckCase{"FiveKHzOff5kRaster", 5, "15300250", 12.5f, 0, Outcome::Refused, 2.5f, kSpacing},
        CheckCase{"SixKHz25", 5, "15300625", 12.5f, 1, Outcome::Accepted, 6.25f, ""},
        CheckCase{"LowerLimit", 5, "13000000", 1.25f, 2, Outcome::Accepted, 12.5f, ""},
        CheckCase{"AboveLimit", 5, "18000010", 1.25f, 2, Outcome::Refused, 1.25f, kRange130}),
    caseName<CheckCase>);

INSTANTIATE_TEST_SUITE_P(
    DirectBands, FrequencyCheckTest,
    ::testing::Values(
        CheckCase{"Band2Picks12k5", 2, "45400000", 10.0f, -1, Outcome::Accepted, 12.5f, ""},
        CheckCase{"Band2Picks10k", 2, "45401000", 12.5f, -1, Outcome::Accepted, 10.0f, ""},
        CheckCase{"Band2Picks6k25", 2, "45400625", 12.5f, -1, Outcome::Accepted, 6.25f, ""},
        CheckCase{"Band2FindsNothing", 2, "45400100", 10.0f, -1, Outcome::Refused, 10.0f, kSpacing},
        CheckCase{"Band2BelowLimit", 2, "39999990", 12.5f, -1, Outcome::Refused, 12.5f, kRange400},
        CheckCase{"Band0OnCurrentRaster", 0, "93101250", 12.5f, -1, Outcome::Accepted, 12.5f, ""},
        CheckCase{"Band0UpperLimit", 0, "93200000", 12.5f, -1, Outcome::Accepted, 12.5f, ""},
        CheckCase{"Band0OffCurrentRaster", 0, "93100625", 12.5f, -1, Outcome::Refused, 12.5f, kSpacing},
        CheckCase{"Band0BelowLimit", 0, "92899990", 12.5f, -1, Outcome::Refused, 12.5f, kRange929},
        CheckCase{"Band1LoadedStep10k", 1, "86001000", 10.0f, -1, Outcome::Accepted, 10.0f, ""},
        CheckCase{"Band3Step6k25", 3, "28501250", 6.25f, -1, Outcome::Accepted, 6.25f, ""},
        CheckCase{"Band1ZeroSpacing", 1, "86825000", 0.0f, -1, Outcome::Refused, 0.0f, kSpacing},
        // On its 0.3 kHz raster, but INCD (333) does not fit its byte.
        CheckCase{"Band1UnstorableSpacing", 1, "86000020", 0.3f, -1, Outcome::Refused, 0.3f, kSpacing}),
    caseName<CheckCase>);

INSTANTIATE_TEST_SUITE_P(
    Texts, FrequencyCheckTest,
    ::testing::Values(CheckCase{"Empty", 4, "", 6.25f, 0, Outcome::Empty, 6.25f, ""},
                      CheckCase{"Letters", 4, "15a00000", 1.25f, 0, Outcome::Refused, 1.25f, kNotNumeric},
                      CheckCase{"LeadingSpace", 4, " 1530000", 1.25f, 0, Outcome::Refused, 1.25f, kNotNumeric},
                      CheckCase{"Minus", 4, "-1", 1.25f, 0, Outcome::Refused, 1.25f, kNotNumeric},
                      CheckCase{"NineDigits", 4, "153000000", 1.25f, 0, Outcome::Refused, 1.25f, kRange137},
                      CheckCase{"ManyDigits", 4, "99999999999999999999", 1.25f, 0, Outcome::Refused, 1.25f,
                                kRange137}),
    caseName<CheckCase>);

TEST(FrequencyText, KeyReleaseAcceptsEmptyOrUpToEightDigits)
{
    const struct {
        const char* text;
        bool acceptable;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"", true, std::nullopt},          {"0", true, 0},
        {"15300000", true, 15300000},      {"00000001", true, 1},
        {"99999999", true, 99999999},      {"153000000", false, std::nullopt},
        {"1530 000", false, std::nullopt}, {"1.5", false, std::nullopt},
        {"+1", false, std::nullopt},       {"1e5", false, std::nullopt},
        {"\xEF\xBC\x91", false, std::nullopt}, // a full-width digit one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isFrequencyText(c.text), c.acceptable);
        EXPECT_EQ(parseFrequencyText(c.text), c.value);
    }
}

TEST(FrequencyStore, RefusalKeepsTheImageAndTheListSpacing)
{
    EepromImage image = patternImage();
    float spacing = 1.25f;

    EditResult result = storeFrequencyText(image, 4, "15300125", spacing, 1, 1);
    EXPECT_TRUE(result.isRefused());
    EXPECT_EQ(result.warning, kSpacing);
    EXPECT_EQ(spacing, 6.25f) << "the list entry sets the spacing before the test";
    EXPECT_EQ(image, patternImage());

    result = storeFrequencyText(image, 4, "", spacing, 1, 1);
    EXPECT_EQ(result.outcome, EditResult::Outcome::Unchanged);
    EXPECT_EQ(image, patternImage());

    result = storeFrequencyText(image, 4, "15300000", spacing, 1, 1);
    EXPECT_TRUE(result.isStored());
    const PllReading reading = decodePll(image, 4, 1, spacing);
    EXPECT_EQ(reading.frequencyText, "15300000");
    EXPECT_EQ(reading.channel, "6.25KHz");
}
