// "Code Of Phrase Called": address 38 as two hexadecimal digits.
#include "codecs/PhraseCalled.h"
#include "support/ImageChecks.h"

#include <gtest/gtest.h>

using namespace pager;
using pager::testing::cellsFrom;
using pager::testing::onlyCellsChanged;

namespace {

struct Entry {
    const char* name;
    std::string text;
    EditResult::Outcome outcome;
    std::string warning;
    int stored; // afterwards; starts as 0xD0
};

constexpr auto Stored = EditResult::Outcome::Stored;
constexpr auto Refused = EditResult::Outcome::Refused;
constexpr auto Unchanged = EditResult::Outcome::Unchanged;
const std::string kNotHex(kPhraseCalledNotHex);
const std::string kTooLong(kPhraseCalledTooLong);

class PhraseCalledEntryTest : public ::testing::TestWithParam<Entry> {};

} // namespace

TEST_P(PhraseCalledEntryTest, StoresTwoHexDigitsAndRefusesAnythingElse)
{
    const Entry& c = GetParam();
    EepromImage image;
    image.setCell(38, 0xD0);
    const EepromImage before = image;
    const EditResult result = enterPhraseCalled(image, c.text);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.warning, c.warning);
    EXPECT_EQ(image.cell(38), c.stored);
    EXPECT_TRUE(onlyCellsChanged(before, image, cellsFrom(38, 38)));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PhraseCalledEntryTest,
    ::testing::Values(Entry{"one_digit", "A", Stored, "", 0x0A}, Entry{"two_digits", "0A", Stored, "", 0x0A},
                      Entry{"lower_case", "ff", Stored, "", 0xFF}, Entry{"zero_disables", "00", Stored, "", 0},
                      Entry{"empty", "", Unchanged, "", 0xD0}, Entry{"not_hex", "G", Refused, kNotHex, 0xD0},
                      Entry{"three_digits", "123", Refused, kTooLong, 0xD0},
                      Entry{"three_with_a_non_hex", "12G", Refused, kNotHex, 0xD0},
                      Entry{"arabic_indic_three", "\xD9\xA3", Refused, kNotHex, 0xD0},
                      Entry{"full_width_three", "\xEF\xBC\x93", Refused, kNotHex, 0xD0},
                      Entry{"sign", "+1", Refused, kNotHex, 0xD0}, Entry{"space", " 1", Refused, kNotHex, 0xD0}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(PhraseCalledTextTest, ShowsTwoUpperCaseDigits)
{
    EepromImage image;
    for (auto [value, text] : {std::pair{0x0A, "0A"}, {0xD0, "D0"}, {0, "00"}, {255, "FF"}}) {
        image.setCell(38, value);
        EXPECT_EQ(phraseCalledText(image), text);
    }
}
