#include "core/EepromImage.h"

#include <cassert>

namespace pager {

namespace {
int fieldMask(int width) { return (1 << width) - 1; }
} // namespace

Byte EepromImage::cell(int addr) const
{
    assert(addr >= 0 && addr < kSize);
    return m_cells[static_cast<std::size_t>(addr)];
}

void EepromImage::setCell(int addr, int value)
{
    assert(addr >= 0 && addr < kSize);
    assert(value >= 0 && value <= 255);
    m_cells[static_cast<std::size_t>(addr)] = static_cast<Byte>(value);
}

Byte EepromImage::GetField(int addr, int bit, int width) const
{
    assert(bit >= 0 && width >= 1 && bit + width <= 8);
    return static_cast<Byte>((cell(addr) >> bit) & fieldMask(width));
}

void EepromImage::SetField(int addr, int bit, int value, int width)
{
    assert(bit >= 0 && width >= 1 && bit + width <= 8);
    // Callers always pass a value that fits its field; a wider value would
    // spill into the neighbouring bits, so it is an error, not a clamp.
    assert(value >= 0 && (value << bit) <= 255);
    const int clear = (fieldMask(width) << bit) ^ 0xFF;
    setCell(addr, (cell(addr) & clear) | ((value << bit) & 0xFF));
}

} // namespace pager
