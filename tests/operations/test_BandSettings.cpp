// Band presets, the spacing lists and band recognition below the window.
#include "operations/BandSettings.h"

#include "core/DefaultImage.h"

#include <gtest/gtest.h>

using namespace pager;

namespace {

AppState startState()
{
    AppState state(LinkKind::Usb);
    state.image = DefaultImage();
    SpacingDisplay display;
    applyBandPreset(state, 4, 0, display);
    return state;
}

// Addresses the frequency and its words live at (and bit 6 of 32).
bool isFrequencyByte(int address) { return address == 3 || (address >= 48 && address <= 61) || address == 32; }

} // namespace

TEST(BandSettingsTest, TheStartBandTunes153MHzOnTheDefaultImage)
{
    const AppState state = startState();
    const int tuned[] = {0x01, 0x05, 0x03, 0x00, 0x00, 0x00, 0x00, 0x50, 0x03, 0x36, 0x80, 0x97, 0x82, 0xF1};
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(state.image.cell(48 + i), tuned[i]) << 48 + i;
    EXPECT_EQ(state.image.cell(3), 0);
    EXPECT_EQ(state.band, 4);
    EXPECT_EQ(state.pllMultiplier, 1);
    EXPECT_FLOAT_EQ(state.channelSpacingKHz, 1.25f);
}

struct PresetCase {
    int band;
    int combo130Entry;
    std::uint8_t multiplier;
    float spacingKHz;
    std::optional<bool> frequencyModificationShown;
};

class BandPresetTest : public ::testing::TestWithParam<PresetCase> {};

TEST_P(BandPresetTest, ChangesOnlyTheFrequencyAndItsWords)
{
    const PresetCase& c = GetParam();
    AppState state = startState();
    const EepromImage before = state.image;
    SpacingDisplay display;
    const EditResult result = applyBandPreset(state, c.band, c.combo130Entry, display);
    EXPECT_TRUE(result.isStored());
    EXPECT_EQ(state.band, c.band);
    EXPECT_EQ(state.pllMultiplier, c.multiplier);
    EXPECT_FLOAT_EQ(state.channelSpacingKHz, c.spacingKHz);
    EXPECT_EQ(display.frequencyModificationShown, c.frequencyModificationShown);
    for (int a = 0; a < EepromImage::kSize; ++a)
        if (!isFrequencyByte(a)) {
            EXPECT_EQ(state.image.cell(a), before.cell(a)) << "address " << a;
        }
}

INSTANTIATE_TEST_SUITE_P(Bands, BandPresetTest,
                         ::testing::Values(PresetCase{0, 0, 5, 12.5f, std::nullopt},
                                           PresetCase{1, 0, 5, 12.5f, std::nullopt},
                                           PresetCase{2, 0, 3, 12.5f, std::nullopt},
                                           PresetCase{3, 0, 3, 12.5f, std::nullopt},
                                           PresetCase{4, 0, 1, 1.25f, true},
                                           PresetCase{5, 0, 1, 2.5f, std::nullopt},   // "5KHz"
                                           PresetCase{5, 2, 1, 12.5f, std::nullopt})); // "Auto"

TEST(BandSettingsTest, Band137SpacingReencodesTheBoxOnTheNewGridWithoutACheck)
{
    AppState state = startState();
    SpacingDisplay display;
    ASSERT_TRUE(commitFrequencyText(state, "15300125", 0).isStored());
    ASSERT_TRUE(selectChannel137Spacing(state, 1, "15300125", display));
    EXPECT_FLOAT_EQ(state.channelSpacingKHz, 6.25f);
    // Digits keep 1, 5, 3, 0, 0, 1, 2; the divider is truncated to the 6.25 kHz grid.
    const int digits[] = {1, 5, 3, 0, 0, 1, 2};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(state.image.cell(48 + i), digits[i]);
    EXPECT_EQ(state.image.cell(56), 0x00);
    EXPECT_EQ(state.image.cell(57), 0xA4);
    EXPECT_EQ(state.image.cell(58), 0x80);
    EXPECT_EQ(state.image.GetField(32, 6, 1), 1);
    EXPECT_EQ(display.frequencyModificationShown, true);
    EXPECT_FALSE(selectChannel137Spacing(state, -1, "15300125", display));
}

TEST(BandSettingsTest, Band130ListSwitchesFrequencyModificationAndResetsTheMultiplier)
{
    AppState state = startState();
    state.pllMultiplier = 3;
    for (auto [entry, on] : {std::pair{0, true}, {1, true}, {2, false}}) {
        SpacingDisplay display;
        ASSERT_TRUE(selectCombo130Spacing(state, entry, display));
        EXPECT_EQ(state.image.GetField(32, 6, 1), on ? 1 : 0) << entry;
        EXPECT_EQ(display.frequencyModificationShown, on);
        EXPECT_EQ(state.pllMultiplier, 1);
    }
    SpacingDisplay display;
    EXPECT_FALSE(selectCombo130Spacing(state, -1, display));
}

TEST(BandSettingsTest, ARefusedFrequencySetsThePendingErrorAndAnEmptyBoxClearsIt)
{
    AppState state = startState();
    const EepromImage before = state.image;
    EXPECT_TRUE(commitFrequencyText(state, "17500010", 0).isRefused());
    EXPECT_TRUE(state.frequencyErrorPending);
    EXPECT_EQ(state.image, before);
    EXPECT_FALSE(commitFrequencyText(state, "", 0).isRefused());
    EXPECT_FALSE(state.frequencyErrorPending);
}

struct RecogniseCase {
    const char* name;
    Byte byte48, byte55, byte59;
    std::optional<int> band;
    std::uint8_t multiplier; // after recognition, from a start of 7
    bool showsFrequencyModification;
};

class RecogniseBandTest : public ::testing::TestWithParam<RecogniseCase> {};

TEST_P(RecogniseBandTest, PicksBandAndMultiplierFromTheImage)
{
    const RecogniseCase& c = GetParam();
    AppState state(LinkKind::Usb);
    state.band = 3;
    state.pllMultiplier = 7;
    state.image.setCell(48, c.byte48);
    state.image.setCell(55, c.byte55);
    state.image.setCell(59, c.byte59);
    const RecognisedBand recognised = RecogniseBand(state);
    EXPECT_EQ(recognised.band, c.band);
    EXPECT_EQ(state.band, c.band.value_or(3));
    EXPECT_EQ(state.pllMultiplier, c.multiplier);
    EXPECT_EQ(recognised.showFrequencyModification, c.showsFrequencyModification);
}

INSTANTIATE_TEST_SUITE_P(
    Images, RecogniseBandTest,
    ::testing::Values(RecogniseCase{"INCD zero means 130 band", 8, 0, 0, 5, 1, false},
                      RecogniseCase{"layout mark 23 means 130 band", 1, 8, 23, 5, 1, false},
                      RecogniseCase{"first digit 1", 1, 80, 151, 4, 1, true},
                      RecogniseCase{"first digit 2", 2, 8, 0, 3, 3, true},
                      RecogniseCase{"first digit 4", 4, 8, 0, 2, 3, true},
                      RecogniseCase{"first digit 8", 8, 8, 0, 1, 5, true},
                      RecogniseCase{"first digit 9", 9, 8, 0, 0, 5, true},
                      RecogniseCase{"first digit 3 leaves the band", 3, 8, 0, std::nullopt, 7, true}),
    [](const auto& tested) {
        std::string name = tested.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });
