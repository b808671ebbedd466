#pragma once

#include "core/EepromImage.h"
#include "link/Clock.h"
#include "link/EventPump.h"
#include "link/usb/SerialPort.h"

#include <chrono>
#include <span>
#include <string>
#include <optional>
#include <vector>

namespace pager {

// How one request/reply exchange with the board ended.
enum class ExchangeOutcome {
    Ok,           // the reply arrived intact
    TimeOut,      // the reply did not arrive in time
    BadReply,     // the reply arrived with a wrong sum or wrong fixed bytes
    LinkFailure,  // the port failed: vanished, unplugged or unusable
};

struct ExchangeResult {
    ExchangeOutcome outcome = ExchangeOutcome::Ok;
    // Read exchange: the data bytes. Board query: the whole 17-byte reply. Write: empty.
    std::vector<Byte> reply;
    // A bad reply: what was wrong with it, where that can be told.
    std::string fault;

    bool ok() const { return outcome == ExchangeOutcome::Ok; }
};

// The port operations and the three exchanges with the board. Each exchange is
// a single attempt: nothing is repeated. Waits let window events run (through
// the port's wait and the event pump) and never spin a core.
//
// A wait has timed out once the elapsed time, in whole milliseconds, is
// greater than its limit: a reply complete at exactly the limit is still taken.
class BoardExchanges {
public:
    static constexpr std::chrono::milliseconds kReadPause{300};        // after sending a ReadRequest
    static constexpr std::chrono::milliseconds kReplyLimit{2000};      // read reply and write ack
    static constexpr std::chrono::milliseconds kSyncLimit{500};        // board reply's sync byte
    static constexpr std::chrono::milliseconds kBoardReplyLimit{500};  // the 16 bytes after it

    BoardExchanges(SerialPort& port, Clock& clock, EventPump& pump);

    // OpenBoardPort: opens `port` with the board's serial settings.
    bool openBoardPort(const std::string& port);
    // Why the last OpenBoardPort failed.
    PortOpenError lastOpenError() const { return m_port.lastOpenError(); }
    // The port-is-open test.
    bool portIsOpen() const;
    // Discards both buffers; false on failure.
    bool discard();
    // Make ready: opens the board's port if it is not open (whatever that
    // gives), then discards both buffers. False when the discard failed: the
    // first sign of a lost board.
    bool makeReady(const std::string& boardPort);
    // Close if open: closes the port when the line status says it is open,
    // and always lets go of a port that has failed. False when closing an open
    // port failed.
    bool closeIfOpen();
    // Closes the port; false when it was not open and healthy.
    bool closePort();

    // ReadRequest (address, count), a 300 ms pause, then up to 2000 ms for the
    // count + 15 bytes of the reply. Ok carries the count data bytes.
    ExchangeResult readExchange(int address, int count);
    // WriteRequest (address, data), then up to 2000 ms for the 16-byte WriteAck.
    ExchangeResult writeExchange(int address, std::span<const Byte> data);
    // BoardQuery, then up to 500 ms for the sync byte "Z" (other bytes are
    // dropped) and up to 500 ms more for the 16 bytes after it. Failures of the
    // port are not told apart from silence: they end as a time-out.
    ExchangeResult boardQueryExchange();

private:
    enum class WaitEnd { Met, TimedOut, Failed };
    // Polls until at least `count` bytes are waiting or `limit` has passed.
    // A failing port ends the wait as Failed.
    WaitEnd waitForCount(int count, std::chrono::milliseconds limit);
    bool timedOut(Clock::time_point start, std::chrono::milliseconds limit) const;
    std::chrono::milliseconds remaining(Clock::time_point start, std::chrono::milliseconds limit) const;
    enum class TakeEnd { All, Short, Failed };
    // Reads `count` waiting bytes into `into`.
    TakeEnd take(std::size_t count, std::vector<Byte>& into);
    // Waits up to the reply limit for `size` bytes and takes them; the
    // outcome that ends the exchange early, or nothing when all arrived.
    std::optional<ExchangeOutcome> receiveReply(int size, std::vector<Byte>& reply);

    SerialPort& m_port;
    Clock& m_clock;
    EventPump& m_pump;
};

} // namespace pager
