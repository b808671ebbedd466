#pragma once

#include <chrono>
#include <cstddef>

namespace pager {

// The board's serial line: 9600 bit/s with 8 data bits, no parity and 1 stop
// bit, so every byte takes 10 bit times on the wire (start, 8 data, stop).
inline constexpr long long kLineBitsPerSecond = 9600;
inline constexpr long long kLineBitsPerByte = 10;

// The time `bytes` bytes take on the line when sent back to back.
constexpr std::chrono::nanoseconds LineTime(std::size_t bytes)
{
    return std::chrono::nanoseconds(static_cast<long long>(bytes) * kLineBitsPerByte * 1'000'000'000LL
                                    / kLineBitsPerSecond);
}

} // namespace pager
