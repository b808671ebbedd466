#pragma once

#include <chrono>

namespace pager {

// The millisecond clock every wait and time-out of the link is measured with.
// The real one is std::chrono::steady_clock; tests drive a fake one.
class Clock {
public:
    using time_point = std::chrono::steady_clock::time_point;
    virtual ~Clock() = default;
    virtual time_point now() const = 0;
};

} // namespace pager
