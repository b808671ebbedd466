// The two-wire bus operations at the port's registers: which lines each one
// drives, in which order, and what it reads back.
#include "core/AppState.h"
#include "link/lpt/LptBus.h"
#include "lpt_sim/SimulatedTime.h"

#include <gmock/gmock.h>

#include <chrono>
#include <vector>

namespace pager {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A port that records every data-register write with its time and answers
// status reads with a fixed value.
class RecordingPort : public ParallelPortRegisters {
public:
    // Each write is stamped with the simulated clock, so the tests can measure the gaps between
    // line changes.
    explicit RecordingPort(const Clock& clock) : m_clock(clock) {}

    PortAvailability available(int) override { return PortAvailability::yes(); }
    void writeData(int base, Byte value) override
    {
        bases.push_back(base);
        writes.push_back({value, m_clock.now()});
    }
    // Reading the data register back gives the last value written, or kLinesReleased before any
    // write.
    Byte readData(int) override { return writes.empty() ? kLinesReleased : writes.back().value; }
    Byte readStatus(int address) override
    {
        statusAddresses.push_back(address);
        // Every status read answers the same fixed byte, so a received byte comes out as all zeros
        // or all ones.
        return status;
    }

    struct Write {
        Byte value;
        Clock::time_point at;
    };
    std::vector<Write> writes;
    std::vector<int> bases;
    std::vector<int> statusAddresses;
    Byte status = 0x00;

private:
    const Clock& m_clock;
};

struct Lines {
    bool clockHigh;
    bool dataHigh;
};

class LptBusTest : public ::testing::Test {
protected:
    // The shadow starts as sendByte and receiveByte would find it in mid-transfer, with a START
    // just done.
    LptBusTest()
    {
        state.base = 632;
        state.statusPort = 633;
        state.shadow = kLinesLow; // both lines low, as a START leaves them
    }

    std::vector<Lines> lines() const
    {
        std::vector<Lines> all;
        for (const auto& write : port.writes)
            all.push_back({kBoardLines.clockHighIn(write.value), kBoardLines.dataHighIn(write.value)});
        return all;
    }

    // The data line's level at each clock pulse, failing the test if the data
    // line changes while the clock is high (a START or STOP in mid-byte).
    std::vector<bool> dataAtClockPulses() const
    {
        std::vector<bool> levels;
        // The first write is compared with the lines-low state the fixture starts in, so its first
        // rising clock edge is counted.
        Lines previous{kBoardLines.clockHighIn(kLinesLow), kBoardLines.dataHighIn(kLinesLow)};
        for (const Lines& now : lines()) {
            if (previous.clockHigh && now.clockHigh) {
                EXPECT_EQ(previous.dataHigh, now.dataHigh) << "data line changed while the clock was high";
            }
            // A level is taken only on a rising clock edge, one per clocked bit.
            if (!previous.clockHigh && now.clockHigh)
                levels.push_back(now.dataHigh);
            previous = now;
        }
        return levels;
    }

    // Members are built in declaration order, so the clock comes before the sleeper, pump and port
    // that keep it. The port and timing come before the pins and bus that use them.
    SimulatedClock clock;
    SimulatedSleeper sleeper{clock};
    SimulatedEventPump pump{clock};
    LptPortState state;
    int spinCount = 0;
    RecordingPort port{clock};
    LptTiming timing{clock, pump, sleeper, spinCount};
    LptPins pins{state, port};
    LptBus bus{pins, timing};
};

TEST_F(LptBusTest, SendingA5DrivesItsBitsMostSignificantFirstThenReleasesDataForTheAcknowledge)
{
    bus.sendByte(165);

    // 1010 0101, then the released data line during the acknowledge clock.
    EXPECT_THAT(dataAtClockPulses(), ElementsAre(true, false, true, false, false, true, false, true, true));
    EXPECT_THAT(port.bases, ::testing::Each(632));
    // The single status read, at port 633, samples the acknowledge.
    EXPECT_THAT(port.statusAddresses, ElementsAre(633));
    EXPECT_FALSE(lines().back().clockHigh);
}

TEST_F(LptBusTest, EveryLineChangeOfASentByteIsFollowedByMoreThanTheBitDelay)
{
    bus.sendByte(165);

    for (std::size_t i = 1; i < port.writes.size(); ++i)
        EXPECT_GT(port.writes[i].at - port.writes[i - 1].at, LptTiming::kBitDelay) << "after write " << i - 1;
}

TEST_F(LptBusTest, AcknowledgeIsTheDataLineHeldLowAtTheNinthClock)
{
    // A set dataInLowBit reads as the data line held low, which is the acknowledge. Every other
    // status bit set without it means no acknowledge.
    port.status = kBoardLines.dataInLowBit;
    EXPECT_TRUE(bus.sendByte(0xA0));
    port.status = static_cast<Byte>(~kBoardLines.dataInLowBit);
    EXPECT_FALSE(bus.sendByte(0xA0));
}

struct ReceiveCase {
    const char* name;
    Byte status;
    bool noAck;
    Byte expected;
    friend void PrintTo(const ReceiveCase& c, std::ostream* os) { *os << c.name; }
};

class LptReceiveByteTest : public LptBusTest, public ::testing::WithParamInterface<ReceiveCase> {};

TEST_P(LptReceiveByteTest, ReadsTheInvertedStatusBitAtEachClockAndAnswersAsAsked)
{
    const ReceiveCase& c = GetParam();
    port.status = c.status;

    EXPECT_EQ(bus.receiveByte(c.noAck), c.expected);

    const std::vector<bool> data = dataAtClockPulses();
    ASSERT_EQ(data.size(), 9U);
    // There are nine clocks: eight data bits, then the answer clock, where a high data line
    // refuses and a low one acknowledges. Only the eight data bits read the status.
    EXPECT_EQ(data.back(), c.noAck) << "released data line = no acknowledge";
    EXPECT_EQ(port.statusAddresses.size(), 8U);
}

// 0x08 reads every bit as 0, while 0x00 and 0xF7 both read 255. So only status bit 0x08 carries
// the data line, inverted.
INSTANTIATE_TEST_SUITE_P(StuckDataLine, LptReceiveByteTest,
                         ::testing::Values(ReceiveCase{"LowReadsZeroAcknowledged", 0x08, false, 0},
                                           ReceiveCase{"LowReadsZeroNotAcknowledged", 0x08, true, 0},
                                           ReceiveCase{"HighReadsAllOnesAcknowledged", 0x00, false, 255},
                                           ReceiveCase{"HighReadsAllOnesNotAcknowledged", 0xF7, true, 255}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(LptBusTest, ConditionsWriteTheirThreeStepsAndLeaveTheShadow)
{
    bus.start();
    EXPECT_EQ(state.shadow, 255);
    bus.stop();
    EXPECT_EQ(state.shadow, 252);

    std::vector<int> written;
    for (const auto& write : port.writes)
        written.push_back(write.value);
    // START writes 252, 254 and 255 and leaves 255 in the shadow. STOP writes 255, 254 and 252 and
    // leaves 252.
    EXPECT_THAT(written, ElementsAre(252, 254, 255, 255, 254, 252));
}

TEST_F(LptBusTest, LineOperationsChangeOnlyTheirBitOfTheShadow)
{
    state.shadow = kLinesReleased;
    pins.sclLow();
    pins.sdaLow();
    pins.sclHigh();
    pins.sdaHigh();

    std::vector<int> written;
    for (const auto& write : port.writes)
        written.push_back(write.value);
    // Each call changes one of the two lowest bits. Clock low sets bit 0 and data low sets bit 1,
    // and the two high calls clear them again.
    EXPECT_THAT(written, ElementsAreArray({253, 255, 254, 252}));
}

} // namespace
} // namespace pager
