#include "core/SpinWait.h"

#include <chrono>

namespace pager {

namespace {
using Clock = std::chrono::steady_clock;

// One turn: an increment, a test, and a clock read every 1000 turns, the same
// work in calibration and in the wait so that the count measures the wait.
// Returns the number of turns run once `limit` has passed or `turns` ran out.
long runTurns(long turns, Clock::duration limit)
{
    const auto start = Clock::now();
    volatile long counter = 0;
    while (true) {
        counter = counter + 1;
        if (counter >= turns)
            return counter;
        if (counter % 1000 == 0 && Clock::now() - start > limit)
            return counter;
    }
}
} // namespace

int calibrateSpin()
{
    const long turns = runTurns(-1UL >> 1, std::chrono::milliseconds(25));
    return static_cast<int>(turns / 1000);
}

void spinWait(int turns)
{
    runTurns(turns, Clock::duration::max());
}

} // namespace pager
