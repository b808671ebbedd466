#include "link/lpt/LptTiming.h"

#include <climits>

namespace pager {

namespace {

using Duration = Clock::time_point::duration;

constexpr std::chrono::milliseconds kCalibrationPeriod{25};
constexpr long kTurnsPerClockRead = 1000;

// One turn: an increment, a test, and a clock read every 1000 turns; the same
// work in the calibration and in the wait, so that the count measures the
// wait. Returns the turns run once `limit` has passed or `turns` ran out.
long runTurns(const Clock& clock, long turns, Duration limit)
{
    const Clock::time_point start = clock.now();
    volatile long counter = 0;
    while (true) {
        counter = counter + 1;
        const long turn = counter;
        if (turn >= turns)
            return turn;
        if (turn % kTurnsPerClockRead == 0 && clock.now() - start > limit)
            return turn;
    }
}

// The first reading after `from` that differs from it, or none when the
// clock does not move within a generous number of readings.
std::optional<Clock::time_point> nextTick(const Clock& clock, Clock::time_point from)
{
    constexpr int kReadings = 1'000'000;
    for (int i = 0; i < kReadings; ++i) {
        const Clock::time_point now = clock.now();
        if (now != from)
            return now;
    }
    return std::nullopt;
}

} // namespace

LptTiming::LptTiming(const Clock& clock, EventPump& pump, Sleeper& sleeper, int& spinCount)
    : m_clock(clock), m_pump(pump), m_sleeper(sleeper), m_spinCount(spinCount)
{
}

void LptTiming::bitDelay()
{
    if (!clockIsFine()) {
        for (int i = 0; i < kSpinDelaysPerBit; ++i)
            spinDelay();
        return;
    }
    const Clock::time_point start = m_clock.now();
    while (m_clock.now() - start <= kBitDelay) {
    }
}

void LptTiming::spinDelay()
{
    if (m_spinCount <= 0)
        calibrateSpin();
    runTurns(m_clock, static_cast<long>(m_spinCount) + 1, Duration::max());
}

void LptTiming::calibrateSpin()
{
    // A clock that never moves still ends the count, after a few seconds.
    const long turns = runTurns(m_clock, INT_MAX, kCalibrationPeriod);
    m_spinCount = static_cast<int>(turns / kTurnsPerClockRead);
}

void LptTiming::waitMs(int ms)
{
    const Clock::time_point start = m_clock.now();
    const std::chrono::milliseconds length{ms};
    while (true) {
        const Duration elapsed = m_clock.now() - start;
        if (elapsed >= length)
            return;
        m_pump.runFor(std::chrono::ceil<std::chrono::milliseconds>(length - elapsed));
    }
}

void LptTiming::sleepMs(int ms) { m_sleeper.sleepFor(std::chrono::milliseconds(ms)); }

// Two ticks apart is one step of the clock; a clock that does not move at all
// cannot time anything.
bool LptTiming::clockIsFine()
{
    if (!m_fineClock) {
        const auto first = nextTick(m_clock, m_clock.now());
        const auto second = first ? nextTick(m_clock, *first) : std::nullopt;
        m_fineClock = second && *second - *first <= kFineClockStep;
    }
    return *m_fineClock;
}

} // namespace pager
