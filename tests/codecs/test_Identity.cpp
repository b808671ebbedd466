#include "codecs/Identity.h"
#include "support/ImageChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using pager::testing::cellsFrom;
using pager::testing::onlyCellsChanged;

namespace {

using pager::EditResult;
using pager::EepromImage;

// --- Capcodes ----------------------------------------------------------------

TEST(CapcodeShowTest, ReadsSevenBitsOfTheFirstByteAndPadsToSevenDigits)
{
    EepromImage image;
    image.setCell(8, 0x92);
    image.setCell(9, 0xD6);
    image.setCell(10, 0x87);
    EXPECT_EQ(pager::capcodeValue(image, 0), 1234567u);
    EXPECT_EQ(pager::capcodeText(image, 0), "1234567");

    image.setCell(12, 0x00);
    image.setCell(13, 0x00);
    image.setCell(14, 123);
    EXPECT_EQ(pager::capcodeText(image, 1), "0000123");

    image.setCell(20, 0xFF);
    image.setCell(21, 0xFF);
    image.setCell(22, 0xFF);
    EXPECT_EQ(pager::capcodeValue(image, 3), 8388607u);
    EXPECT_EQ(pager::capcodeText(image, 3), "8388607");

    EXPECT_EQ(pager::capcodeText(image, 2), "0000000");
}

struct CapcodeEntry {
    std::string text;
    EditResult::Outcome outcome;
    std::string warning;
    int first, second, third; // bytes of slot 2 afterwards; the first starts at 0xFF
};

void PrintTo(const CapcodeEntry& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class CapcodeEntryTest : public ::testing::TestWithParam<CapcodeEntry> {};

TEST_P(CapcodeEntryTest, StoresOrRefusesAndKeepsTheEnableBitAndTheFourthByte)
{
    const auto& c = GetParam();
    EepromImage image;
    for (int addr = 16; addr <= 19; ++addr)
        image.setCell(addr, 0xFF);
    const EepromImage before = image;

    const auto result = pager::enterCapcode(image, 2, c.text);

    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.warning, c.warning);
    if (c.outcome != EditResult::Outcome::Stored) {
        EXPECT_EQ(image, before);
        return;
    }
    EXPECT_EQ(image.cell(16), c.first);
    EXPECT_EQ(image.cell(17), c.second);
    EXPECT_EQ(image.cell(18), c.third);
    EXPECT_EQ(image.cell(19), 0xFF);
    EXPECT_TRUE(onlyCellsChanged(before, image, cellsFrom(16, 18))) << "nothing outside the slot moves";
}

constexpr auto Stored = EditResult::Outcome::Stored;
constexpr auto Refused = EditResult::Outcome::Refused;
constexpr auto Unchanged = EditResult::Outcome::Unchanged;
const std::string kNotNumber = "Please insert a numeric!";
const std::string kRange = "Please insert a number between 9 to 2097151";

INSTANTIATE_TEST_SUITE_P(
    Cases, CapcodeEntryTest,
    ::testing::Values(
        // The largest capcode; bits 5 and 6 of 0xFF are cleared, bit 7 kept.
        CapcodeEntry{"2097151", Stored, "", 0x9F, 0xFF, 0xFF},
        CapcodeEntry{"1234567", Stored, "", 0x92, 0xD6, 0x87},
        CapcodeEntry{"123", Stored, "", 0x80, 0x00, 123},
        // Every value from 0 up is taken, so each key of a capcode being typed is.
        CapcodeEntry{"0", Stored, "", 0x80, 0x00, 0x00},
        CapcodeEntry{"1", Stored, "", 0x80, 0x00, 0x01},
        CapcodeEntry{"8", Stored, "", 0x80, 0x00, 0x08},
        // Halves go to the even neighbour.
        CapcodeEntry{"12.5", Stored, "", 0x80, 0x00, 12},
        CapcodeEntry{"13.5", Stored, "", 0x80, 0x00, 14},
        CapcodeEntry{" 65536 ", Stored, "", 0x81, 0x00, 0x00},
        CapcodeEntry{"2097152", Refused, kRange, 0, 0, 0},
        CapcodeEntry{"2097151.5", Refused, kRange, 0, 0, 0},
        CapcodeEntry{"8388607", Refused, kRange, 0, 0, 0},
        CapcodeEntry{"-1", Refused, kRange, 0, 0, 0},
        CapcodeEntry{"-0.4", Refused, kRange, 0, 0, 0},
        CapcodeEntry{"12a", Refused, kNotNumber, 0, 0, 0},
        CapcodeEntry{"-", Refused, kNotNumber, 0, 0, 0},
        CapcodeEntry{"1e3", Refused, kNotNumber, 0, 0, 0},
        CapcodeEntry{"&H10", Refused, kNotNumber, 0, 0, 0},
        CapcodeEntry{"", Unchanged, "", 0, 0, 0}));

TEST(CapcodeSetTest, StoresUpToTheLargestCapcodeOnly)
{
    EepromImage image;
    image.setCell(8, 0xE0);
    EXPECT_TRUE(pager::setCapcodeValue(image, 0, 124));
    EXPECT_EQ(image.cell(8), 0x80);
    EXPECT_EQ(image.cell(9), 0);
    EXPECT_EQ(image.cell(10), 124);

    const EepromImage before = image;
    EXPECT_FALSE(pager::setCapcodeValue(image, 0, 2097152));
    EXPECT_FALSE(pager::setCapcodeValue(image, 4, 1));
    EXPECT_FALSE(pager::setCapcodeValue(image, -1, 1));
    EXPECT_EQ(image, before);
}

TEST(CapcodeSetTest, EverySlotUsesItsOwnFourBytes)
{
    for (int slot = 0; slot < pager::kCapcodeSlots; ++slot) {
        EepromImage image;
        ASSERT_TRUE(pager::enterCapcode(image, slot, "1234567").isStored());
        EXPECT_EQ(pager::capcodeValue(image, slot), 1234567u);
        for (int other = 0; other < pager::kCapcodeSlots; ++other) {
            if (other != slot) {
                EXPECT_EQ(pager::capcodeValue(image, other), 0u) << slot << " touched " << other;
            }
        }
    }
}

// --- Password ----------------------------------------------------------------

struct PasswordEntry {
    std::string text;
    EditResult::Outcome outcome;
    std::string warning;
    std::string shownAfter; // passwordText afterwards; stored digits start as 9876
};

void PrintTo(const PasswordEntry& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class PasswordEntryTest : public ::testing::TestWithParam<PasswordEntry> {};

TEST_P(PasswordEntryTest, RightAlignsDigitsOrRefusesWithTheRightMessage)
{
    const auto& c = GetParam();
    EepromImage image;
    for (int i = 0; i < 4; ++i)
        image.setCell(4 + i, 9 - i);
    const EepromImage before = image;

    const auto result = pager::enterPassword(image, c.text);

    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.warning, c.warning);
    EXPECT_EQ(pager::passwordText(image), c.shownAfter);
    if (c.outcome != EditResult::Outcome::Stored) {
        EXPECT_EQ(image, before);
    }
}

const std::string kDecimal = "Please insert a decimal numeric!";
const std::string kPassRange = "Please insert a number between 0000 to 9999";

INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordEntryTest,
    ::testing::Values(PasswordEntry{"5", Stored, "", "0005"}, PasswordEntry{"42", Stored, "", "0042"},
                      PasswordEntry{"1234", Stored, "", "1234"}, PasswordEntry{"0000", Stored, "", "0000"},
                      PasswordEntry{" 42", Stored, "", "0042"}, PasswordEntry{"", Unchanged, "", "9876"},
                      PasswordEntry{"-1", Refused, kPassRange, "9876"},
                      PasswordEntry{"12345", Refused, kPassRange, "9876"},
                      PasswordEntry{"00001", Refused, kPassRange, "9876"},
                      PasswordEntry{"1.5", Refused, kDecimal, "9876"},
                      PasswordEntry{"12.", Refused, kDecimal, "9876"},
                      PasswordEntry{"+12", Refused, kDecimal, "9876"},
                      PasswordEntry{"1e3", Refused, kDecimal, "9876"},
                      PasswordEntry{"1,2", Refused, kDecimal, "9876"},
                      PasswordEntry{"abc", Refused, kDecimal, "9876"}));

TEST(PasswordModificationTest, OnForAnyNonZeroByteAndStoresFourteenOrZero)
{
    EepromImage image;
    EXPECT_FALSE(pager::passwordModificationOn(image));
    image.setCell(28, 3);
    EXPECT_TRUE(pager::passwordModificationOn(image));
    pager::setPasswordModification(image, false);
    EXPECT_EQ(image.cell(28), 0);
    pager::setPasswordModification(image, true);
    EXPECT_EQ(image.cell(28), 14);
}

// --- Serial number -----------------------------------------------------------

void putSerial(EepromImage& image, const std::string& text)
{
    for (int i = 0; i < 12; ++i)
        image.setCell(120 + i, static_cast<unsigned char>(text[static_cast<std::size_t>(i)]));
}

TEST(SerialTest, ShowsTheSerialNumberOnlyWhenBothCheckBytesMatch)
{
    EepromImage image;
    putSerial(image, "000000000001");
    EXPECT_EQ(pager::SerialChecksum(image), 577);
    EXPECT_FALSE(pager::serialAreaValid(image));
    EXPECT_EQ(pager::serialText(image), "");

    image.setCell(132, 0x02);
    image.setCell(133, 0x41);
    EXPECT_TRUE(pager::serialAreaValid(image));
    EXPECT_EQ(pager::serialText(image), "000000000001");

    // Each check byte counts on its own.
    image.setCell(132, 0x03);
    EXPECT_EQ(pager::serialText(image), "");
    image.setCell(132, 0x02);
    image.setCell(133, 0x40);
    EXPECT_EQ(pager::serialText(image), "");
}

TEST(SerialTest, StampingMakesAnyAreaValidWithoutTouchingTheCharacters)
{
    EepromImage image;
    for (int i = 0; i < 12; ++i)
        image.setCell(120 + i, 0xFF);
    pager::stampSerialChecksum(image);
    EXPECT_EQ(pager::SerialChecksum(image), 12 * 255);
    EXPECT_EQ(image.cell(132), (12 * 255) >> 8);
    EXPECT_EQ(image.cell(133), (12 * 255) & 0xFF);
    EXPECT_TRUE(pager::serialAreaValid(image));
    EXPECT_EQ(pager::serialText(image), std::string(12, '\xFF'));

    // An all-zero area (a blank pager) is valid as it stands.
    EXPECT_TRUE(pager::serialAreaValid(EepromImage{}));
}

} // namespace
