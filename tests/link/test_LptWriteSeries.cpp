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

void pressWrite(BoardLink& link, AppState& state, ProgressView& progress)
{
    link.writeImage(state.image, 0, 255, progress);
    link.endBusTransaction();
    if (!state.transferFailed)
        link.verifyImage(state.image, 0, 255, progress);
    link.endBusTransaction();
    link.releaseBusLines();
}

TEST(LptWriteSeries, PressWritesVerifiesAndLeavesTheBusIdleOnSimulatedTime)
{
    SimulatedLpt lpt;
    lpt.state.image = EepromImage(pagerMemory("TQM07V5.13", "NEWSERIAL123"));

    pressWrite(lpt.link, lpt.state, lpt.progress);
    pressWrite(lpt.link, lpt.state, lpt.progress);

    EXPECT_FALSE(lpt.state.transferFailed);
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
    LptBoardLink link(state, user, board, clock, pump, sleeper);
    RecordingProgress progress;

    ASSERT_TRUE(link.findBoard());
    pressWrite(link, state, progress);

    EXPECT_FALSE(state.transferFailed);
    EXPECT_THAT(user.texts(), ElementsAre("Verify Success!"));
    EXPECT_EQ(EepromImage(board.eeprom().memory()), state.image);
    EXPECT_TRUE(board.linesReleased());
    EXPECT_EQ(state.spinCount, 0) << "the machine's clock times the bit delay; no busy-wait calibration";
    expectCleanBus(board);
}

} // namespace
} // namespace pager
