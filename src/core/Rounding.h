#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

namespace pager {

// Takes a real value to the nearest whole number, halves going to the even
// neighbour (2.5 -> 2, 3.5 -> 4). Every computed value that becomes an integer
// goes through here, so the result never depends on the floating-point mode.
//
// Empty when there is no such number in the 64-bit range: a value that is not
// a number, an infinity, or a magnitude of 2^63 or more. Converting those to
// an integer would be undefined, so callers that meet values from outside
// (a spacing read from an image) must look at the answer.
inline std::optional<std::int64_t> nearestWhole(double x)
{
    constexpr double kLimit = 9223372036854775808.0; // 2^63, exactly representable
    if (!std::isfinite(x))
        return std::nullopt;
    const double down = std::floor(x);
    if (down < -kLimit || down >= kLimit)
        return std::nullopt;
    const double diff = x - down;
    auto whole = static_cast<std::int64_t>(down);
    if (diff > 0.5 || (diff == 0.5 && (whole % 2 != 0))) {
        if (whole == std::numeric_limits<std::int64_t>::max())
            return std::nullopt;
        ++whole;
    }
    return whole;
}

// The same for a value the caller has already checked to be in range (an
// entered number within its field's limits). Throws std::out_of_range when it
// is not, instead of producing an arbitrary number.
inline std::int64_t nearest(double x)
{
    if (const auto whole = nearestWhole(x))
        return *whole;
    throw std::out_of_range("no whole number in range for this value");
}

} // namespace pager
