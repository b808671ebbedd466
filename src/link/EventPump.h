#pragma once

#include <chrono>

namespace pager {

// Lets pending window events run while the link waits for the board, so that
// the window stays responsive without a wait spinning a core.
class EventPump {
public:
    virtual ~EventPump() = default;
    // Runs the events that are already waiting, then returns.
    virtual void processPending() = 0;
    // Runs window events for `duration`, sleeping in the event loop between them.
    virtual void runFor(std::chrono::milliseconds duration) = 0;
};

} // namespace pager
