#include "core/EepromImage.h"
#include "core/Rounding.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <ostream>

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

TEST(RoundingTest, HalvesGoToTheEvenNeighbour)
{
    EXPECT_EQ(pager::nearest(16.6), 17);
    EXPECT_EQ(pager::nearest(2.5), 2);
    EXPECT_EQ(pager::nearest(3.5), 4);
    EXPECT_EQ(pager::nearest(-2.5), -2);
    EXPECT_EQ(pager::nearest(-1.6), -2);
    EXPECT_EQ(pager::nearest(10240.0), 10240);
}
