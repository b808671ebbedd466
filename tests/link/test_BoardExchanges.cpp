// The exchanges' waits and classifications on a scripted line with a fake
// clock: bytes arrive at given milliseconds after the request was sent.
#include "LinkTestSupport.h"

#include "link/usb/BoardExchanges.h"
#include "link/usb/Frames.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>

namespace pager {
namespace {

using namespace pager::testing;
using std::chrono::milliseconds;

class ScriptedLine : public SerialPort, public Clock, public EventPump {
public:
    struct Arrival {
        int atMs;
        std::vector<Byte> bytes;
    };

    void arrive(int atMs, std::vector<Byte> bytes) { m_arrivals.push_back({atMs, std::move(bytes)}); }
    void failAt(int atMs) { m_failAt = atMs; }
    void failWrites() { m_writeFails = true; }
    void giveShortReads() { m_shortReads = true; }

    const std::vector<Frame>& sent() const { return m_sent; }
    int elapsedMs() const { return static_cast<int>((m_now - time_point{}) / milliseconds(1)); }

    // Clock
    time_point now() const override { return m_now; }
    // EventPump
    void processPending() override {}
    void runFor(milliseconds duration) override { m_now += duration; }
    // SerialPort
    bool open(const std::string&) override { return m_open = true; }
    bool isOpen() const override { return m_open && !failed(); }
    bool discard() override
    {
        deliver();
        m_received.clear();
        return isOpen();
    }
    bool write(std::span<const Byte> bytes) override
    {
        m_sent.emplace_back(bytes.begin(), bytes.end());
        return isOpen() && !m_writeFails;
    }
    int bytesWaiting() override
    {
        if (!isOpen())
            return -1;
        deliver();
        return static_cast<int>(m_received.size());
    }
    int read(std::span<Byte> into) override
    {
        if (!isOpen())
            return -1;
        deliver();
        std::size_t n = std::min(into.size(), m_received.size());
        if (m_shortReads && n > 0)
            --n;
        for (std::size_t i = 0; i < n; ++i) {
            into[i] = m_received.front();
            m_received.pop_front();
        }
        return static_cast<int>(n);
    }
    int readByte() override
    {
        if (!isOpen())
            return -1;
        deliver();
        if (m_received.empty())
            return -1;
        const Byte b = m_received.front();
        m_received.pop_front();
        return b;
    }
    bool close() override
    {
        const bool healthy = isOpen();
        m_open = false;
        return healthy;
    }
    void waitForBytes(milliseconds maxWait) override
    {
        if (maxWait <= milliseconds(0)) {
            ADD_FAILURE() << "a wait of " << maxWait.count() << " ms would spin";
            maxWait = milliseconds(1);
        }
        const int until = elapsedMs() + static_cast<int>(maxWait.count());
        int wake = until;
        for (const auto& a : m_arrivals)
            if (a.atMs > elapsedMs() && a.atMs < wake)
                wake = a.atMs;
        if (m_failAt && *m_failAt > elapsedMs() && *m_failAt < wake)
            wake = *m_failAt;
        m_now = time_point{} + milliseconds(wake);
        ++waits;
    }

    int waits = 0;

private:
    bool failed() const { return m_failAt && elapsedMs() >= *m_failAt; }
    void deliver()
    {
        while (!m_arrivals.empty() && m_arrivals.front().atMs <= elapsedMs()) {
            m_received.insert(m_received.end(), m_arrivals.front().bytes.begin(), m_arrivals.front().bytes.end());
            m_arrivals.pop_front();
        }
    }

    time_point m_now{};
    bool m_open = true;
    bool m_writeFails = false;
    bool m_shortReads = false;
    std::optional<int> m_failAt;
    std::deque<Arrival> m_arrivals;
    std::deque<Byte> m_received;
    std::vector<Frame> m_sent;
};

Frame boardReply()
{
    Frame frame = FrameParts().boardReplyHead;
    frame.insert(frame.end(), {0x01, 0x00});
    return SealFrame(std::move(frame));
}

std::vector<Byte> part(const Frame& frame, std::size_t from, std::size_t to)
{
    return std::vector<Byte>(frame.begin() + static_cast<std::ptrdiff_t>(from),
                             frame.begin() + static_cast<std::ptrdiff_t>(to));
}

std::vector<Byte> text(const std::string& s) { return std::vector<Byte>(s.begin(), s.end()); }

// One scripted case: what arrives when, when the port fails, the expected outcome.
struct ExchangeCase {
    const char* name;
    std::vector<ScriptedLine::Arrival> arrivals;
    std::optional<int> failAt;
    ExchangeOutcome expected;
};

void PrintTo(const ExchangeCase& c, std::ostream* os)
{
    if (c.arrivals.empty()) {
        *os << "nothing arrives";
    } else {
        *os << "bytes at";
        for (const auto& a : c.arrivals)
            *os << ' ' << a.atMs;
        *os << " ms";
    }
    if (c.failAt)
        *os << ", port fails at " << *c.failAt << " ms";
}

std::string caseName(const ::testing::TestParamInfo<ExchangeCase>& param) { return param.param.name; }

struct LineFixture : ::testing::Test {
    ScriptedLine line;
    BoardExchanges exchanges{line, line, line};
};

// ---- read exchange: ReadRequest, 300 ms pause, then up to 2000 ms ---------

const Frame kModelReply = readReply(text("TQM07V5.09"));

class ReadExchangeTiming : public LineFixture, public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(ReadExchangeTiming, ClassifiesTheReply)
{
    for (const auto& a : GetParam().arrivals)
        line.arrive(a.atMs, a.bytes);
    if (GetParam().failAt) {
        line.failAt(*GetParam().failAt);
    }

    const ExchangeResult result = exchanges.readExchange(96, 10);

    EXPECT_EQ(result.outcome, GetParam().expected);
    ASSERT_EQ(line.sent().size(), 1u);
    EXPECT_EQ(line.sent()[0], ReadRequest(96, 10));
    if (result.ok()) {
        EXPECT_EQ(result.reply, text("TQM07V5.09"));
    } else {
        EXPECT_TRUE(result.reply.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadExchangeTiming, ::testing::Values(
    ExchangeCase{"DuringThePause", {{100, kModelReply}}, {}, ExchangeOutcome::Ok},
    ExchangeCase{"InPiecesBeforeTheLimit", {{350, part(kModelReply, 0, 7)}, {900, part(kModelReply, 7, 20)},
                                        {1500, part(kModelReply, 20, 25)}}, {}, ExchangeOutcome::Ok},
    ExchangeCase{"CompleteExactlyAtTheLimit", {{400, part(kModelReply, 0, 24)}, {2300, part(kModelReply, 24, 25)}},
             {}, ExchangeOutcome::Ok},
    ExchangeCase{"CompleteOneMillisecondLate", {{400, part(kModelReply, 0, 24)}, {2301, part(kModelReply, 24, 25)}},
             {}, ExchangeOutcome::TimeOut},
    ExchangeCase{"Silent", {}, {}, ExchangeOutcome::TimeOut},
    ExchangeCase{"BadSum", {{500, [] { Frame f = kModelReply; f.back() ^= 0x01; return f; }()}}, {},
             ExchangeOutcome::BadReply},
    ExchangeCase{"DataByteChanged", {{500, [] { Frame f = kModelReply; f[15] ^= 0x01; return f; }()}}, {},
             ExchangeOutcome::BadReply},
    ExchangeCase{"StrayByteShiftsTheReply", {{500, text("x")}, {510, kModelReply}}, {}, ExchangeOutcome::BadReply},
    ExchangeCase{"PortFailsDuringThePause", {}, 200, ExchangeOutcome::LinkFailure},
    ExchangeCase{"PortFailsWhileWaiting", {{400, part(kModelReply, 0, 5)}}, 1000, ExchangeOutcome::LinkFailure}),
    caseName);

TEST_F(LineFixture, ReadExchangeWaitsOnlyWhileTheReplyIsIncomplete)
{
    line.arrive(400, part(kModelReply, 0, 10));
    line.arrive(800, part(kModelReply, 10, 25));
    EXPECT_TRUE(exchanges.readExchange(96, 10).ok());
    EXPECT_EQ(line.elapsedMs(), 800);
    EXPECT_EQ(line.waits, 2);
}

TEST_F(LineFixture, ReadExchangeTimesOutJustAfterTheLimit)
{
    EXPECT_EQ(exchanges.readExchange(96, 10).outcome, ExchangeOutcome::TimeOut);
    EXPECT_EQ(line.elapsedMs(), 300 + 2001);
}

TEST_F(LineFixture, ReadExchangeSendFailureIsALinkFailure)
{
    line.failWrites();
    line.arrive(100, kModelReply);
    EXPECT_EQ(exchanges.readExchange(96, 10).outcome, ExchangeOutcome::LinkFailure);
}

TEST_F(LineFixture, ReadExchangeShortReadIsABadReply)
{
    line.giveShortReads();
    line.arrive(100, kModelReply);
    EXPECT_EQ(exchanges.readExchange(96, 10).outcome, ExchangeOutcome::BadReply);
}

// ---- write exchange: WriteRequest, then up to 2000 ms for WriteAck --------

class WriteExchangeTiming : public LineFixture, public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(WriteExchangeTiming, ClassifiesTheAck)
{
    for (const auto& a : GetParam().arrivals)
        line.arrive(a.atMs, a.bytes);
    if (GetParam().failAt) {
        line.failAt(*GetParam().failAt);
    }
    const std::vector<Byte> data = {0x12, 0x34};

    EXPECT_EQ(exchanges.writeExchange(16, data).outcome, GetParam().expected);
    ASSERT_EQ(line.sent().size(), 1u);
    EXPECT_EQ(line.sent()[0], WriteRequest(16, data));
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteExchangeTiming, ::testing::Values(
    ExchangeCase{"AtOnce", {{0, WriteAck()}}, {}, ExchangeOutcome::Ok},
    ExchangeCase{"ExactlyAtTheLimit", {{2000, WriteAck()}}, {}, ExchangeOutcome::Ok},
    ExchangeCase{"OneMillisecondLate", {{2001, WriteAck()}}, {}, ExchangeOutcome::TimeOut},
    ExchangeCase{"HeaderByteChanged", {{50, [] { Frame f = WriteAck(); f[2] = 'L'; return f; }()}}, {},
              ExchangeOutcome::BadReply},
    ExchangeCase{"AckByteChanged", {{50, [] { Frame f = WriteAck(); f[13] = 0x15; return f; }()}}, {},
              ExchangeOutcome::BadReply},
    ExchangeCase{"PortFails", {}, 30, ExchangeOutcome::LinkFailure}),
    caseName);

TEST_F(LineFixture, WriteExchangeSendFailureIsALinkFailure)
{
    line.failWrites();
    line.arrive(10, WriteAck());
    EXPECT_EQ(exchanges.writeExchange(0, std::vector<Byte>{1}).outcome, ExchangeOutcome::LinkFailure);
}

// ---- board query exchange: 500 ms for "Z", then 500 ms for 16 bytes -------

const Frame kBoardReply = boardReply();

class BoardQueryTiming : public LineFixture, public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(BoardQueryTiming, ClassifiesTheReply)
{
    for (const auto& a : GetParam().arrivals)
        line.arrive(a.atMs, a.bytes);
    if (GetParam().failAt) {
        line.failAt(*GetParam().failAt);
    }

    const ExchangeResult result = exchanges.boardQueryExchange();

    EXPECT_EQ(result.outcome, GetParam().expected);
    ASSERT_EQ(line.sent().size(), 1u);
    EXPECT_EQ(line.sent()[0], BoardQuery());
    if (result.ok()) {
        EXPECT_EQ(result.reply, kBoardReply);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BoardQueryTiming, ::testing::Values(
    ExchangeCase{"AtOnce", {{0, kBoardReply}}, {}, ExchangeOutcome::Ok},
    ExchangeCase{"SyncExactlyAtItsLimit", {{500, part(kBoardReply, 0, 1)}, {1000, part(kBoardReply, 1, 17)}}, {},
              ExchangeOutcome::Ok},
    ExchangeCase{"SyncOneMillisecondLate", {{501, kBoardReply}}, {}, ExchangeOutcome::TimeOut},
    ExchangeCase{"RestOneMillisecondLate", {{100, part(kBoardReply, 0, 1)}, {601, part(kBoardReply, 1, 17)}}, {},
              ExchangeOutcome::TimeOut},
    ExchangeCase{"StrayBytesWithoutZ", {{10, text("abcÿ")}, {20, kBoardReply}}, {}, ExchangeOutcome::Ok},
    ExchangeCase{"StrayZ", {{10, text("Z")}, {20, kBoardReply}}, {}, ExchangeOutcome::BadReply},
    ExchangeCase{"BadSum", {{10, [] { Frame f = kBoardReply; f.back() ^= 0x01; return f; }()}}, {},
              ExchangeOutcome::BadReply},
    ExchangeCase{"AnotherUnit", {{10, readReply({1, 0})}}, {}, ExchangeOutcome::BadReply},
    ExchangeCase{"Silent", {}, {}, ExchangeOutcome::TimeOut},
    ExchangeCase{"PortFailsBeforeTheSync", {}, 50, ExchangeOutcome::TimeOut},
    ExchangeCase{"PortFailsAfterTheSync", {{10, part(kBoardReply, 0, 5)}}, 50, ExchangeOutcome::TimeOut}),
    caseName);

TEST_F(LineFixture, BoardQueryIgnoresAFailedSend)
{
    line.failWrites();
    line.arrive(10, kBoardReply);
    EXPECT_TRUE(exchanges.boardQueryExchange().ok());
}

TEST_F(LineFixture, SilentPortCostsTheSyncLimit)
{
    EXPECT_EQ(exchanges.boardQueryExchange().outcome, ExchangeOutcome::TimeOut);
    EXPECT_EQ(line.elapsedMs(), 501);
}

// ---- port operations ----------------------------------------------------

TEST_F(LineFixture, MakeReadyOpensAClosedPortAndDiscardsLateBytes)
{
    line.close();
    line.arrive(0, text("late bytes"));
    EXPECT_TRUE(exchanges.makeReady("/dev/board"));
    EXPECT_TRUE(exchanges.portIsOpen());
    EXPECT_EQ(line.bytesWaiting(), 0);
}

TEST_F(LineFixture, MakeReadyOnAFailedPortFails)
{
    line.failAt(0);
    EXPECT_FALSE(exchanges.makeReady("/dev/board"));
}

TEST_F(LineFixture, CloseIfOpenLetsGoOfAFailedPortQuietly)
{
    line.failAt(0);
    EXPECT_TRUE(exchanges.closeIfOpen());
    EXPECT_FALSE(exchanges.closePort());
}

} // namespace
} // namespace pager
