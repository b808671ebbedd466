#include "link/usb/BoardPortName.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace pager {

std::optional<std::string> BoardPortOf(const std::string& portName)
{
    if (portName.find('/') != std::string::npos)
        return portName;

    if (portName.size() <= 3)
        return std::nullopt;
    const std::string digits = portName.substr(3);
    if (!std::ranges::all_of(digits, [](unsigned char c) { return std::isdigit(c) != 0; }))
        return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size() || number > 32767)
        return std::nullopt;
    return "COM" + std::to_string(number);
}

} // namespace pager
