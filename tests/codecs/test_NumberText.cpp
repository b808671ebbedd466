#include "codecs/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

struct NumberCase {
    std::string text;
    std::optional<double> value;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ReadNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumberTest, ReadsWhatATechnicianTypesAsANumber)
{
    const auto& c = GetParam();
    const auto value = pager::readNumber(c.text);
    ASSERT_EQ(value.has_value(), c.value.has_value());
    if (c.value) {
        EXPECT_DOUBLE_EQ(*value, *c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Accepted, ReadNumberTest,
    ::testing::Values(NumberCase{"0", 0.0}, NumberCase{"0000123", 123.0}, NumberCase{"2097151", 2097151.0},
                      NumberCase{"8.3", 8.3}, NumberCase{"8.", 8.0}, NumberCase{".5", 0.5},
                      NumberCase{"-5", -5.0}, NumberCase{"+5", 5.0}, NumberCase{" 12 ", 12.0},
                      NumberCase{"\t7", 7.0}, NumberCase{"-0", 0.0}));

INSTANTIATE_TEST_SUITE_P(
    Refused, ReadNumberTest,
    ::testing::Values(NumberCase{"", std::nullopt}, NumberCase{"   ", std::nullopt}, NumberCase{"-", std::nullopt},
                      NumberCase{"+", std::nullopt}, NumberCase{".", std::nullopt}, NumberCase{"-.", std::nullopt},
                      NumberCase{"1e3", std::nullopt}, NumberCase{"1E3", std::nullopt},
                      NumberCase{"&H10", std::nullopt}, NumberCase{"0x10", std::nullopt},
                      NumberCase{"1,000", std::nullopt}, NumberCase{"8,3", std::nullopt},
                      NumberCase{"1.2.3", std::nullopt}, NumberCase{"1 2", std::nullopt},
                      NumberCase{"- 5", std::nullopt}, NumberCase{"--5", std::nullopt},
                      NumberCase{"+-5", std::nullopt}, NumberCase{"$5", std::nullopt},
                      NumberCase{"5-", std::nullopt}, NumberCase{"inf", std::nullopt},
                      NumberCase{"nan", std::nullopt}, NumberCase{"12a", std::nullopt}));

TEST(ReadNumberExtremesTest, HugeWholePartsReadAsInfinityAndTinyFractionsAsZero)
{
    const std::string huge(400, '9');
    const auto big = pager::readNumber(huge);
    ASSERT_TRUE(big);
    EXPECT_TRUE(std::isinf(*big) && *big > 0);
    const auto negative = pager::readNumber("-" + huge);
    ASSERT_TRUE(negative);
    EXPECT_TRUE(std::isinf(*negative) && *negative < 0);

    const auto tiny = pager::readNumber("0." + std::string(400, '0') + "1");
    ASSERT_TRUE(tiny);
    EXPECT_EQ(*tiny, 0.0);
}

TEST(PlainDigitsTest, OnlyDigitsWithSpacesAroundThem)
{
    for (const char* yes : {"0", "0042", " 12 ", "9999"})
        EXPECT_TRUE(pager::isPlainDigits(yes)) << yes;
    for (const char* no : {"", "  ", "+1", "-1", "1.0", "1e3", "1,0", "1 2", "&H1"})
        EXPECT_FALSE(pager::isPlainDigits(no)) << no;
}

} // namespace
