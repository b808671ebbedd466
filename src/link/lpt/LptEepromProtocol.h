#pragma once

#include "core/EepromImage.h"

namespace pager {

// The serial EEPROM on the board's two-wire bus (24Cxx family) as the
// program addresses it: a control byte with the device type 1010, three block
// bits and the read bit, then the low eight bits of the memory address.

inline constexpr Byte kDeviceTypeBits = 0xA0;
inline constexpr Byte kReadBit = 0x01;

// Address bits 8 to 10 moved to bits 1 to 3 of the control byte; always 0 for
// the pager's 256 bytes.
constexpr Byte blockBits(int address) { return static_cast<Byte>((address & 0x700) / 128); }
constexpr Byte writeControlByte(int address) { return static_cast<Byte>(kDeviceTypeBits | blockBits(address)); }
constexpr Byte readControlByte(int address) { return static_cast<Byte>(writeControlByte(address) | kReadBit); }
constexpr Byte wordAddress(int address) { return static_cast<Byte>(address & 0xFF); }

// One write transaction stores at most one page: eight bytes aligned on a
// multiple of 8. More bytes would wrap round within the page.
inline constexpr int kPageSize = 8;

} // namespace pager
