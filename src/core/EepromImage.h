#pragma once

#include <array>
#include <cstdint>

namespace pager {

using Byte = std::uint8_t;

// The working copy of the pager's 256-byte configuration memory. Address n of
// the image is address n of the pager. A cell holds a byte, so every value a
// codec stores is already whole and in range.
class EepromImage {
public:
    static constexpr int kSize = 256;
    using Bytes = std::array<Byte, kSize>;

    EepromImage() { m_cells.fill(0); }
    explicit EepromImage(const Bytes& bytes) : m_cells(bytes) {}

    Byte cell(int addr) const;
    void setCell(int addr, int value);

    // Bit-field access to one cell: `bit` is the lowest bit of the field,
    // `width` its number of bits (bit + width <= 8).
    Byte GetField(int addr, int bit, int width) const;
    // Stores `value` into the field and keeps the cell's other bits.
    void SetField(int addr, int bit, int value, int width);

    const Bytes& bytes() const { return m_cells; }
    Bytes& bytes() { return m_cells; }

    friend bool operator==(const EepromImage&, const EepromImage&) = default;

private:
    Bytes m_cells;
};

// A cell taken as a byte. Cells are bytes already; kept as the single place
// where table files, frames and bus transfers take their bytes from.
inline Byte CellByte(const EepromImage& image, int addr) { return image.cell(addr); }

} // namespace pager
