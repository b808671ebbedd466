#pragma once

#include "core/EepromImage.h"
#include "core/PagerModel.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace pager {

// A table file (.tbl) holds a whole pager configuration in 258 bytes, with no
// header and no check bytes:
//   0..255  the image, one byte per address in address order
//   256     index of the selected entry of the band list (0 to 5)
//   257     the PLL multiplier (1, 3 or 5)
inline constexpr std::size_t kTableFileSize = 258;
inline constexpr std::size_t kTableBandOffset = 256;
inline constexpr std::size_t kTableMultiplierOffset = 257;

using TableFileBytes = std::array<Byte, kTableFileSize>;

// What a table file holds. A file shorter than 258 bytes gives 0 for the
// image bytes it lacks and no band or multiplier where those bytes are missing.
struct TableFile {
    EepromImage::Bytes image{};
    std::optional<Byte> bandIndex;     // the 257th byte, when the file has one
    std::optional<Byte> pllMultiplier; // the 258th byte, when the file has one

    friend bool operator==(const TableFile&, const TableFile&) = default;
};

// The contents of a file from its bytes: only the first 258 count, whatever follows is ignored.
TableFile decodeTableFile(std::span<const Byte> bytes);

// The 258 bytes saved for an image, a band-list index and a PLL multiplier.
TableFileBytes encodeTableFile(const EepromImage::Bytes& image, Byte bandIndex, Byte pllMultiplier);


} // namespace pager
