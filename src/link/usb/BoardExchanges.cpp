#include "link/usb/BoardExchanges.h"

#include "link/usb/Frames.h"

namespace pager {

using std::chrono::milliseconds;

BoardExchanges::BoardExchanges(SerialPort& port, Clock& clock, EventPump& pump)
    : m_port(port), m_clock(clock), m_pump(pump)
{
}

bool BoardExchanges::openBoardPort(const std::string& port) { return m_port.open(port); }

bool BoardExchanges::portIsOpen() const { return m_port.isOpen(); }

bool BoardExchanges::discard() { return m_port.discard(); }

bool BoardExchanges::makeReady(const std::string& boardPort)
{
    if (!m_port.isOpen())
        openBoardPort(boardPort);
    return m_port.discard();
}

bool BoardExchanges::closeIfOpen()
{
    const bool wasOpen = m_port.isOpen();
    const bool closed = m_port.close();
    return !wasOpen || closed;
}

bool BoardExchanges::closePort() { return m_port.close(); }

bool BoardExchanges::timedOut(Clock::time_point start, milliseconds limit) const
{
    return std::chrono::duration_cast<milliseconds>(m_clock.now() - start) > limit;
}

milliseconds BoardExchanges::remaining(Clock::time_point start, milliseconds limit) const
{
    // The wait ends when the elapsed time reaches limit + 1 ms, the first
    // moment at which it counts as timed out.
    const auto left = start + limit + milliseconds(1) - m_clock.now();
    const auto rounded = std::chrono::ceil<milliseconds>(left);
    return rounded < milliseconds(1) ? milliseconds(1) : rounded;
}

BoardExchanges::WaitEnd BoardExchanges::waitForCount(int count, milliseconds limit)
{
    const auto start = m_clock.now();
    for (;;) {
        if (timedOut(start, limit))
            return WaitEnd::TimedOut;
        const int waiting = m_port.bytesWaiting();
        if (waiting < 0)
            return WaitEnd::Failed;
        if (waiting >= count)
            return WaitEnd::Met;
        m_port.waitForBytes(remaining(start, limit));
    }
}

BoardExchanges::TakeEnd BoardExchanges::take(std::size_t count, std::vector<Byte>& into)
{
    into.assign(count, 0);
    const int got = m_port.read(into);
    if (got < 0) {
        into.clear();
        return TakeEnd::Failed;
    }
    if (static_cast<std::size_t>(got) < count) {
        into.resize(static_cast<std::size_t>(got));
        return TakeEnd::Short;
    }
    return TakeEnd::All;
}

std::optional<ExchangeOutcome> BoardExchanges::receiveReply(int size, std::vector<Byte>& reply)
{
    switch (waitForCount(size, kReplyLimit)) {
    case WaitEnd::Failed: return ExchangeOutcome::LinkFailure;
    case WaitEnd::TimedOut: return ExchangeOutcome::TimeOut;
    case WaitEnd::Met: break;
    }
    switch (take(static_cast<std::size_t>(size), reply)) {
    case TakeEnd::Failed: return ExchangeOutcome::LinkFailure;
    // Fewer bytes than were reported waiting: the reply cannot be trusted.
    case TakeEnd::Short: return ExchangeOutcome::BadReply;
    case TakeEnd::All: break;
    }
    return std::nullopt;
}

ExchangeResult BoardExchanges::readExchange(int address, int count)
{
    const Frame request = ReadRequest(address, count);
    if (!m_port.write(request))
        return {ExchangeOutcome::LinkFailure, {}, {}};

    m_pump.runFor(kReadPause);

    std::vector<Byte> reply;
    if (const auto failed = receiveReply(count + static_cast<int>(kFrameOverhead), reply))
        return {*failed, {}, {}};

    auto data = CheckReadReply(reply, count);
    if (!data)
        return {ExchangeOutcome::BadReply, {}, ReadReplyFault(reply, count)};
    return {ExchangeOutcome::Ok, std::move(*data), {}};
}

ExchangeResult BoardExchanges::writeExchange(int address, std::span<const Byte> data)
{
    const Frame request = WriteRequest(address, data);
    if (!m_port.write(request))
        return {ExchangeOutcome::LinkFailure, {}, {}};

    std::vector<Byte> reply;
    if (const auto failed = receiveReply(static_cast<int>(WriteAck().size()), reply))
        return {*failed, {}, {}};
    if (!CheckWriteAck(reply))
        return {ExchangeOutcome::BadReply, {}, {}};
    return {ExchangeOutcome::Ok, {}, {}};
}

ExchangeResult BoardExchanges::boardQueryExchange()
{
    // A port that fails here simply does not answer: every failure ends as a
    // time-out, and a port that has failed cannot answer any more, so its wait
    // ends at once.
    m_port.write(BoardQuery());

    auto start = m_clock.now();
    for (;;) {
        if (timedOut(start, kSyncLimit))
            return {ExchangeOutcome::TimeOut, {}, {}};
        const int byte = m_port.readByte();
        if (byte == kSyncByte)
            break;
        if (byte < 0 || byte > 255) {
            if (!m_port.isOpen())
                return {ExchangeOutcome::TimeOut, {}, {}};
            m_port.waitForBytes(remaining(start, kSyncLimit));
        }
    }

    const std::size_t rest = kFrameOverhead + 2 - 1;
    start = m_clock.now();
    for (;;) {
        if (timedOut(start, kBoardReplyLimit))
            return {ExchangeOutcome::TimeOut, {}, {}};
        const int waiting = m_port.bytesWaiting();
        if (waiting >= static_cast<int>(rest))
            break;
        if (waiting < 0 && !m_port.isOpen())
            return {ExchangeOutcome::TimeOut, {}, {}};
        m_port.waitForBytes(remaining(start, kBoardReplyLimit));
    }

    std::vector<Byte> tail;
    if (take(rest, tail) == TakeEnd::Failed)
        return {ExchangeOutcome::TimeOut, {}, {}};
    std::vector<Byte> reply{kSyncByte};
    reply.insert(reply.end(), tail.begin(), tail.end());
    if (!CheckBoardReply(reply))
        return {ExchangeOutcome::BadReply, {}, {}};
    return {ExchangeOutcome::Ok, std::move(reply), {}};
}

} // namespace pager
