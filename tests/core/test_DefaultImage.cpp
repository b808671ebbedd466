#include "core/BandPreset.h"
#include "core/DefaultImage.h"

#include <gtest/gtest.h>

#include <string>

namespace {
std::string text(const pager::EepromImage& image, int from, int count)
{
    std::string s;
    for (int a = from; a < from + count; ++a)
        s += static_cast<char>(image.cell(a));
    return s;
}
} // namespace

TEST(DefaultImageTest, HoldsTheBuiltInConfiguration)
{
    const auto image = pager::DefaultImage();
    EXPECT_EQ(text(image, 96, 10), "TQM07V5.09");
    EXPECT_EQ(text(image, 120, 11), "Zelk0000000");
    EXPECT_EQ(image.cell(131), 0x0C);
    EXPECT_EQ(image.cell(132), 0x0C);
    EXPECT_EQ(image.cell(133), 0x0C);
    // capcode slots: 1234567 = 0x12D687, only the first enabled
    EXPECT_EQ(image.cell(8), 0x92);
    for (int slot : {12, 16, 20})
        EXPECT_EQ(image.cell(slot), 0x12);
    EXPECT_EQ(image.cell(32), 0xE1);
    EXPECT_EQ(image.cell(36), 0x66);
    EXPECT_EQ(image.cell(38), 0xD0);
    EXPECT_EQ(image.cell(63), 0x51);
    EXPECT_EQ(image.cell(95), 0x0C);
    for (int a = 136; a < 256; ++a)
        EXPECT_EQ(image.cell(a), 0x0C) << "address " << a;
}

TEST(BandPresetTest, EveryBandHasItsDefaultFrequencyInsideItsLimits)
{
    for (const auto& band : pager::kBandPresets) {
        const int lower = std::stoi(std::string(band.text.substr(0, 3))) * 100000;
        const int upper = std::stoi(std::string(band.text.substr(4, 3))) * 100000;
        const int f = std::stoi(std::string(band.defaultFrequency));
        EXPECT_LE(lower, f) << band.text;
        EXPECT_LE(f, upper) << band.text;
    }
    EXPECT_EQ(pager::kBandPresets[pager::kStartBand].text, "137-175MHz");
}
