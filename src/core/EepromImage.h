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

    // Every access below checks its arguments in every build and throws
    // std::out_of_range for an address outside 0..255, a field that does not
    // lie within one byte or a value that does not fit where it goes. Nothing
    // is changed when it throws, and no memory outside the image is touched.

    Byte cell(int addr) const;
    // Stores a whole byte; `value` 0..255.
    void setCell(int addr, int value);

    // Bit-field access to one cell: `bit` is the lowest bit of the field
    // (0..7), `width` its number of bits (1..8, bit + width <= 8).
    Byte GetField(int addr, int bit, int width) const;
    // Stores `value` (0 .. 2^width - 1) into the field and keeps the cell's
    // other bits. A wider value would spill into the neighbouring bits, so it
    // is refused rather than cut.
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
