#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pager {

// Which spacing list a band shows beside "Channel:".
enum class SpacingList { None, Channel137, Combo130 };

// How a band keeps its frequency in the synthesizer words of the image.
enum class SynthLayout {
    Direct,    // words scaled by the PLL multiplier
    Layout137, // "137-175MHz"
    Layout130, // "130-180MHz-GP(RoHS)"
};

// One entry of the band list "Range Of Frequency".
struct BandPreset {
    std::string_view text;               // entry text; its digits give the band limits
    std::uint8_t pllMultiplier;          // MUTL
    std::optional<float> spacingKHz;     // set by choosing the band (band 5: from its list)
    SpacingList spacingList;
    std::string_view defaultFrequency;   // tens of hertz
    SynthLayout layout;
};

inline constexpr int kBandCount = 6;
inline constexpr int kStartBand = 4;

inline constexpr std::array<BandPreset, kBandCount> kBandPresets{{
    {"929-932MHz", 5, 12.5f, SpacingList::None, "93101250", SynthLayout::Direct},
    {"860-872MHz", 5, 12.5f, SpacingList::None, "86825000", SynthLayout::Direct},
    {"400-499MHz", 3, 12.5f, SpacingList::None, "45400000", SynthLayout::Direct},
    {"278-286MHz", 3, 12.5f, SpacingList::None, "28501250", SynthLayout::Direct},
    {"137-175MHz", 1, 1.25f, SpacingList::Channel137, "15300000", SynthLayout::Layout137},
    {"130-180MHz-GP(RoHS)", 1, std::nullopt, SpacingList::Combo130, "15300000", SynthLayout::Layout130},
}};

// The preset of entry `band`; nothing outside the list.
constexpr const BandPreset* bandPreset(int band)
{
    return band >= 0 && band < kBandCount ? &kBandPresets[static_cast<std::size_t>(band)] : nullptr;
}

// The spacing list entry `band` shows; none outside the list.
constexpr SpacingList spacingListOf(int band)
{
    const BandPreset* preset = bandPreset(band);
    return preset ? preset->spacingList : SpacingList::None;
}

// Entries of the two spacing lists.
inline constexpr std::array<std::string_view, 2> kChannel137Entries{"1.25KHz", "6.25KHz"};
inline constexpr std::array<std::string_view, 3> kCombo130Entries{"5KHz", "6.25KHz", "Auto"};

} // namespace pager
