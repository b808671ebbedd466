#pragma once

#include <cmath>
#include <cstdint>

namespace pager {

// Takes a real value to the nearest whole number, halves going to the even
// neighbour (2.5 -> 2, 3.5 -> 4). Every computed value that becomes an integer
// goes through here, so the result never depends on the floating-point mode.
inline std::int64_t nearest(double x)
{
    const double down = std::floor(x);
    const double diff = x - down;
    auto whole = static_cast<std::int64_t>(down);
    if (diff > 0.5 || (diff == 0.5 && (whole % 2 != 0)))
        ++whole;
    return whole;
}

} // namespace pager
