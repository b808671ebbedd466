// The search for the parallel-port board at 888, 632 and 956.
#include "LptTestSupport.h"

#include <gmock/gmock.h>

#include <chrono>

namespace pager {
namespace {

using namespace pager::testing;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::Each;
using ::testing::Field;
using ::testing::IsEmpty;
using ::testing::Not;

const std::string kNotResponding = "The Board is not responding!";

TEST(LptBoardSearch, TriesEightEightEightFirstThenFindsTheBoardAtSixThreeTwo)
{
    SimulatedLpt lpt(632, pagerMemory(), false);
    lpt.board.addEmptyPort(888);

    EXPECT_TRUE(lpt.link.findBoard());

    EXPECT_EQ(lpt.driver.portState().base, 632);
    EXPECT_EQ(lpt.driver.portState().statusPort, 633);
    EXPECT_THAT(lpt.board.portsAsked(), ElementsAre(888, 632));
    EXPECT_THAT(lpt.user.texts(), IsEmpty());
    const auto& search = lpt.driver.lastSearch();
    ASSERT_EQ(search.size(), 2U);
    EXPECT_FALSE(search[0].answered);
    EXPECT_EQ(search[0].reason, "no board answered on the port");
    EXPECT_TRUE(search[1].answered);
    expectCleanBus(lpt.board);
}

// The probe: two STOPs, the clock pulled low, the data line pulled low and
// released through the data register, the status read, a last STOP; each of
// the first four steps followed by a 50 ms wait during which window events run.
TEST(LptBoardSearch, ProbeWritesItsStepsAndWaitsWithEventsRunning)
{
    SimulatedLpt lpt(888, pagerMemory(), false);
    const auto before = lpt.clock.now();

    EXPECT_TRUE(lpt.link.findBoard());

    EXPECT_THAT(lpt.board.dataWrites(), ElementsAre(255, 254, 252, 255, 254, 252, 253, 255, 253, 255, 254, 252));
    EXPECT_GE(lpt.clock.now() - before, 200ms);
    EXPECT_EQ(lpt.driver.portState().shadow, 252);
    expectCleanBus(lpt.board);
}

struct NoBoardCase {
    const char* name;
    std::vector<int> emptyPorts;
    friend void PrintTo(const NoBoardCase& c, std::ostream* os) { *os << c.name; }
};

class LptNoBoardAnywhere : public ::testing::TestWithParam<NoBoardCase> {};

TEST_P(LptNoBoardAnywhere, SaysSoOnceAndSettlesOnEightEightEight)
{
    // The board hangs on a port that is not searched.
    SimulatedLpt lpt(0x2BC, pagerMemory(), false);
    for (int base : GetParam().emptyPorts)
        lpt.board.addEmptyPort(base);

    EXPECT_FALSE(lpt.link.findBoard());

    EXPECT_THAT(lpt.user.shown(), ElementsAre(ScriptedUser::Shown{ScriptedUser::Shown::Warning, kNotResponding}));
    EXPECT_EQ(lpt.driver.portState().base, 888);
    EXPECT_EQ(lpt.driver.portState().statusPort, 889);
    EXPECT_THAT(lpt.board.portsAsked(), ElementsAre(888, 632, 956));
    EXPECT_THAT(lpt.driver.lastSearch(), Each(Field(&LptBoardDriver::PortSearch::answered, false)));
    EXPECT_THAT(lpt.driver.lastSearch(), Each(Field(&LptBoardDriver::PortSearch::reason, Not(IsEmpty()))));
}

INSTANTIATE_TEST_SUITE_P(Ports, LptNoBoardAnywhere,
                         ::testing::Values(NoBoardCase{"NoParallelPorts", {}},
                                           NoBoardCase{"ThreeEmptyPorts", {888, 632, 956}},
                                           NoBoardCase{"OneEmptyPort", {956}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// After a search that found nothing, lptBase is 888 where there is no port:
// a transfer then fails with its message instead of crashing.
TEST(LptBoardSearch, TransferAfterAFailedSearchReportsAReadError)
{
    SimulatedLpt lpt(0x2BC, pagerMemory(), false);
    lpt.link.findBoard();
    lpt.user.clear();
    const EepromImage before = lpt.state.image;

    const TransferResult result = lpt.link.readImage(0, 255, lpt.progress);

    EXPECT_EQ(result.outcome, TransferOutcome::BoardLost);
    EXPECT_THAT(lpt.user.texts(), ElementsAre("Read error!"));
    EXPECT_TRUE(result.failed());
    EXPECT_EQ(lpt.state.image, before);
}

} // namespace
} // namespace pager
