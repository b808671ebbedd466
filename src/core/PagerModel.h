#pragma once

#include "core/EepromImage.h"

#include <algorithm>
#include <optional>
#include <string>
#include <cstddef>
#include <string_view>

namespace pager {

// The only model the program programs: "TQM07" at image addresses 96 to 100,
// followed by the firmware version, which nothing checks. A read accepts only
// a pager that names it, and an Open only a table file that does.
inline constexpr std::string_view kPagerModelId = "TQM07";
inline constexpr std::size_t kModelIdAddress = 96;

inline bool hasPagerModelId(const EepromImage::Bytes& image)
{
    return std::equal(kPagerModelId.begin(), kPagerModelId.end(), image.begin() + kModelIdAddress,
                      [](char expected, Byte actual) { return static_cast<Byte>(expected) == actual; });
}

// The name of another model that a pager reports at 96 to 100: five
// printable ASCII characters, not all spaces, other than "TQM07". Nothing for
// this model, and nothing for a pager whose name is blank or not text (0xFF
// or 0x00 bytes of a new pager).
inline std::optional<std::string> otherModelName(const EepromImage::Bytes& image)
{
    std::string name;
    for (std::size_t i = 0; i < kPagerModelId.size(); ++i) {
        const Byte byte = image[kModelIdAddress + i];
        if (byte < 0x20 || byte > 0x7E)
            return std::nullopt;
        name += static_cast<char>(byte);
    }
    if (name == kPagerModelId || name.find_first_not_of(' ') == std::string::npos)
        return std::nullopt;
    return name;
}

} // namespace pager
