// The bus waits: the bit delay, its busy-wait fallback on a coarse clock, and
// the wait that lets window events run.
#include "link/lpt/LptTiming.h"
#include "lpt_sim/SimulatedTime.h"
#include "platform/SteadyClock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace pager {
namespace {

using namespace std::chrono_literals;

// Counts the window-event waits and moves the simulated clock by them.
class CountingPump : public EventPump {
public:
    explicit CountingPump(SimulatedClock& clock) : m_clock(clock) {}
    void processPending() override {}
    void runFor(std::chrono::milliseconds duration) override
    {
        ++waits;
        m_clock.advance(duration);
    }
    int waits = 0;

private:
    SimulatedClock& m_clock;
};

struct TimingBench {
    explicit TimingBench(std::chrono::nanoseconds step) : clock(step) {}
    SimulatedClock clock;
    CountingPump pump{clock};
    SimulatedSleeper sleeper{clock};
    int spinCount = 0;
    LptTiming timing{clock, pump, sleeper, spinCount};
};

TEST(LptTiming, BitDelayLastsMoreThanSeventyFiveMicrosecondsOnAFineClock)
{
    TimingBench bench(1us);
    ASSERT_TRUE(bench.timing.clockIsFine());
    const auto before = bench.clock.now();

    bench.timing.bitDelay();

    EXPECT_GT(bench.clock.now() - before, 75us);
    EXPECT_EQ(bench.spinCount, 0) << "no calibration needed";
}

TEST(LptTiming, CoarseClockFallsBackToTheCalibratedBusyWait)
{
    TimingBench bench(1ms);
    EXPECT_FALSE(bench.timing.clockIsFine());

    bench.timing.bitDelay();

    EXPECT_GT(bench.spinCount, 0) << "calibrated on first use";
}

TEST(LptTiming, CalibrationCountsTheTurnsOfJustOverTwentyFiveMilliseconds)
{
    // One reading every 1000 turns, each 1 ms later: 26 readings pass 25 ms.
    TimingBench bench(1ms);
    bench.timing.calibrateSpin();
    EXPECT_EQ(bench.spinCount, 26);
}

TEST(LptTiming, WaitLetsWindowEventsRunUntilTheTimeHasPassed)
{
    TimingBench bench(1us);
    const auto before = bench.clock.now();

    bench.timing.waitMs(50);

    EXPECT_GE(bench.clock.now() - before, 50ms);
    EXPECT_EQ(bench.pump.waits, 1);
}

TEST(LptTiming, WriteCyclePauseIsAPlainSleep)
{
    TimingBench bench(1us);
    bench.timing.sleepMs(10);
    EXPECT_EQ(bench.sleeper.sleeps(), 1);
    EXPECT_EQ(bench.pump.waits, 0);
}

TEST(LptTiming, MachineClockTimesTheBitDelayItself)
{
    SteadyClock clock;
    SimulatedClock unused;
    CountingPump pump(unused);
    ThreadSleeper sleeper;
    int spinCount = 0;
    LptTiming timing(clock, pump, sleeper, spinCount);

    EXPECT_TRUE(timing.clockIsFine());
    const auto before = std::chrono::steady_clock::now();
    timing.bitDelay();
    EXPECT_GT(std::chrono::steady_clock::now() - before, 75us) << "never shorter than the bus needs";
}

} // namespace
} // namespace pager
