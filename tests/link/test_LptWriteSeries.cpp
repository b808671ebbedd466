// The steps of a write-series press on the parallel-port board: write, STOP,
// verify, STOP, both lines released; once on simulated time and once on the
// machine's own clock, where the simulated memory's write cycle and line
// timing run in real time.
#include "LptTestSupport.h"

#include "platform/QtEventPump.h"
#include "platform/SteadyClock.h"

#include <gmock/gmock.h>

namespace pager {
namespace {

using namespace pager::testing;
using ::testing::ElementsAre;

bool pressWrite(TransferUnderTest& link, AppState& state, ProgressView& progress)
{
    TransferResult result = link.writeImage(state.image, 0, 255, progress);
    link.endBusTransaction();
    if (!result.failed())
        result = link.verifyImage(state.image, 0, 255, progress);
    link.endBusTransaction();
    link.releaseBusLines();
    return !result.failed();
}

TEST(LptWriteSeries, PressWritesVerifiesAndLeavesTheBusIdleOnSimulatedTime)
{
    SimulatedLpt lpt;
    lpt.state.image = EepromImage(pagerMemory("TQM07V5.13", "NEWSERIAL123"));

    EXPECT_TRUE(pressWrite(lpt.link, lpt.state, lpt.progress));
    EXPECT_TRUE(pressWrite(lpt.link, lpt.state, lpt.progress));

    EXPECT_THAT(lpt.user.texts(), ElementsAre("Verify Success!", "Verify Success!"));
    EXPECT_EQ(lpt.pager(), lpt.state.image);
    EXPECT_TRUE(lpt.board.linesReleased());
    expectCleanBus(lpt.board);
}

TEST(LptWriteSeries, PressWritesVerifiesAndLeavesTheBusIdleOnTheRealClock)
{
    SteadyClock clock;
    QtEventPump pump;
    ThreadSleeper sleeper;
    SimulatedLptBoard board(632, pagerMemory(), clock);
    board.addEmptyPort(888);
    AppState state{LinkKind::Lpt};
    state.image = EepromImage(pagerMemory("TQM07V5.13", "NEWSERIAL123"));
    ScriptedUser user;
    IdleTimer timer;
    LptBoardDriver driver(board, clock, pump, sleeper);
    TransferUnderTest link(driver, user, state.image, timer);
    RecordingProgress progress;

    ASSERT_TRUE(link.findBoard());
    EXPECT_TRUE(pressWrite(link, state, progress));

    EXPECT_THAT(user.texts(), ElementsAre("Verify Success!"));
    EXPECT_EQ(EepromImage(board.eeprom().memory()), state.image);
    EXPECT_TRUE(board.linesReleased());
    EXPECT_EQ(driver.spinCount(), 0) << "the machine's clock times the bit delay; no busy-wait calibration";
    expectCleanBus(board);
}

} // namespace
} // namespace pager
