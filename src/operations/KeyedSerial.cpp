#include "operations/KeyedSerial.h"

#include "codecs/Identity.h"

#include <algorithm>

namespace pager {

std::optional<std::string> KeyedSerial::enter()
{
    if (m_buffer.size() == kLength - 1)
        m_buffer += ' ';
    if (m_buffer.size() != kLength)
        return std::nullopt;
    return m_buffer;
}

std::optional<std::string> keyedSerialNumber(std::string_view text)
{
    if (!std::ranges::all_of(text, [](char c) { return c >= 0x20 && c < 0x7F; }))
        return std::nullopt;
    KeyedSerial keyed;
    keyed.append(text);
    return keyed.enter();
}

void putKeyedSerial(EepromImage& image, const std::string& serial)
{
    for (std::size_t i = 0; i < serial.size() && i < KeyedSerial::kLength; ++i)
        image.setCell(kSerialAddress + static_cast<int>(i), static_cast<unsigned char>(serial[i]));
}

std::string shownSerial(std::string_view serial)
{
    while (!serial.empty() && serial.back() == ' ')
        serial.remove_suffix(1);
    return std::string(serial);
}

} // namespace pager
