#pragma once

#include "core/EepromImage.h"

namespace pager {

// Where the programming board's two bus lines sit on the parallel port. The
// board inverts both lines: a 1 in the data register pulls its line low, and
// the status bit reads 1 while the data line is low.
struct LptLineAssignment {
    Byte clockLowBit;  // data register: 1 pulls the clock (SCL) low, 0 releases it
    Byte dataLowBit;   // data register: 1 pulls the data line (SDA) low, 0 releases it
    Byte unusedBits;   // data register bits without a bus line: always written as 1
    Byte dataInLowBit; // status register: 1 while the data line is low

    // The data-register value that leaves the clock and data lines as asked.
    constexpr Byte dataRegister(bool clockHigh, bool dataHigh) const
    {
        return static_cast<Byte>(unusedBits | (clockHigh ? 0 : clockLowBit) | (dataHigh ? 0 : dataLowBit));
    }
    constexpr bool clockHighIn(Byte dataRegisterValue) const { return (dataRegisterValue & clockLowBit) == 0; }
    constexpr bool dataHighIn(Byte dataRegisterValue) const { return (dataRegisterValue & dataLowBit) == 0; }
    constexpr bool dataLowInStatus(Byte status) const { return (status & dataInLowBit) != 0; }
};

// The board: clock on data bit 0, data out on data bit 1, data in on status bit 3.
inline constexpr LptLineAssignment kBoardLines{0x01, 0x02, 0xFC, 0x08};

// The data-register values the bus conditions are made of.
inline constexpr Byte kLinesReleased = kBoardLines.dataRegister(true, true);  // 252: bus idle
inline constexpr Byte kDataLow = kBoardLines.dataRegister(true, false);       // 254: clock high, data low
inline constexpr Byte kLinesLow = kBoardLines.dataRegister(false, false);     // 255: both pulled low

} // namespace pager
