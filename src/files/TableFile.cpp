#include "files/TableFile.h"

#include <algorithm>

namespace pager {

TableFile decodeTableFile(std::span<const Byte> bytes)
{
    TableFile table;
    const std::size_t imageBytes = std::min(bytes.size(), table.image.size());
    std::copy_n(bytes.begin(), imageBytes, table.image.begin());
    if (bytes.size() > kTableBandOffset)
        table.bandIndex = bytes[kTableBandOffset];
    if (bytes.size() > kTableMultiplierOffset)
        table.pllMultiplier = bytes[kTableMultiplierOffset];
    return table;
}

TableFileBytes encodeTableFile(const EepromImage::Bytes& image, Byte bandIndex, Byte pllMultiplier)
{
    TableFileBytes bytes{};
    std::copy(image.begin(), image.end(), bytes.begin());
    bytes[kTableBandOffset] = bandIndex;
    bytes[kTableMultiplierOffset] = pllMultiplier;
    return bytes;
}

} // namespace pager
