#pragma once

#include "link/Clock.h"
#include "link/EventPump.h"
#include "link/lpt/Sleeper.h"

#include <chrono>
#include <optional>

namespace pager {

// The waits of the parallel-port bus, all measured on one Clock.
class LptTiming {
public:
    // Every change of a bus line is followed by more than this.
    static constexpr std::chrono::microseconds kBitDelay{75};
    // A clock that moves in steps no larger than this can time the bit delay.
    static constexpr std::chrono::microseconds kFineClockStep{10};
    // The busy wait lasts about 25 microseconds; this many of them make a bit
    // delay when the clock is too coarse to time one.
    static constexpr int kSpinDelaysPerBit = 4;

    // `spinCount` is the program's SpinCount: 0 until the busy wait has been
    // calibrated, which happens the first time the busy wait is needed.
    LptTiming(const Clock& clock, EventPump& pump, Sleeper& sleeper, int& spinCount);

    // BitDelay: more than 75 microseconds, busy, letting nothing else run.
    // Polls the clock; on a clock too coarse for that, runs the busy wait.
    void bitDelay();

    // SpinDelay: SpinCount + 1 turns of the calibrated busy wait.
    void spinDelay();

    // CalibrateSpin: counts the turns of the busy wait that fit in just over
    // 25 ms; SpinCount is that count divided by 1000.
    void calibrateSpin();

    // WaitMs: waits while letting window events run.
    void waitMs(int ms);

    // A plain sleep: nothing else runs meanwhile.
    void sleepMs(int ms);

    // True when the clock can time a bit delay (measured once, on first use).
    bool clockIsFine();

    const Clock& clock() const { return m_clock; }

private:
    const Clock& m_clock;
    EventPump& m_pump;
    Sleeper& m_sleeper;
    int& m_spinCount;
    std::optional<bool> m_fineClock;
};

} // namespace pager
