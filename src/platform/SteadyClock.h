#pragma once

#include "link/Clock.h"

namespace pager {

// The machine's monotonic clock.
class SteadyClock final : public Clock {
public:
    time_point now() const override { return std::chrono::steady_clock::now(); }
};

} // namespace pager
