#include "core/EepromImage.h"

#include <stdexcept>
#include <string>

namespace pager {

namespace {

int fieldMask(int width) { return (1 << width) - 1; }

std::size_t checkedAddress(int addr)
{
    if (addr < 0 || addr >= EepromImage::kSize)
        throw std::out_of_range("pager memory address outside 0..255: " + std::to_string(addr));
    return static_cast<std::size_t>(addr);
}

void checkField(int bit, int width)
{
    if (bit < 0 || width < 1 || bit > 8 || width > 8 - bit)
        throw std::out_of_range("bit field outside a byte: bit " + std::to_string(bit) + ", width "
                                + std::to_string(width));
}

} // namespace

Byte EepromImage::cell(int addr) const { return m_cells[checkedAddress(addr)]; }

void EepromImage::setCell(int addr, int value)
{
    const std::size_t index = checkedAddress(addr);
    if (value < 0 || value > 255)
        throw std::out_of_range("cell value outside 0..255: " + std::to_string(value));
    m_cells[index] = static_cast<Byte>(value);
}

Byte EepromImage::GetField(int addr, int bit, int width) const
{
    checkField(bit, width);
    return static_cast<Byte>((cell(addr) >> bit) & fieldMask(width));
}

void EepromImage::SetField(int addr, int bit, int value, int width)
{
    checkField(bit, width);
    const std::size_t index = checkedAddress(addr);
    if (value < 0 || value > fieldMask(width))
        throw std::out_of_range("value " + std::to_string(value) + " does not fit a field of width "
                                + std::to_string(width));
    const int clear = (fieldMask(width) << bit) ^ 0xFF;
    m_cells[index] = static_cast<Byte>((m_cells[index] & clear) | (value << bit));
}

} // namespace pager
