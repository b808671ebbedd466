#pragma once

#include "codecs/EditResult.h"
#include "core/EepromImage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pager {

// Identity data of the pager: the four capcodes, the access password, the
// password-modification flag and the serial-number area.

// --- Capcodes ---------------------------------------------------------------
// Slot i (0 to 3) uses addresses 8 + 4i (bit 7 enable, bits 0-6 capcode bits
// 16-22), 9 + 4i (bits 8-15) and 10 + 4i (bits 0-7); the fourth byte is left
// alone.

inline constexpr int kCapcodeSlots = 4;
inline constexpr std::uint32_t kCapcodeMax = 2097151; // 21 bits
// Lowest capcode accepted from the keyboard. The box is checked after every
// key, so a higher bound would refuse the first digit of most capcodes while
// they are being typed; every value from 0 up is encodable.
inline constexpr std::uint32_t kCapcodeMin = 0;

// Lowest capcode of a finished entry (a value given whole, as a production
// list's cell): the bound the out-of-range message names.
inline constexpr std::uint32_t kCapcodeLowest = 9;

inline constexpr const char* kCapcodeNotNumber = "Please insert a numeric!";
inline constexpr const char* kCapcodeOutOfRange = "Please insert a number between 9 to 2097151";

// The bits of a slot's first byte that hold capcode bits 16-22; bit 7 is its enable.
inline constexpr Byte kCapcodeHighMask = 0x7F;

// First address of a capcode slot.
constexpr int capcodeAddress(int slot) { return 8 + 4 * slot; }

// The capcode as stored: all seven low bits of the first byte are read, so an
// image can show up to 8388607. 0 for a slot outside 0..3.
std::uint32_t capcodeValue(const EepromImage& image, int slot);
// The capcode as its box shows it: at least 7 decimal digits, leading zeros.
std::string capcodeText(const EepromImage& image, int slot);

// Stores a capcode of at most kCapcodeMax: clears bits 5 and 6 of the first
// byte and keeps its enable bit. Returns false (and stores nothing) for a
// larger value or a slot outside 0..3.
bool setCapcodeValue(EepromImage& image, int slot, std::uint32_t value);

// The capcode box's text after a key release: empty text changes nothing; a
// text that does not read as a number or lies outside kCapcodeMin..kCapcodeMax
// is refused; otherwise the value, taken to the nearest whole number, is stored.
EditResult enterCapcode(EepromImage& image, int slot, std::string_view text);

// A capcode given whole in decimal digits (spaces around aside), as a
// production list holds it: the value, or the capcode box's message when it
// is not a number or lies outside kCapcodeLowest..kCapcodeMax.
struct CapcodeReading {
    std::optional<std::uint32_t> value;
    std::string message;
};
CapcodeReading readWholeCapcode(std::string_view text);

// --- Password ---------------------------------------------------------------
// Four decimal digits, one per byte at addresses 4 to 7, first digit at 4.

inline constexpr int kPasswordAddress = 4;
inline constexpr int kPasswordDigits = 4;
inline constexpr const char* kPasswordNotDecimal = "Please insert a decimal numeric!";
inline constexpr const char* kPasswordOutOfRange = "Please insert a number between 0000 to 9999";

// The decimal forms of the four bytes, in address order ("0042").
std::string passwordText(const EepromImage& image);

// The password box's text after a key release: empty text changes nothing;
// otherwise the digits are right-aligned into the four bytes, missing leading
// digits being 0. Refused: not a number or not plain digits ("Please insert a
// decimal numeric!"); below 0, above 9999 or longer than 4 characters ("Please
// insert a number between 0000 to 9999").
EditResult enterPassword(EepromImage& image, std::string_view text);

// --- Password modification flag ---------------------------------------------
inline constexpr int kPasswordModificationAddress = 28;
inline constexpr int kFlagOnValue = 14;

// On whenever address 28 is not 0.
bool passwordModificationOn(const EepromImage& image);
// Stores 14 (on) or 0 (off) at address 28.
void setPasswordModification(EepromImage& image, bool on);

// --- Serial number ----------------------------------------------------------
// Twelve character bytes at 120 to 131; their sum modulo 65536 is kept with
// its high byte at 132 and its low byte at 133.

inline constexpr int kSerialAddress = 120;
inline constexpr int kSerialLength = 12;
inline constexpr int kSerialCheckHighAddress = 132;
inline constexpr int kSerialCheckLowAddress = 133;

// The sum of the bytes 120 to 131, modulo 65536.
int SerialChecksum(const EepromImage& image);
// True when both check bytes match the sum.
bool serialAreaValid(const EepromImage& image);
// The twelve bytes, one char per byte as stored (the window shows them as
// Latin-1), when the area is valid; empty otherwise.
std::string serialText(const EepromImage& image);
// Writes the check bytes 132 and 133 for the serial number now in 120 to 131.
void stampSerialChecksum(EepromImage& image);

} // namespace pager
