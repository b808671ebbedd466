// Whole-image read and verify over the simulated parallel-port board.
#include "LptTestSupport.h"

#include "core/DefaultImage.h"

#include <gmock/gmock.h>

namespace pager {
namespace {

using namespace pager::testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using Shown = ScriptedUser::Shown;

// Every eighth value from from, up to and including to when it falls on the step.
std::vector<int> multiplesOf8(int from, int to)
{
    std::vector<int> values;
    for (int value = from; value <= to; value += 8)
        values.push_back(value);
    return values;
}

class LptReadTest : public ::testing::Test {
protected:
    // The image starts as the default so each test sees exactly which cells a read replaced.
    LptReadTest() { lpt.state.image = DefaultImage(); }

    SimulatedLpt lpt;
};

TEST_F(LptReadTest, ReadsThePagerInGroupsOfEightAndSaysSo)
{
    const TransferResult result = lpt.link.readImage(0, 255, lpt.progress);

    EXPECT_FALSE(result.failed());
    EXPECT_FALSE(result.failed());
    EXPECT_EQ(lpt.state.image, lpt.pager());
    EXPECT_THAT(lpt.user.shown(), ElementsAre(Shown{Shown::Information, "Read success!"}));
    // Ten single-byte reads of the model, then 32 groups, each addressed anew
    // after a repeated START; one STOP after each model byte and at the end.
    EXPECT_EQ(lpt.eeprom().bytesSent(), 10 + 256);
    // Ten model bytes at two STARTs each plus 32 groups at two each make 84 STARTs, and the ten
    // model STOPs plus the final one make 11.
    EXPECT_EQ(lpt.eeprom().starts(), 10 * 2 + 32 * 2);
    EXPECT_EQ(lpt.eeprom().stops(), 10 + 1);
    expectCleanBus(lpt.board);
}

TEST_F(LptReadTest, ShowsPurpleProgressAtTheEndOfEachGroup)
{
    lpt.link.readImage(0, 255, lpt.progress);

    // Progress starts at 0, then marks the last address of each group, 7, 15 and so on up to 247,
    // which is also the maximum.
    std::vector<int> positions{0};
    for (int end = 7; end < 255; end += 8)
        positions.push_back(end);
    EXPECT_THAT(lpt.progress.statusTexts, ElementsAre("Reading Now......."));
    EXPECT_THAT(lpt.progress.maximums, ElementsAre(247));
    EXPECT_THAT(lpt.progress.colours, ElementsAre(ProgressColour::Purple));
    EXPECT_THAT(lpt.progress.positions, ElementsAreArray(positions));
    EXPECT_EQ(lpt.pump.pendingRuns(), 1);
}

// A range that is not the whole memory is addressed where it starts and at
// each group, also when its last address begins a group of its own or it
// holds a single address; the rest of the image stays as it was.
struct RangeCase {
    const char* name;
    int first;
    int last;
    friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }
};

class LptPartialRead : public LptReadTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(LptPartialRead, FillsThatPartOfTheImage)
{
    const TransferResult result = lpt.link.readImage(GetParam().first, GetParam().last, lpt.progress);

    // Cells outside the range must keep their default values.
    EepromImage expected = DefaultImage();
    for (int address = GetParam().first; address <= GetParam().last; ++address)
        expected.setCell(address, lpt.pager().cell(address));
    EXPECT_EQ(lpt.state.image, expected);
    EXPECT_FALSE(result.failed());
    expectCleanBus(lpt.board);
}

INSTANTIATE_TEST_SUITE_P(Ranges, LptPartialRead,
                         ::testing::Values(RangeCase{"AcrossGroups", 5, 16}, RangeCase{"LastBeginsAGroup", 0, 8},
                                           RangeCase{"OneAddress", 7, 7}, RangeCase{"LastGroupOnly", 248, 255}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(LptReadTest, AnotherModelIsRefusedAndTheImageKept)
{
    // This board reports another model string, so the read ends at the model check.
    SimulatedLpt other(888, pagerMemory("TQM08V5.09"));
    other.state.image = DefaultImage();

    const TransferResult result = other.link.readImage(0, 255, other.progress);

    EXPECT_EQ(result.outcome, TransferOutcome::WrongModel);
    EXPECT_TRUE(result.failed());
    EXPECT_THAT(other.user.shown(), ElementsAre(Shown{Shown::Warning, "This pager is not TQM07 !"}));
    EXPECT_EQ(other.state.image, DefaultImage());
    // No progress text appears, so the model is refused before any data is read.
    EXPECT_THAT(other.progress.statusTexts, IsEmpty());
    expectCleanBus(other.board);
}

TEST_F(LptReadTest, BoardThatStopsAnsweringHalfWayLeavesTheImageExactlyAsItWas)
{
    // The model takes 20 control bytes, each group two more: stop at address 128.
    lpt.eeprom().stopRespondingAfter(20 + 2 * 16);

    // 52 control bytes cover the model check and 16 groups, so 128 data bytes arrive before the
    // memory goes quiet. The image must still be the default even though half of it was read.
    const TransferResult result = lpt.link.readImage(0, 255, lpt.progress);

    EXPECT_EQ(result.outcome, TransferOutcome::ReadFailed);
    EXPECT_TRUE(result.failed());
    EXPECT_THAT(lpt.user.shown(), ElementsAre(Shown{Shown::Information, "Read error!"}));
    EXPECT_EQ(lpt.state.image, DefaultImage());
    EXPECT_EQ(lpt.eeprom().bytesSent(), 10 + 128);
    expectCleanBus(lpt.board);
}

// The control byte of a random read goes out at most ten times; only an
// acknowledge of one of the first nine counts.
struct RetryCase {
    const char* name;
    // How many control bytes the memory refuses before it acknowledges one.
    int refusals;
    // Whether readByte is expected to return the cell.
    bool read;
    friend void PrintTo(const RetryCase& c, std::ostream* os) { *os << c.name; }
};

class LptReadByteRetries : public ::testing::TestWithParam<RetryCase> {};

TEST_P(LptReadByteRetries, SendsTheControlByteAtMostTenTimes)
{
    SimulatedLpt lpt;
    lpt.eeprom().refuseControlBytes(GetParam().refusals);

    // Address 97 is read from the driver directly, below the transfer layer that shows messages.
    const std::optional<Byte> byte = lpt.driver.readByte(97);

    if (GetParam().read) {
        EXPECT_EQ(byte, lpt.pager().cell(97));
        EXPECT_THAT(lpt.user.texts(), IsEmpty());
    } else {
        EXPECT_EQ(byte, std::nullopt);
        EXPECT_EQ(lpt.eeprom().controlBytes(), 10);
        EXPECT_EQ(lpt.eeprom().starts(), 10);
        EXPECT_EQ(lpt.eeprom().stops(), 0) << "the bus is left without a STOP";
        EXPECT_THAT(lpt.user.texts(), IsEmpty()) << "the driver tells nothing; the transfer says \"Read error!\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Refusals, LptReadByteRetries,
                         ::testing::Values(RetryCase{"AnsweredAtTheNinthSend", 8, true},
                                           RetryCase{"AnsweredOnlyAtTheTenthSend", 9, false},
                                           RetryCase{"NeverAnswered", 1000, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

class LptVerifyTest : public ::testing::Test {
protected:
    LptVerifyTest()
    {
        // Each refresh records how many messages had been shown by then, so the tests can tell
        // whether the editors were refreshed before or after the result message.
        lpt.link.transfer.setEditorRefresh([this] { events.push_back("refresh after " + std::to_string(lpt.user.texts().size()) + " messages"); });
    }

    SimulatedLpt lpt;
    std::vector<std::string> events;
};

TEST_F(LptVerifyTest, MatchingPagerRefreshesTheEditorsThenSaysSo)
{
    const EepromImage image = lpt.pager();

    const TransferResult result = lpt.link.verifyImage(image, 0, 255, lpt.progress);

    EXPECT_FALSE(result.failed());
    EXPECT_EQ(result.pager, image.bytes());
    EXPECT_FALSE(result.failed());
    EXPECT_THAT(events, ElementsAre("refresh after 0 messages"));
    EXPECT_THAT(lpt.user.shown(), ElementsAre(Shown{Shown::Information, "Verify Success!"}));
    EXPECT_EQ(lpt.eeprom().bytesSent(), 256);
    EXPECT_EQ(lpt.eeprom().controlBytes(), 2) << "the whole range is one sequential read";
    EXPECT_THAT(lpt.progress.statusTexts, ElementsAre("Verifying Now....."));
    // Verify uses maximum 239 and positions 0, then 0 to 248 in steps of eight, unlike read's 247
    // and 7 to 247.
    EXPECT_THAT(lpt.progress.maximums, ElementsAre(239));
    EXPECT_THAT(lpt.progress.colours, ElementsAre(ProgressColour::Purple));
    std::vector<int> positions{0};
    for (int position : multiplesOf8(0, 248))
        positions.push_back(position);
    EXPECT_THAT(lpt.progress.positions, ElementsAreArray(positions));
    expectCleanBus(lpt.board);
}

struct DifferenceCase {
    const char* name;
    int address;
    // How many data bytes the memory sends before the verify stops.
    int bytesRead;
    friend void PrintTo(const DifferenceCase& c, std::ostream* os) { *os << c.name; }
};

class LptVerifyDifference : public LptVerifyTest, public ::testing::WithParamInterface<DifferenceCase> {};

TEST_P(LptVerifyDifference, FirstDifferenceEndsTheVerifyWithAnError)
{
    EepromImage image = lpt.pager();
    // Flipping bit 0x10 makes exactly that cell differ from the pager.
    image.setCell(GetParam().address, image.cell(GetParam().address) ^ 0x10);

    const TransferResult result = lpt.link.verifyImage(image, 0, 255, lpt.progress);

    EXPECT_EQ(result.outcome, TransferOutcome::VerifyMismatch);
    EXPECT_EQ(result.firstDifference, GetParam().address);
    EXPECT_TRUE(result.failed());
    EXPECT_THAT(lpt.user.shown(), ElementsAre(Shown{Shown::Information, "Verify Error!"}));
    EXPECT_THAT(events, IsEmpty());
    EXPECT_EQ(lpt.eeprom().bytesSent(), GetParam().bytesRead);
    EXPECT_EQ(lpt.eeprom().stops(), 1);
    expectCleanBus(lpt.board);
}

INSTANTIATE_TEST_SUITE_P(Addresses, LptVerifyDifference,
                         ::testing::Values(DifferenceCase{"OnlyAtTheLastAddress", 255, 256},
                                           DifferenceCase{"InTheMiddle", 100, 102},
                                           DifferenceCase{"AtTheFirstAddress", 0, 2}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(LptVerifyTest, MemoryThatDoesNotAnswerIsAReadError)
{
    // The memory acknowledges nothing, so the verify cannot read even its first byte.
    lpt.eeprom().setResponding(false);

    const TransferResult result = lpt.link.verifyImage(lpt.pager(), 0, 255, lpt.progress);

    EXPECT_EQ(result.outcome, TransferOutcome::ReadFailed);
    EXPECT_TRUE(result.failed());
    EXPECT_THAT(lpt.user.shown(), ElementsAre(Shown{Shown::Information, "Read error!"}));
}

// A port that fails in the middle of a transfer: the message of the
// transfer, and the image untouched.
class PortFailingAfter : public ParallelPortRegisters {
public:
    PortFailingAfter(ParallelPortRegisters& port, int writes) : m_port(port), m_writesLeft(writes) {}

    PortAvailability available(int base) override { return m_port.available(base); }
    void writeData(int base, Byte value) override
    {
        // The first writes pass through and every later write throws. The post-decrement keeps
        // counting down below zero.
        if (m_writesLeft-- <= 0)
            throw ParallelPortError("the parallel port did not take the data register: No such device");
        m_port.writeData(base, value);
    }
    Byte readData(int base) override { return m_port.readData(base); }
    Byte readStatus(int statusAddress) override { return m_port.readStatus(statusAddress); }

private:
    ParallelPortRegisters& m_port;
    int m_writesLeft;
};

TEST(LptPortFailure, PortLostDuringAReadIsAReadErrorAndTheImageKept)
{
    SimulatedClock clock;
    SimulatedSleeper sleeper{clock};
    SimulatedEventPump pump{clock};
    SimulatedLptBoard board(888, pagerMemory(), clock);
    // 5000 writes are enough for findBoard at 888, which is asserted below, but not for the whole
    // read that follows.
    PortFailingAfter port(board, 5000);
    AppState state{LinkKind::Lpt};
    state.image = DefaultImage();
    ScriptedUser user;
    IdleTimer timer;
    LptBoardDriver driver(port, clock, pump, sleeper);
    TransferUnderTest link(driver, user, state.image, timer);
    ASSERT_TRUE(link.findBoard());
    RecordingProgress progress;

    const TransferResult result = link.readImage(0, 255, progress);

    // A port error thrown during the read is BoardLost. The user still sees "Read error!", and the
    // image keeps its default cells.
    EXPECT_EQ(result.outcome, TransferOutcome::BoardLost);
    EXPECT_TRUE(result.failed());
    EXPECT_THAT(user.shown(), ElementsAre(Shown{Shown::Information, "Read error!"}));
    EXPECT_EQ(state.image, DefaultImage());

    link.releaseBusLines(); // nothing to release on a lost port, and no crash
}

} // namespace
} // namespace pager
