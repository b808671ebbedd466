// The exchanges over the real QSerialPort against the simulated board on a
// pseudo-terminal.
#include "LinkTestSupport.h"

#include "core/DefaultImage.h"
#include "link/usb/Frames.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace pager {
namespace {

using namespace pager::testing;
using std::chrono::milliseconds;

// Copies `count` bytes starting at `address`; callers keep address + count within the memory size.
std::vector<Byte> memoryRange(const EepromImage::Bytes& memory, int address, int count)
{
    return std::vector<Byte>(memory.begin() + address, memory.begin() + address + count);
}

// Each test starts one simulated board through the bench and drives it with the real serial
// exchanges opened on that board's link path.
class SimulatedBoard : public ::testing::Test {
protected:
    // `adjust` edits the settings before the board is started; the default lambda keeps the
    // defaults. Opening and discarding are checked with EXPECT rather than ASSERT, so a failure is
    // reported but the board is still returned to the test.
    BoardSimulator& startBoard(const std::function<void(BoardSimSettings&)>& adjust = [](BoardSimSettings&) {})
    {
        BoardSimulator& board = bench.add("board", adjust);
        EXPECT_TRUE(link.exchanges.openBoardPort(board.linkPath()));
        EXPECT_TRUE(link.exchanges.discard());
        return board;
    }
    // The destructor body closes the port before any member is destroyed. Members go in reverse
    // declaration order, so `link` is destroyed before `bench`.
    ~SimulatedBoard() override { link.exchanges.closeIfOpen(); }

    BoardBench bench;
    RealExchanges link;
};

TEST_F(SimulatedBoard, AnswersEachExchange)
{
    BoardSimulator& board = startBoard();

    const ExchangeResult query = link.exchanges.boardQueryExchange();
    ASSERT_TRUE(query.ok());
    EXPECT_EQ(query.reply.size(), 17u);

    // The 10 bytes from address 96 hold the model name followed by the version.
    const ExchangeResult model = link.exchanges.readExchange(96, 10);
    ASSERT_TRUE(model.ok());
    EXPECT_EQ(std::string(model.reply.begin(), model.reply.end()), "TQM07V5.09");

    const std::vector<Byte> data = {0x12, 0x34};
    // The write is checked twice: once directly in the simulator's memory, and once by reading it
    // back over the link.
    EXPECT_TRUE(link.exchanges.writeExchange(16, data).ok());
    EXPECT_EQ(memoryRange(board.memory(), 16, 2), data);
    const ExchangeResult back = link.exchanges.readExchange(16, 2);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.reply, data);
}

TEST_F(SimulatedBoard, ReassemblesAWholeBlockSentAtLinePace)
{
    // The reply starts shortly before the 300 ms pause ends and takes about
    // 150 ms on the line, so most of it arrives piece by piece while the
    // exchange waits.
    BoardSimulator& board = startBoard([](BoardSimSettings& s) {
        s.pacing = true;
        s.replyDelay = milliseconds(250);
    });

    const ExchangeResult block = link.exchanges.readExchange(128, 128);

    ASSERT_EQ(block.outcome, ExchangeOutcome::Ok);
    EXPECT_EQ(block.reply, memoryRange(DefaultImage().bytes(), 128, 128));
    // One received frame shows the 128-byte read went out as a single request, even though its
    // reply arrived in pieces.
    EXPECT_EQ(board.framesReceived(), 1);
}

// One row of the misbehaviour table: how to set up the board, which exchange to run, and the
// outcome it must be classified as.
struct BadBoardCase {
    const char* name;
    std::function<void(BoardSimSettings&)> adjust;
    std::function<ExchangeResult(BoardExchanges&)> exchange;
    ExchangeOutcome expected;
};

// Lets gtest print a case by its name instead of by its bytes.
void PrintTo(const BadBoardCase& c, std::ostream* os) { *os << c.name; }

class MisbehavingBoard : public SimulatedBoard, public ::testing::WithParamInterface<BadBoardCase> {};

TEST_P(MisbehavingBoard, IsClassified)
{
    startBoard(GetParam().adjust);
    EXPECT_EQ(GetParam().exchange(link.exchanges).outcome, GetParam().expected);
}

ExchangeResult query(BoardExchanges& e) { return e.boardQueryExchange(); }
ExchangeResult readModel(BoardExchanges& e) { return e.readExchange(96, 10); }
ExchangeResult writeByte(BoardExchanges& e) { return e.writeExchange(200, std::vector<Byte>{0x55}); }

// A bad sum gives BadReply for all three kinds of exchange. A 600 ms delay and a silent board both
// give TimeOut. The stray bytes 'a', 0x00, 0xFF, 'z' before the reply still allow Ok, while a
// single stray 'Z' makes the query BadReply.
INSTANTIATE_TEST_SUITE_P(Cases, MisbehavingBoard, ::testing::Values(
    BadBoardCase{"QueryBadSum", [](BoardSimSettings& s) { s.badSum = true; }, query, ExchangeOutcome::BadReply},
    BadBoardCase{"ReadBadSum", [](BoardSimSettings& s) { s.badSum = true; }, readModel, ExchangeOutcome::BadReply},
    BadBoardCase{"WriteBadSum", [](BoardSimSettings& s) { s.badSum = true; }, writeByte, ExchangeOutcome::BadReply},
    BadBoardCase{"QueryLate", [](BoardSimSettings& s) { s.replyDelay = milliseconds(600); }, query,
                 ExchangeOutcome::TimeOut},
    BadBoardCase{"QuerySilent", [](BoardSimSettings& s) { s.silent = true; }, query, ExchangeOutcome::TimeOut},
    BadBoardCase{"QueryAfterStrayBytes", [](BoardSimSettings& s) { s.strayBytes = {'a', 0x00, 0xFF, 'z'}; },
                 query, ExchangeOutcome::Ok},
    BadBoardCase{"QueryAfterStrayZ", [](BoardSimSettings& s) { s.strayBytes = {'Z'}; }, query,
                 ExchangeOutcome::BadReply}),
    [](const ::testing::TestParamInfo<BadBoardCase>& param) { return std::string(param.param.name); });

// After the time-out the late reply still comes in. The loop pumps events until the board has sent
// it, then pumps 20 ms more so the bytes are waiting on the port. makeReady must then clear them,
// so the next read gets its own reply.
TEST_F(SimulatedBoard, LateReplyIsDiscardedByTheNextMakeReady)
{
    BoardSimulator& board = startBoard([](BoardSimSettings& s) { s.replyDelay = milliseconds(600); });
    EXPECT_EQ(link.exchanges.boardQueryExchange().outcome, ExchangeOutcome::TimeOut);

    // Let the late reply arrive, then start the next operation as a transfer does.
    while (board.repliesSent() < 1)
        link.pump.runFor(milliseconds(20));
    link.pump.runFor(milliseconds(20));
    // With no delay the following read is answered in time.
    board.setReplyDelay(milliseconds(0));
    ASSERT_TRUE(link.exchanges.makeReady(board.linkPath()));

    const ExchangeResult model = link.exchanges.readExchange(96, 10);
    ASSERT_TRUE(model.ok());
    EXPECT_EQ(std::string(model.reply.begin(), model.reply.end()), "TQM07V5.09");
}

// The board is pulled out while an exchange waits for it.
struct VanishCase {
    const char* name;
    std::function<ExchangeResult(BoardExchanges&)> exchange;
    ExchangeOutcome expected;
};

void PrintTo(const VanishCase& c, std::ostream* os) { *os << c.name << " while the board is pulled out"; }

class BoardVanishes : public SimulatedBoard, public ::testing::WithParamInterface<VanishCase> {};

TEST_P(BoardVanishes, MidExchange)
{
    // Both delays of 1500 ms keep the exchange waiting, and the single-shot timer unplugs the
    // board after 100 ms. The timer fires from the event loop that the exchange runs while it
    // waits.
    BoardSimulator& board = startBoard([](BoardSimSettings& s) {
        s.replyDelay = milliseconds(1500);
        s.writeTime = milliseconds(1500);
    });
    QTimer::singleShot(100, [&board] { board.unplug(); });

    EXPECT_EQ(GetParam().exchange(link.exchanges).outcome, GetParam().expected);
    // After the board vanishes the port is closed and cannot be readied again, yet closeIfOpen
    // still reports success.
    EXPECT_FALSE(link.exchanges.portIsOpen());
    EXPECT_FALSE(link.exchanges.makeReady(board.linkPath()));
    EXPECT_TRUE(link.exchanges.closeIfOpen());
}

// Reads and writes end in LinkFailure when the board is pulled out, while the query ends in
// TimeOut.
INSTANTIATE_TEST_SUITE_P(Cases, BoardVanishes, ::testing::Values(
    VanishCase{"Read", readModel, ExchangeOutcome::LinkFailure},
    VanishCase{"Write", writeByte, ExchangeOutcome::LinkFailure},
    VanishCase{"Query", query, ExchangeOutcome::TimeOut}),
    [](const ::testing::TestParamInfo<VanishCase>& param) { return std::string(param.param.name); });

TEST_F(SimulatedBoard, BoardThatDropsOffAfterOneFrame)
{
    // With unplugAfter set to 1 the first exchange succeeds, the next one fails with LinkFailure,
    // and the simulator reports itself unplugged.
    BoardSimulator& board = startBoard([](BoardSimSettings& s) { s.unplugAfter = 1; });
    EXPECT_TRUE(link.exchanges.boardQueryExchange().ok());
    EXPECT_EQ(link.exchanges.readExchange(96, 10).outcome, ExchangeOutcome::LinkFailure);
    EXPECT_TRUE(board.unplugged());
}

TEST_F(SimulatedBoard, PortClosedByAnotherHandlerDuringAWait)
{
    startBoard([](BoardSimSettings& s) { s.replyDelay = milliseconds(1000); });
    // Closing the port from a timer while the read waits ends the read with LinkFailure rather
    // than a time-out.
    QTimer::singleShot(50, [this] { link.exchanges.closeIfOpen(); });

    EXPECT_EQ(link.exchanges.readExchange(96, 10).outcome, ExchangeOutcome::LinkFailure);
}

TEST(SerialPortAdapter, PortsThatCannotBeOpenedStayClosed)
{
    QSerialPortAdapter port;
    // The three paths are a missing device, a file that is not a serial port, and an empty name.
    // On each, every operation reports failure, and bytesWaiting returns a negative count.
    for (const std::string path : {"/nonexistent/ttyUSB9", "/dev/null", ""}) {
        EXPECT_FALSE(port.open(path)) << path;
        EXPECT_FALSE(port.isOpen()) << path;
        EXPECT_FALSE(port.discard()) << path;
        EXPECT_LT(port.bytesWaiting(), 0) << path;
        EXPECT_FALSE(port.write(BoardQuery())) << path;
    }
}

} // namespace
} // namespace pager
