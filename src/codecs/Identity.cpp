/*
 * Reads and writes the pager's identity cells in the image: capcodes in four slots of three used
 * bytes, four password digit bytes, the password-modification flag, and a twelve-byte serial
 * number guarded by a two-byte sum. The enter functions turn box text into an EditResult and store
 * only after every check has passed. The read functions format the stored bytes for display.
 */
#include "codecs/Identity.h"

#include "codecs/NumberText.h"
#include "core/Rounding.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace pager {

namespace {

bool validSlot(int slot) { return slot >= 0 && slot < kCapcodeSlots; }

} // namespace

std::uint32_t capcodeValue(const EepromImage& image, int slot)
{
    if (!validSlot(slot))
        return 0;
    const int addr = capcodeAddress(slot);
    // Masking with 0x7F drops the enable bit 7 so it never shows in the capcode.
    return (static_cast<std::uint32_t>(image.cell(addr) & kCapcodeHighMask) << 16)
        | (static_cast<std::uint32_t>(image.cell(addr + 1)) << 8)
        | static_cast<std::uint32_t>(image.cell(addr + 2));
}

std::string capcodeText(const EepromImage& image, int slot)
{
    char text[16];
    // %07u pads to seven digits but does not cut longer values such as 8 388 607.
    std::snprintf(text, sizeof text, "%07u", static_cast<unsigned>(capcodeValue(image, slot)));
    return text;
}

bool setCapcodeValue(EepromImage& image, int slot, std::uint32_t value)
{
    if (!validSlot(slot) || value > kCapcodeMax)
        return false;
    const int addr = capcodeAddress(slot);
    // Clearing bits 0-6 and ORing value >> 16, at most 31 for kCapcodeMax, keeps bit 7 and leaves
    // bits 5 and 6 zero.
    image.setCell(addr, static_cast<int>((image.cell(addr) & ~kCapcodeHighMask & 0xFF) | (value >> 16)));
    image.setCell(addr + 1, static_cast<int>((value >> 8) & 0xFF));
    image.setCell(addr + 2, static_cast<int>(value & 0xFF));
    return true;
}

EditResult enterCapcode(EepromImage& image, int slot, std::string_view text)
{
    // Empty text or a slot outside 0..3 changes nothing instead of being refused.
    if (text.empty() || !validSlot(slot))
        return EditResult::unchanged();
    const auto number = readNumber(text);
    if (!number)
        return EditResult::refused(kCapcodeNotNumber);
    // With kCapcodeMin at 0, each prefix of a capcode being typed passes this test and is stored.
    if (*number < kCapcodeMin || *number > kCapcodeMax)
        return EditResult::refused(kCapcodeOutOfRange);
    // Within range before rounding, so the whole value is within range too.
    setCapcodeValue(image, slot, static_cast<std::uint32_t>(nearest(*number)));
    return EditResult::stored();
}

CapcodeReading readWholeCapcode(std::string_view text)
{
    const std::string_view digits = trimSpaces(text);
    if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
        return {std::nullopt, kCapcodeNotNumber};
    std::uint64_t value = 0;
    // from_chars into 64 bits reports an overflow for over-long digit strings, which then gets the
    // out-of-range message like any other value that is too large.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value < kCapcodeLowest
        || value > kCapcodeMax)
        return {std::nullopt, kCapcodeOutOfRange};
    return {static_cast<std::uint32_t>(value), {}};
}

std::string passwordText(const EepromImage& image)
{
    std::string text;
    for (int i = 0; i < kPasswordDigits; ++i)
        text += std::to_string(image.cell(kPasswordAddress + i));
    return text;
}

EditResult enterPassword(EepromImage& image, std::string_view text)
{
    if (text.empty())
        return EditResult::unchanged();
    const auto number = readNumber(text);
    if (!number)
        return EditResult::refused(kPasswordNotDecimal);
    // Length is measured before trimming, so more than four characters is refused even if some of
    // them are spaces.
    if (*number < 0 || *number > 9999 || text.size() > static_cast<std::size_t>(kPasswordDigits))
        return EditResult::refused(kPasswordOutOfRange);
    // Runs after the range test, so a text that reads as a number in range but is not plain digits
    // gets the decimal message.
    if (!isPlainDigits(text))
        return EditResult::refused(kPasswordNotDecimal);

    // Right-align the digits; at most four remain once the spaces are gone.
    const std::string_view digits = trimSpaces(text);
    // '42' gives a padding of 2 and stores 0, 0, 4, 2 at addresses 4 to 7.
    const int padding = kPasswordDigits - static_cast<int>(digits.size());
    for (int i = 0; i < kPasswordDigits; ++i) {
        const int digit = i < padding ? 0 : digits[static_cast<std::size_t>(i - padding)] - '0';
        image.setCell(kPasswordAddress + i, digit);
    }
    return EditResult::stored();
}

bool passwordModificationOn(const EepromImage& image)
{
    return image.cell(kPasswordModificationAddress) != 0;
}

void setPasswordModification(EepromImage& image, bool on)
{
    image.setCell(kPasswordModificationAddress, on ? kFlagOnValue : 0);
}

int SerialChecksum(const EepromImage& image)
{
    int sum = 0;
    for (int i = 0; i < kSerialLength; ++i)
        sum += image.cell(kSerialAddress + i);
    return sum % 65536;
}

bool serialAreaValid(const EepromImage& image)
{
    const int sum = SerialChecksum(image);
    // The high and low check bytes are compared separately with the upper and lower 8 bits of the
    // sum.
    return image.cell(kSerialCheckHighAddress) == (sum >> 8) && image.cell(kSerialCheckLowAddress) == (sum & 0xFF);
}

std::string serialText(const EepromImage& image)
{
    // An area whose check bytes do not match yields empty text rather than its raw bytes.
    if (!serialAreaValid(image))
        return {};
    std::string text;
    for (int i = 0; i < kSerialLength; ++i)
        text += static_cast<char>(image.cell(kSerialAddress + i));
    return text;
}

void stampSerialChecksum(EepromImage& image)
{
    // Must run after the serial bytes are written, since the sum is taken from the image.
    const int sum = SerialChecksum(image);
    image.setCell(kSerialCheckHighAddress, sum >> 8);
    image.setCell(kSerialCheckLowAddress, sum & 0xFF);
}

} // namespace pager
