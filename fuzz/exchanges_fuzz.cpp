// The three exchanges with the USB board, driven by a scripted serial port
// and a scripted clock: the input decides when which bytes arrive, when the
// port fails and how the waits end.
//
// Properties checked:
// - No spin: the exchange never polls the port over and over while no time
//   passes and no byte arrives or is taken (the target aborts after 1000 such
//   polls), and never waits far beyond its limits.
// - The request is written exactly once and is the request for the address,
//   count and data asked for.
// - Time limits: Ok comes only with the reply complete within the limits;
//   TimeOut only once a limit has passed (or, for the board query, the port
//   has failed); no exchange ends later than its limits plus a millisecond
//   per wait.
// - Success only with the right bytes: a read gives the data of the first
//   count + 15 bytes received, and only when their sum matches; a write is Ok
//   only when the 16 bytes are the acknowledgement; a board query only with
//   "Z" and the 16 bytes after the first "Z" received, forming a good reply.
// - A read or write whose reply arrived whole and in time on a healthy port
//   is not called a time-out or a link failure.
#include "FuzzCheck.h"
#include "link/usb/BoardExchanges.h"
#include "link/usb/Frames.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

using namespace pager;
using std::chrono::milliseconds;

namespace {

constexpr int kSpinLimit = 1000;
constexpr milliseconds kFarBeyondEveryLimit{10'000};

enum class Kind { Read, Write, Query };

// Time and the line together: the clock moves only when the exchange waits.
class ScriptedLine : public SerialPort, public Clock, public EventPump {
public:
    ScriptedLine(FuzzedDataProvider& script, Frame goodReply)
        : m_script(script), m_goodReply(std::move(goodReply)), m_now(std::chrono::hours(1)), m_start(m_now)
    {
        // Bytes left over from before the exchange.
        if (m_script.ConsumeBool())
            arrive(m_script.ConsumeBytes<Byte>(m_script.ConsumeIntegralInRange(0, 20)));
    }

    // Clock
    time_point now() const override { return m_now; }

    // EventPump: the read pause; bytes may arrive during it.
    void processPending() override { idlePoll(); }
    void runFor(milliseconds duration) override
    {
        FUZZ_CHECK(duration.count() >= 0);
        const time_point end = m_now + duration;
        happen(duration);
        m_now = std::max(m_now, end);
        progress();
    }

    // SerialPort
    bool open(const std::string&) override { return !m_failed; }
    bool isOpen() const override { return !m_failed; }
    bool discard() override
    {
        m_incoming.clear();
        return !m_failed;
    }
    bool write(std::span<const Byte> bytes) override
    {
        m_written.push_back(Frame(bytes.begin(), bytes.end()));
        if (m_script.ConsumeIntegralInRange(0, 15) == 0)
            m_failed = true;
        return !m_failed;
    }
    int bytesWaiting() override
    {
        idlePoll();
        return m_failed ? -1 : static_cast<int>(m_incoming.size());
    }
    int read(std::span<Byte> into) override
    {
        idlePoll();
        if (m_failed)
            return -1;
        const std::size_t n = std::min(into.size(), m_incoming.size());
        for (std::size_t i = 0; i < n; ++i) {
            into[i] = m_incoming.front();
            m_incoming.pop_front();
        }
        if (n > 0)
            progress();
        return static_cast<int>(n);
    }
    int readByte() override
    {
        idlePoll();
        if (m_failed || m_incoming.empty())
            return -1;
        const Byte b = m_incoming.front();
        m_incoming.pop_front();
        progress();
        return b;
    }
    bool close() override { return !m_failed; }
    void waitForBytes(milliseconds maxWait) override
    {
        // A wait of no time would let the exchange spin on the port.
        FUZZ_CHECK(maxWait.count() >= 1);
        if (m_failed)
            return;
        happen(maxWait);
        progress();
    }

    const std::vector<Frame>& written() const { return m_written; }
    const std::vector<Byte>& arrived() const { return m_arrived; }
    // When the byte at `index` of everything received arrived, after the start.
    milliseconds arrivalOf(std::size_t index) const { return m_arrivalTimes[index]; }
    bool failed() const { return m_failed; }
    milliseconds elapsed() const { return std::chrono::duration_cast<milliseconds>(m_now - m_start); }

private:
    // What happens on the line during a wait of at most `limit`.
    void happen(milliseconds limit)
    {
        FUZZ_CHECK(elapsed() <= kFarBeyondEveryLimit);
        const int event = m_script.ConsumeIntegralInRange(0, 4);
        const milliseconds after{m_script.ConsumeIntegralInRange<long long>(0, limit.count())};
        switch (event) {
        case 0: // silence for the whole wait
            m_now += limit;
            return;
        case 1: // a piece of garbage
            m_now += after;
            arrive(m_script.ConsumeBytes<Byte>(m_script.ConsumeIntegralInRange(1, 40)));
            return;
        case 2: { // a piece of the board's good reply, perhaps with one byte changed
            m_now += after;
            const std::size_t n = m_script.ConsumeIntegralInRange<std::size_t>(1, m_goodReply.size());
            std::vector<Byte> piece(m_goodReply.begin() + static_cast<std::ptrdiff_t>(m_replySent),
                                    m_goodReply.begin()
                                        + static_cast<std::ptrdiff_t>(std::min(m_goodReply.size(), m_replySent + n)));
            m_replySent = (m_replySent + piece.size()) % m_goodReply.size();
            if (!piece.empty() && m_script.ConsumeIntegralInRange(0, 7) == 0)
                piece[m_script.ConsumeIntegralInRange<std::size_t>(0, piece.size() - 1)] ^=
                    m_script.ConsumeIntegralInRange<Byte>(1, 255);
            arrive(piece);
            return;
        }
        case 3: // the port fails (pulled out)
            m_now += after;
            m_failed = true;
            return;
        default: // the wait ends early with nothing new, though not at once
            m_now += std::max(after, milliseconds(1));
            return;
        }
    }

    void arrive(const std::vector<Byte>& bytes)
    {
        for (const Byte b : bytes) {
            m_incoming.push_back(b);
            m_arrived.push_back(b);
            m_arrivalTimes.push_back(elapsed());
        }
    }

    void progress() { m_idlePolls = 0; }
    void idlePoll() { FUZZ_CHECK(++m_idlePolls <= kSpinLimit); }

    FuzzedDataProvider& m_script;
    Frame m_goodReply;
    std::size_t m_replySent = 0;
    time_point m_now;
    time_point m_start;
    std::deque<Byte> m_incoming;
    std::vector<Byte> m_arrived;
    std::vector<milliseconds> m_arrivalTimes;
    std::vector<Frame> m_written;
    bool m_failed = false;
    int m_idlePolls = 0;
};

// The sum as the protocol defines it, written out here as the oracle.
bool sumMatches(const std::vector<Byte>& frame)
{
    unsigned sum = 0;
    for (std::size_t i = 10; i + 2 < frame.size(); ++i)
        sum += frame[i];
    sum &= 0xFFFF;
    return frame.size() >= 15 && frame[frame.size() - 2] == (sum >> 8) && frame[frame.size() - 1] == (sum & 0xFF);
}

// A read reply of `count` data bytes: the frame header "ZelkOmbrix", the count
// as its length byte and a matching sum (zeros match a sum too).
bool isReadReply(const std::vector<Byte>& frame, int count)
{
    return frame.size() == static_cast<std::size_t>(count) + 15
        && std::equal(frame.begin(), frame.begin() + 10, reinterpret_cast<const Byte*>("ZelkOmbrix"))
        && frame[12] == count && sumMatches(frame);
}

Frame readReplyFor(int count, FuzzedDataProvider& input)
{
    Frame frame = FrameParts().header;
    frame.insert(frame.end(), {kUnitPagerMemory, kOperationRead, static_cast<Byte>(count)});
    for (int i = 0; i < count; ++i)
        frame.push_back(input.ConsumeIntegral<Byte>());
    return SealFrame(std::move(frame));
}

Frame boardReply()
{
    Frame frame = FrameParts().boardReplyHead;
    frame.insert(frame.end(), {0x01, 0x00});
    return SealFrame(std::move(frame));
}

// The first `n` bytes received, when that many arrived.
std::optional<std::vector<Byte>> firstArrived(const ScriptedLine& line, std::size_t n)
{
    if (line.arrived().size() < n)
        return std::nullopt;
    return std::vector<Byte>(line.arrived().begin(), line.arrived().begin() + static_cast<std::ptrdiff_t>(n));
}

void checkRead(FuzzedDataProvider& input)
{
    const int address = input.ConsumeIntegralInRange(0, 255);
    const int count = input.ConsumeIntegralInRange(1, kMaxBlockSize);
    ScriptedLine line(input, readReplyFor(count, input));
    BoardExchanges exchanges(line, line, line);
    const ExchangeResult result = exchanges.readExchange(address, count);

    FUZZ_CHECK(line.written().size() == 1 && line.written().front() == ReadRequest(address, count));
    const milliseconds limit = BoardExchanges::kReadPause + BoardExchanges::kReplyLimit + milliseconds(1);
    FUZZ_CHECK(line.elapsed() <= limit + milliseconds(1));

    const std::size_t size = static_cast<std::size_t>(count) + 15;
    const auto reply = firstArrived(line, size);
    const bool inTime = reply && line.arrivalOf(size - 1) <= limit - milliseconds(1);
    switch (result.outcome) {
    case ExchangeOutcome::Ok:
        FUZZ_CHECK(reply && inTime && isReadReply(*reply, count));
        FUZZ_CHECK(std::equal(result.reply.begin(), result.reply.end(), reply->begin() + 13, reply->end() - 2)
                   && result.reply.size() == static_cast<std::size_t>(count));
        break;
    case ExchangeOutcome::BadReply:
        FUZZ_CHECK(reply && !isReadReply(*reply, count));
        break;
    case ExchangeOutcome::TimeOut:
        FUZZ_CHECK(line.elapsed() > BoardExchanges::kReadPause + BoardExchanges::kReplyLimit);
        FUZZ_CHECK(!inTime || line.failed());
        break;
    case ExchangeOutcome::LinkFailure:
        FUZZ_CHECK(line.failed());
        break;
    }
    if (result.outcome != ExchangeOutcome::Ok)
        FUZZ_CHECK(result.reply.empty());
}

void checkWrite(FuzzedDataProvider& input)
{
    const int address = input.ConsumeIntegralInRange(0, 255);
    std::vector<Byte> data = input.ConsumeBytes<Byte>(input.ConsumeIntegralInRange(1, kMaxBlockSize));
    if (data.empty())
        data.push_back(0);
    ScriptedLine line(input, WriteAck());
    BoardExchanges exchanges(line, line, line);
    const ExchangeResult result = exchanges.writeExchange(address, data);

    FUZZ_CHECK(line.written().size() == 1 && line.written().front() == WriteRequest(address, data));
    const milliseconds limit = BoardExchanges::kReplyLimit + milliseconds(1);
    FUZZ_CHECK(line.elapsed() <= limit + milliseconds(1));

    const auto reply = firstArrived(line, 16);
    const bool inTime = reply && line.arrivalOf(15) <= limit - milliseconds(1);
    switch (result.outcome) {
    case ExchangeOutcome::Ok:
        FUZZ_CHECK(reply && inTime && *reply == WriteAck());
        break;
    case ExchangeOutcome::BadReply:
        FUZZ_CHECK(reply && *reply != WriteAck());
        break;
    case ExchangeOutcome::TimeOut:
        FUZZ_CHECK(line.elapsed() > BoardExchanges::kReplyLimit);
        FUZZ_CHECK(!inTime || line.failed());
        break;
    case ExchangeOutcome::LinkFailure:
        FUZZ_CHECK(line.failed());
        break;
    }
}

void checkQuery(FuzzedDataProvider& input)
{
    ScriptedLine line(input, boardReply());
    BoardExchanges exchanges(line, line, line);
    const ExchangeResult result = exchanges.boardQueryExchange();

    FUZZ_CHECK(line.written().size() == 1 && line.written().front() == BoardQuery());
    FUZZ_CHECK(line.elapsed() <= BoardExchanges::kSyncLimit + BoardExchanges::kBoardReplyLimit + milliseconds(4));

    switch (result.outcome) {
    case ExchangeOutcome::Ok: {
        const auto& arrived = line.arrived();
        const auto sync = std::find(arrived.begin(), arrived.end(), kSyncByte);
        FUZZ_CHECK(arrived.end() - sync >= 17);
        FUZZ_CHECK(std::equal(result.reply.begin(), result.reply.end(), sync, sync + 17) && result.reply.size() == 17);
        FUZZ_CHECK(CheckBoardReply(result.reply) && sumMatches(result.reply));
        break;
    }
    case ExchangeOutcome::BadReply:
        break;
    case ExchangeOutcome::TimeOut:
        FUZZ_CHECK(line.elapsed() > BoardExchanges::kSyncLimit || line.failed());
        break;
    case ExchangeOutcome::LinkFailure:
        FUZZ_CHECK(false); // the board query tells no failure apart from silence
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0: checkRead(input); break;
    case 1: checkWrite(input); break;
    default: checkQuery(input); break;
    }
    return 0;
}
