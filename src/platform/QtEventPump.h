#pragma once

#include "link/EventPump.h"

namespace pager {

// Lets the Qt event loop run: pending events at once, or a nested event loop
// for a fixed time (woken by a precise timer, never spinning).
class QtEventPump final : public EventPump {
public:
    void processPending() override;
    void runFor(std::chrono::milliseconds duration) override;
};

} // namespace pager
