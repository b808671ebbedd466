#pragma once

#include "link/Clock.h"
#include "link/EventPump.h"
#include "link/lpt/Sleeper.h"

#include <chrono>

namespace pager {

// One simulated time line for tests and demos of the parallel-port link. The
// clock moves when it is told to, and by a small step each time it is read,
// so that a busy wait on it comes to an end; sleeps and event waits move it
// by the time they ask for and return at once.
class SimulatedClock final : public Clock {
public:
    explicit SimulatedClock(std::chrono::nanoseconds stepPerReading = std::chrono::microseconds(1))
        : m_step(stepPerReading)
    {
    }

    time_point now() const override
    {
        const time_point reading = m_now;
        m_now += m_step;
        return reading;
    }

    void advance(std::chrono::nanoseconds duration) { m_now += duration; }

private:
    mutable time_point m_now{};
    std::chrono::nanoseconds m_step;
};

// Sleeps on the simulated clock and counts the sleeps.
class SimulatedSleeper final : public Sleeper {
public:
    explicit SimulatedSleeper(SimulatedClock& clock) : m_clock(clock) {}

    void sleepFor(std::chrono::microseconds duration) override
    {
        m_clock.advance(duration);
        ++m_sleeps;
    }
    int sleeps() const { return m_sleeps; }

private:
    SimulatedClock& m_clock;
    int m_sleeps = 0;
};

// An event pump without events: waits move the simulated clock.
class SimulatedEventPump final : public EventPump {
public:
    explicit SimulatedEventPump(SimulatedClock& clock) : m_clock(clock) {}

    void processPending() override { ++m_pendingRuns; }
    void runFor(std::chrono::milliseconds duration) override { m_clock.advance(duration); }
    int pendingRuns() const { return m_pendingRuns; }

private:
    SimulatedClock& m_clock;
    int m_pendingRuns = 0;
};

} // namespace pager
