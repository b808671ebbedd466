#pragma once

#include "core/EepromImage.h"

#include <algorithm>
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

} // namespace pager
