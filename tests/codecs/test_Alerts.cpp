#include "codecs/Alerts.h"
#include "support/ImageChecks.h"

#include <gtest/gtest.h>

#include <string>

using pager::testing::cellsFrom;
using pager::testing::onlyCellsChanged;

namespace {

using pager::EditResult;
using pager::EepromImage;

// --- Baud rate ---------------------------------------------------------------

TEST(BaudTest, PositionIsCodeMinusOneAndCodeZeroSelectsNothing)
{
    EepromImage image;
    EXPECT_EQ(pager::baudListIndex(image), -1);
    for (int code = 1; code <= 3; ++code) {
        image.setCell(31, code << 4);
        EXPECT_EQ(pager::baudListIndex(image), code - 1) << code;
    }
    EXPECT_EQ(pager::kBaudTexts[static_cast<std::size_t>(pager::baudListIndex(image))], "1200 bps");
}

TEST(BaudTest, SelectingStoresTheCodeAndKeepsTheOtherBits)
{
    EepromImage image;
    image.setCell(31, 0xFF); // code 3 with every other bit set
    pager::selectBaud(image, 1);
    EXPECT_EQ(image.cell(31), 0xEF); // " 512 bps": code 2
    EXPECT_EQ(pager::baudListIndex(image), 1);

    // A cleared list or a position outside it writes nothing.
    for (int index : {-1, 3, 100}) {
        pager::selectBaud(image, index);
        EXPECT_EQ(image.cell(31), 0xEF) << index;
    }
}

// --- Out-of-service and sequential-lock times --------------------------------

TEST(TimedOptionTest, RefreshReadsTheOnBitAndTheTimeCode)
{
    EepromImage image;
    image.setCell(32, 0xE1);
    image.setCell(36, 0x66);
    EXPECT_EQ(pager::kOutOfServiceTexts[static_cast<std::size_t>(pager::outOfServiceListIndex(image))], "5 min");
    EXPECT_EQ(pager::kSequentialLockTexts[static_cast<std::size_t>(pager::sequentialLockListIndex(image))],
              "Disable");

    pager::selectSequentialLock(image, 1); // "30 sec"
    EXPECT_EQ(image.cell(32), 0xE3);
    EXPECT_EQ(image.cell(36), 0x64);
    EXPECT_EQ(pager::sequentialLockListIndex(image), 1);
    EXPECT_EQ(pager::outOfServiceListIndex(image), 3);
}

struct TimedCase {
    const char* name;
    int (*listIndex)(const EepromImage&);
    void (*select)(EepromImage&, int);
    int onBit;     // at address 32
    int timeShift; // of the two time bits at address 36
};

void PrintTo(const TimedCase& c, std::ostream* os)
{
    *os << c.name << ", on bit " << c.onBit << " of cell 32, time bits " << c.timeShift << " of cell 36";
}

class TimedOptionRoundTripTest : public ::testing::TestWithParam<TimedCase> {};

TEST_P(TimedOptionRoundTripTest, EveryPositionComesBackAndOnlyItsOwnBitsChange)
{
    const auto& c = GetParam();
    for (int index = 1; index <= 4; ++index) {
        EepromImage image;
        image.setCell(32, 0xFF ^ (1 << c.onBit));
        image.setCell(36, 0xFF);
        c.select(image, index);
        EXPECT_EQ(c.listIndex(image), index);
        EXPECT_EQ(image.cell(32), 0xFF);
        EXPECT_EQ(image.cell(36), 0xFF ^ ((3 ^ (index - 1)) << c.timeShift)) << index;
    }
}

TEST_P(TimedOptionRoundTripTest, DisableKeepsTheTimeAndALaterChoiceReplacesIt)
{
    const auto& c = GetParam();
    EepromImage image;
    c.select(image, 2);
    c.select(image, 0);
    EXPECT_EQ(c.listIndex(image), 0);
    EXPECT_EQ(image.GetField(32, c.onBit, 1), 0);
    EXPECT_EQ(image.GetField(36, c.timeShift, 2), 1);

    c.select(image, 4);
    EXPECT_EQ(image.GetField(32, c.onBit, 1), 1);
    EXPECT_EQ(image.GetField(36, c.timeShift, 2), 3);

    const EepromImage before = image;
    c.select(image, -1);
    c.select(image, 5);
    EXPECT_EQ(image, before);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, TimedOptionRoundTripTest,
    ::testing::Values(TimedCase{"OutOfService", pager::outOfServiceListIndex, pager::selectOutOfService, 0, 4},
                      TimedCase{"SequentialLock", pager::sequentialLockListIndex, pager::selectSequentialLock, 1,
                                0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(BatterySavingTest, OnForAnyNonZeroByteAndStoresFourteenOrZero)
{
    EepromImage image;
    image.setCell(29, 3);
    EXPECT_TRUE(pager::batterySavingOn(image));
    pager::setBatterySaving(image, false);
    EXPECT_EQ(image.cell(29), 0);
    EXPECT_FALSE(pager::batterySavingOn(image));
    pager::setBatterySaving(image, true);
    EXPECT_EQ(image.cell(29), 14);
}

// --- Tunes -------------------------------------------------------------------

TEST(TuneTest, StoredCodesSelectTheirEntries)
{
    struct {
        int code;
        const char* text;
    } const cases[] = {{0x24, "Tone 1"}, {0x25, "Tone 2"}, {0x26, "Tone 3"}, {0x27, "Tone 4"},
                       {25, "Tone 5"},   {16, "Music 11"}, {0, "Music 1"},  {21, "Music 16"}};
    for (const auto& c : cases) {
        EepromImage image;
        image.setCell(84, c.code); // capcode row 2
        const int index = pager::tuneListIndex(image, 2);
        ASSERT_GE(index, 0) << c.code;
        EXPECT_EQ(pager::kTuneTable[static_cast<std::size_t>(index)].text, c.text) << c.code;
    }
}

TEST(TuneTest, CodesOfNoTuneSelectNothing)
{
    for (int code : {10, 15, 22, 24, 26, 34, 40, 255}) {
        EepromImage image;
        image.setCell(80, code);
        EXPECT_EQ(pager::tuneListIndex(image, 0), -1) << code;
    }
}

TEST(TuneTest, EveryEntryRoundTripsThroughItsOwnRowOnly)
{
    for (int row = 0; row < 4; ++row) {
        for (int index = 0; index < static_cast<int>(pager::kTuneTable.size()); ++index) {
            EepromImage image;
            image.bytes().fill(0xFF);
            const EepromImage before = image;
            pager::selectTune(image, row, index);
            EXPECT_EQ(pager::tuneListIndex(image, row), index);
            ASSERT_TRUE(onlyCellsChanged(before, image, cellsFrom(80 + 2 * row, 80 + 2 * row)))
                << "row " << row << " index " << index;
        }
    }
}

TEST(TuneTest, OutOfListPositionsAndRowsWriteNothing)
{
    EepromImage image;
    image.bytes().fill(0x77);
    const EepromImage before = image;
    pager::selectTune(image, 0, -1);
    pager::selectTune(image, 0, 24);
    pager::selectTune(image, 4, 0);
    pager::selectTune(image, -1, 0);
    EXPECT_EQ(image, before);
    EXPECT_EQ(pager::tuneListIndex(image, 4), -1);
}

// --- Music length ------------------------------------------------------------

TEST(MusicLengthShowTest, HalfSecondsAsWholeSecondsInThreeDigitsOrContinue)
{
    struct {
        int stored;
        const char* text;
    } const cases[] = {{16, "008"}, {17, "008"}, {0, "000"}, {254, "127"}, {255, "255"}, {24, "012"}};
    for (const auto& c : cases) {
        EepromImage image;
        image.setCell(83, c.stored); // box 5
        EXPECT_EQ(pager::musicLengthText(image, 5), c.text) << c.stored;
    }
}

struct LengthEntry {
    std::string text;
    EditResult::Outcome outcome;
    std::string message; // warning when refused, note when stored
    int stored;          // afterwards; starts as 24
};

void PrintTo(const LengthEntry& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class MusicLengthEntryTest : public ::testing::TestWithParam<LengthEntry> {};

TEST_P(MusicLengthEntryTest, StoresDoubledOrContinueOrRefuses)
{
    const auto& c = GetParam();
    EepromImage image;
    image.setCell(87, 24); // box 7
    const EepromImage before = image;

    const auto result = pager::enterMusicLength(image, 7, c.text);

    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.isRefused() ? result.warning : result.note, c.message);
    EXPECT_EQ(image.cell(87), c.stored);
    EXPECT_TRUE(onlyCellsChanged(before, image, cellsFrom(87, 87)));
}

constexpr auto Stored = EditResult::Outcome::Stored;
constexpr auto Refused = EditResult::Outcome::Refused;
constexpr auto Unchanged = EditResult::Outcome::Unchanged;
const std::string kNote = "Please disable the Reminder Tone Option,otherwise the music can not continue.";
const std::string kNotNumber = "Please insert a decimal numeric!";
const std::string kRange = "Please insert a number between 000 to 127 or 255(continue)";

INSTANTIATE_TEST_SUITE_P(
    Cases, MusicLengthEntryTest,
    ::testing::Values(LengthEntry{"127", Stored, "", 254}, LengthEntry{"1", Stored, "", 2},
                      LengthEntry{"0", Stored, "", 0}, LengthEntry{"8.3", Stored, "", 17},
                      LengthEntry{"0.25", Stored, "", 0}, LengthEntry{"0.75", Stored, "", 2},
                      LengthEntry{"255", Stored, kNote, 255}, LengthEntry{"", Unchanged, "", 24},
                      LengthEntry{"200", Refused, kRange, 24}, LengthEntry{"128", Refused, kRange, 24},
                      LengthEntry{"127.5", Refused, kRange, 24}, LengthEntry{"254", Refused, kRange, 24},
                      LengthEntry{"-1", Refused, kRange, 24}, LengthEntry{"abc", Refused, kNotNumber, 24},
                      LengthEntry{"1e2", Refused, kNotNumber, 24}));

TEST(MusicLengthEntryKeysTest, EachKeyStoresWhatTheBoxHoldsSoFar)
{
    EepromImage image;
    EXPECT_TRUE(pager::enterMusicLength(image, 4, "1").isStored());
    EXPECT_EQ(image.cell(81), 2);
    EXPECT_TRUE(pager::enterMusicLength(image, 4, "12").isStored());
    EXPECT_EQ(image.cell(81), 24);
    EXPECT_TRUE(pager::enterMusicLength(image, 4, "128").isRefused());
    EXPECT_EQ(pager::musicLengthText(image, 4), "012");
}

TEST(MusicLengthEntryKeysTest, BoxesOutsideFourToSevenDoNothing)
{
    EepromImage image;
    EXPECT_EQ(pager::enterMusicLength(image, 3, "5").outcome, EditResult::Outcome::Unchanged);
    EXPECT_EQ(pager::enterMusicLength(image, 8, "5").outcome, EditResult::Outcome::Unchanged);
    EXPECT_EQ(image, EepromImage{});
    EXPECT_EQ(pager::musicLengthText(image, 8), "");
}

} // namespace
