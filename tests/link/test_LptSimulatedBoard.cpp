// The simulated board that the parallel-port link is tested against: it must
// behave as a 24C02 on the board's inverted lines, and it must complain about
// everything a correct program never does, or the link tests prove nothing.
#include "LptTestSupport.h"

#include "link/lpt/LptBus.h"
#include "link/lpt/LptEepromProtocol.h"

#include <gmock/gmock.h>

#include <functional>

namespace pager {
namespace {

using namespace pager::testing;
using ::testing::ElementsAre;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class LptSimulatedBoardTest : public ::testing::Test {
protected:
    LptSimulatedBoardTest()
    {
        state.base = 888;
        state.statusPort = 889;
        state.shadow = kLinesReleased;
    }

    // A correct page write of `bytes` from `address`.
    void writePage(int address, const std::vector<Byte>& bytes)
    {
        bus.start();
        ASSERT_TRUE(bus.sendByte(writeControlByte(address)));
        ASSERT_TRUE(bus.sendByte(wordAddress(address)));
        for (Byte b : bytes)
            ASSERT_TRUE(bus.sendByte(b));
        bus.stop();
    }

    // A correct sequential read of `count` bytes from `address`.
    std::vector<Byte> readBytes(int address, int count)
    {
        std::vector<Byte> bytes;
        EXPECT_TRUE(bus.beginRead(address));
        for (int i = 0; i < count; ++i)
            bytes.push_back(bus.receiveByte(i == count - 1));
        bus.stop();
        return bytes;
    }

    SimulatedClock clock;
    SimulatedSleeper sleeper{clock};
    SimulatedEventPump pump{clock};
    SimulatedLptBoard board{888, pagerMemory(), clock};
    LptPortState state;
    int spinCount = 0;
    LptTiming timing{clock, pump, sleeper, spinCount};
    LptPins pins{state, board};
    LptBus bus{pins, timing};
};

TEST_F(LptSimulatedBoardTest, CorrectWritesAndReadsAreStoredAndReadBackWithoutComplaint)
{
    writePage(16, {1, 2, 3});
    timing.sleepMs(10);

    EXPECT_THAT(readBytes(15, 5), ElementsAre(pagerMemory()[15], 1, 2, 3, pagerMemory()[19]));
    EXPECT_THAT(board.eeprom().pageWrites(), ElementsAre(BusEeprom::PageWrite{16, 3}));
    expectCleanBus(board);
}

TEST_F(LptSimulatedBoardTest, SequentialReadRunsOnRoundTheWholeMemory)
{
    EXPECT_THAT(readBytes(255, 2), ElementsAre(pagerMemory()[255], pagerMemory()[0]));
    expectCleanBus(board);
}

TEST_F(LptSimulatedBoardTest, MemoryRefusesItsControlByteDuringTheWriteCycleOnly)
{
    writePage(0, {9});

    bus.start();
    EXPECT_FALSE(bus.sendByte(writeControlByte(0)));
    timing.sleepMs(5);
    bus.start();
    EXPECT_TRUE(bus.sendByte(writeControlByte(0)));
    bus.stop();
    expectCleanBus(board);
}

TEST_F(LptSimulatedBoardTest, MisbehavesOnDemand)
{
    board.eeprom().refuseControlBytes(2);
    board.eeprom().stopRespondingAfter(1);
    std::vector<bool> answers;
    for (int i = 0; i < 5; ++i) {
        bus.start();
        answers.push_back(bus.sendByte(writeControlByte(0)));
        bus.stop();
    }
    EXPECT_THAT(answers, ElementsAre(false, false, true, false, false));
    EXPECT_EQ(board.eeprom().controlBytes(), 5);
    expectCleanBus(board);
}

TEST_F(LptSimulatedBoardTest, APortWithoutTheBoardIsNoPortAtAll)
{
    EXPECT_FALSE(board.available(632).available);
    EXPECT_THAT(board.available(632).reason, HasSubstr("632"));
    EXPECT_THROW(board.writeData(632, 252), ParallelPortError);
    EXPECT_THROW(board.readStatus(633), ParallelPortError);
    board.addEmptyPort(632);
    EXPECT_TRUE(board.available(632).available);
    EXPECT_TRUE(kBoardLines.dataLowInStatus(board.readStatus(633))) << "nothing plugged in: inputs read high";
}

struct ViolationCase {
    const char* name;
    std::function<void(LptBus&, LptPins&, SimulatedLptBoard&)> misuse;
    const char* complaint;
    friend void PrintTo(const ViolationCase& c, std::ostream* os) { *os << c.name; }
};

class LptSimulatedBoardComplains : public LptSimulatedBoardTest, public ::testing::WithParamInterface<ViolationCase> {};

TEST_P(LptSimulatedBoardComplains, AboutWhatACorrectProgramNeverDoes)
{
    GetParam().misuse(bus, pins, board);

    EXPECT_THAT(board.violations(), Contains(HasSubstr(GetParam().complaint)));
}

INSTANTIATE_TEST_SUITE_P(
    Misuse, LptSimulatedBoardComplains,
    ::testing::Values(
        ViolationCase{"AcknowledgedLastByteThenStop",
                      [](LptBus& b, LptPins&, SimulatedLptBoard&) {
                          b.beginRead(3); // byte 3 is 24 = 0001 1000: the memory drives a 0 next
                          b.receiveByte(false);
                          b.stop();
                      },
                      "pulled the data line low while the memory was sending"},
        ViolationCase{"NineBytePageWrite",
                      [](LptBus& b, LptPins&, SimulatedLptBoard&) {
                          b.start();
                          b.sendByte(writeControlByte(0));
                          b.sendByte(0);
                          for (int i = 0; i < 9; ++i)
                              b.sendByte(static_cast<Byte>(i));
                          b.stop();
                      },
                      "wrapped round its page"},
        ViolationCase{"StopInsideAByte",
                      [](LptBus& b, LptPins& p, SimulatedLptBoard&) {
                          b.start();
                          p.sdaLow();
                          p.sclHigh();
                          p.sclLow();
                          p.sclHigh();
                          p.sclLow();
                          b.stop();
                      },
                      "STOP inside a byte"},
        ViolationCase{"StartThrowingAwayAPageWrite",
                      [](LptBus& b, LptPins&, SimulatedLptBoard&) {
                          b.start();
                          b.sendByte(writeControlByte(0));
                          b.sendByte(0);
                          b.sendByte(1);
                          b.start();
                      },
                      "the page is thrown away"},
        ViolationCase{"HeldDataLowDuringTheMemorysAcknowledge",
                      [](LptBus& b, LptPins& p, SimulatedLptBoard&) {
                          b.start();
                          for (int i = 0; i < 8; ++i) {
                              p.sclHigh();
                              p.sclLow();
                          }
                          p.sclHigh();
                      },
                      "during the memory's acknowledge"},
        ViolationCase{"ClockPulsesWithoutBitDelays",
                      [](LptBus& b, LptPins& p, SimulatedLptBoard&) {
                          b.start();
                          p.sdaHigh();
                          p.sclHigh();
                          p.sclLow();
                      },
                      "clock high time"},
        ViolationCase{"UnusedDataBitsCleared",
                      [](LptBus&, LptPins& p, SimulatedLptBoard&) { p.writeLines(0x00); },
                      "bits without a bus line must stay 1"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace pager
