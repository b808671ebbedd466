#include "core/EepromImage.h"
#include "core/Rounding.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <functional>
#include <iomanip>
#include <ostream>
#include <stdexcept>

using pager::EepromImage;

namespace {

// A cell value as the two hex digits it is usually written with, e.g. 0xE1.
void printCell(int value, std::ostream* os)
{
    *os << "0x" << std::hex << std::uppercase << std::setw(2) << std::setfill('0') << value << std::dec
        << std::nouppercase << std::setfill(' ');
}

} // namespace

struct GetFieldCase {
    int cell, bit, width, expected;
};

void PrintTo(const GetFieldCase& c, std::ostream* os)
{
    *os << "cell ";
    printCell(c.cell, os);
    *os << " bit " << c.bit << " width " << c.width;
}

class GetFieldTest : public ::testing::TestWithParam<GetFieldCase> {};

TEST_P(GetFieldTest, ReadsTheFieldOnly)
{
    const auto c = GetParam();
    EepromImage image;
    image.setCell(36, c.cell);
    EXPECT_EQ(image.GetField(36, c.bit, c.width), c.expected);
    EXPECT_EQ(image.cell(36), c.cell) << "GetField must not change the cell";
}

INSTANTIATE_TEST_SUITE_P(Fields, GetFieldTest,
                         ::testing::Values(GetFieldCase{0xE1, 6, 1, 1}, GetFieldCase{0xC5, 6, 2, 3},
                                           GetFieldCase{0xC5, 0, 2, 1}, GetFieldCase{0x80, 7, 1, 1},
                                           GetFieldCase{0x7F, 7, 1, 0}, GetFieldCase{0xAB, 0, 8, 0xAB},
                                           GetFieldCase{0x30, 4, 2, 3}));

struct SetFieldCase {
    int before, bit, value, width, after;
};

void PrintTo(const SetFieldCase& c, std::ostream* os)
{
    *os << "cell ";
    printCell(c.before, os);
    *os << " bit " << c.bit << " width " << c.width << " value " << c.value;
}

class SetFieldTest : public ::testing::TestWithParam<SetFieldCase> {};

TEST_P(SetFieldTest, StoresTheFieldAndKeepsTheOtherBits)
{
    const auto c = GetParam();
    EepromImage image;
    image.setCell(36, c.before);
    image.setCell(35, 0x5A);
    image.setCell(37, 0xA5);
    image.SetField(36, c.bit, c.value, c.width);
    EXPECT_EQ(image.cell(36), c.after);
    EXPECT_EQ(image.cell(35), 0x5A);
    EXPECT_EQ(image.cell(37), 0xA5);
}

INSTANTIATE_TEST_SUITE_P(Fields, SetFieldTest,
                         ::testing::Values(SetFieldCase{0x0F, 6, 2, 2, 0x8F}, SetFieldCase{0xFF, 6, 0, 2, 0x3F},
                                           SetFieldCase{0xE0, 0, 1, 1, 0xE1}, SetFieldCase{0xFF, 7, 0, 1, 0x7F},
                                           SetFieldCase{0x00, 7, 1, 1, 0x80}, SetFieldCase{0x66, 0, 0, 2, 0x64},
                                           SetFieldCase{0x12, 0, 0xAB, 8, 0xAB}));

TEST(EepromImageTest, EveryFieldRoundTripsThroughSetAndGet)
{
    EepromImage image;
    for (int width = 1; width <= 2; ++width)
        for (int bit = 0; bit + width <= 8; ++bit)
            for (int value = 0; value < (1 << width); ++value) {
                image.setCell(10, 0x96);
                image.SetField(10, bit, value, width);
                EXPECT_EQ(image.GetField(10, bit, width), value);
                const int others = ~(((1 << width) - 1) << bit) & 0xFF;
                EXPECT_EQ(image.cell(10) & others, 0x96 & others);
            }
}

// An access the image cannot serve: an address outside it, a field that does
// not lie within one byte, a value that does not fit. It fails in every build.
struct BadAccessCase {
    const char* name;
    std::function<void(EepromImage&)> access;
};

void PrintTo(const BadAccessCase& c, std::ostream* os) { *os << c.name; }

class BadAccessTest : public ::testing::TestWithParam<BadAccessCase> {};

TEST_P(BadAccessTest, ThrowsOutOfRangeAndChangesNothing)
{
    EepromImage::Bytes pattern{};
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<pager::Byte>(i * 37 + 11);
    EepromImage image(pattern);
    EXPECT_THROW(GetParam().access(image), std::out_of_range);
    EXPECT_EQ(image.bytes(), pattern);
}

INSTANTIATE_TEST_SUITE_P(
    Accesses, BadAccessTest,
    ::testing::Values(
        BadAccessCase{"ReadBelowAddress0", [](EepromImage& i) { (void)i.cell(-1); }},
        BadAccessCase{"ReadAddress256", [](EepromImage& i) { (void)i.cell(256); }},
        BadAccessCase{"ReadLowestInt", [](EepromImage& i) { (void)i.cell(INT_MIN); }},
        BadAccessCase{"StoreAtAddress256", [](EepromImage& i) { i.setCell(256, 1); }},
        BadAccessCase{"StoreBelowAddress0", [](EepromImage& i) { i.setCell(-1, 1); }},
        BadAccessCase{"StoreValue256", [](EepromImage& i) { i.setCell(3, 256); }},
        BadAccessCase{"StoreNegativeValue", [](EepromImage& i) { i.setCell(3, -1); }},
        BadAccessCase{"GetFieldAtAddress256", [](EepromImage& i) { (void)i.GetField(256, 0, 1); }},
        BadAccessCase{"GetFieldBit8", [](EepromImage& i) { (void)i.GetField(3, 8, 1); }},
        BadAccessCase{"GetFieldNegativeBit", [](EepromImage& i) { (void)i.GetField(3, -1, 1); }},
        BadAccessCase{"GetFieldWidth0", [](EepromImage& i) { (void)i.GetField(3, 0, 0); }},
        BadAccessCase{"GetFieldWidth9", [](EepromImage& i) { (void)i.GetField(3, 0, 9); }},
        BadAccessCase{"GetFieldAcrossTheByte", [](EepromImage& i) { (void)i.GetField(3, 7, 2); }},
        BadAccessCase{"GetFieldHugeBit", [](EepromImage& i) { (void)i.GetField(3, INT_MAX, 1); }},
        BadAccessCase{"GetFieldHugeWidth", [](EepromImage& i) { (void)i.GetField(3, 1, INT_MAX); }},
        BadAccessCase{"SetFieldAtAddress300", [](EepromImage& i) { i.SetField(300, 0, 1, 1); }},
        BadAccessCase{"SetFieldBelowAddress0", [](EepromImage& i) { i.SetField(-5, 0, 1, 1); }},
        BadAccessCase{"SetFieldAcrossTheByte", [](EepromImage& i) { i.SetField(3, 7, 1, 2); }},
        BadAccessCase{"SetFieldValueTooWide", [](EepromImage& i) { i.SetField(3, 4, 4, 2); }},
        BadAccessCase{"SetFieldValueSpillsOverTheTop", [](EepromImage& i) { i.SetField(3, 6, 5, 2); }},
        BadAccessCase{"SetFieldNegativeValue", [](EepromImage& i) { i.SetField(3, 0, -1, 1); }},
        BadAccessCase{"SetFieldHugeWidth", [](EepromImage& i) { i.SetField(3, 0, 1, INT_MAX); }}),
    [](const ::testing::TestParamInfo<BadAccessCase>& param) { return std::string(param.param.name); });

// Values with no whole number in the 64-bit range give none, instead of a
// conversion the language leaves undefined.
TEST(RoundingTest, NoWholeNumberOutsideTheRange)
{
    const double kTwoTo63 = 9223372036854775808.0;
    const double none[] = {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e300, kTwoTo63, -kTwoTo63 * 2};
    for (const double x : none) {
        EXPECT_FALSE(pager::nearestWhole(x).has_value()) << x;
        EXPECT_THROW(pager::nearest(x), std::out_of_range) << x;
    }
    EXPECT_EQ(pager::nearestWhole(-kTwoTo63), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(pager::nearestWhole(kTwoTo63 - 1024.0), std::int64_t{9223372036854774784});
    EXPECT_EQ(pager::nearestWhole(0.4), 0);
}

TEST(RoundingTest, HalvesGoToTheEvenNeighbour)
{
    EXPECT_EQ(pager::nearest(16.6), 17);
    EXPECT_EQ(pager::nearest(2.5), 2);
    EXPECT_EQ(pager::nearest(3.5), 4);
    EXPECT_EQ(pager::nearest(-2.5), -2);
    EXPECT_EQ(pager::nearest(-1.6), -2);
    EXPECT_EQ(pager::nearest(10240.0), 10240);
}
