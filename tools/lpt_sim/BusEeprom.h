#pragma once

#include "core/EepromImage.h"
#include "link/Clock.h"

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace pager {

// The minimum times the memory needs between line changes while it takes
// part in a transfer (standard-mode 24C02), and its write cycle.
struct BusEepromTiming {
    std::chrono::nanoseconds clockLow{4700};
    std::chrono::nanoseconds clockHigh{4000};
    std::chrono::nanoseconds startSetup{4700};
    std::chrono::nanoseconds startHold{4000};
    std::chrono::nanoseconds stopSetup{4000};
    std::chrono::microseconds writeCycle{5000};
};

// A 256-byte two-wire serial EEPROM (24C02) on its clock and data lines, as
// the lines are at the memory: high or low. START and STOP conditions, the
// control bytes 160 (write) and 161 (read) with acknowledges, a word address,
// sequential reads that run on round the whole memory, and page writes of up
// to 8 bytes stored at the STOP, after which the memory acknowledges nothing
// for its write cycle.
//
// Anything a correct master never does is recorded as a violation (and told
// on stderr): a START or STOP inside a byte, a master that pulls the data line
// low while the memory sends or acknowledges, a page write that wraps round
// its page, a START that throws away a page write, line changes quicker than
// the memory's minimum times.
class BusEeprom {
public:
    using Memory = EepromImage::Bytes;

    // One page write the memory stored.
    struct PageWrite {
        int address = 0;
        int length = 0;
        friend bool operator==(const PageWrite&, const PageWrite&) = default;
    };

    BusEeprom(const Memory& memory, const Clock& clock, BusEepromTiming timing = {});

    // The master's drivers after one write of its register: true = released.
    // When both lines change at once, data changes while the clock is low:
    // before a rising clock, after a falling one.
    void drive(bool clockReleased, bool dataReleased);

    // The data line as it is: high unless the master or the memory pulls it low.
    bool dataLineHigh() const { return m_masterData && !m_pullsDataLow; }
    bool masterReleasedBoth() const { return m_masterClock && m_masterData; }

    // Misbehaviour on demand. A memory that does not respond acknowledges
    // nothing and never drives the data line (a pager taken off the board).
    void setResponding(bool responding) { m_responding = responding; }
    // Acknowledges this many more control bytes, then stops responding.
    void stopRespondingAfter(int controlBytes) { m_controlBytesLeft = controlBytes; }
    // Refuses the next `count` control bytes addressed to it, then answers again.
    void refuseControlBytes(int count) { m_refusals = count; }

    const Memory& memory() const { return m_memory; }
    Memory& memory() { return m_memory; }

    const std::vector<std::string>& violations() const { return m_violations; }
    void recordViolation(const std::string& what);

    const std::vector<PageWrite>& pageWrites() const { return m_pageWrites; }
    int starts() const { return m_starts; }
    int stops() const { return m_stops; }
    int controlBytes() const { return m_controlBytes; }
    int bytesSent() const { return m_bytesSent; }
    // Starts the counts and the list of page writes afresh.
    void resetCounts();

private:
    enum class Phase {
        Idle,      // after a STOP or at power-up
        Control,   // receiving the control byte after a START
        Address,   // receiving the word address
        WriteData, // receiving page-write data
        Sending,   // sending bytes of a sequential read
        Ignoring,  // a byte was not acknowledged: waits for a START or STOP
    };

    void setData(bool released, Clock::time_point now);
    void setClock(bool released, Clock::time_point now);
    void onStart(Clock::time_point now);
    void onStop(Clock::time_point now);
    void onClockRise(Clock::time_point now);
    void onClockFall(Clock::time_point now);
    bool acknowledges(Clock::time_point now);
    void byteDone();
    void presentBit();
    void storePage(Clock::time_point now);
    bool receiving() const;
    bool active() const;
    void checkAtLeast(Clock::time_point from, Clock::time_point to, std::chrono::nanoseconds minimum,
                      const char* what);

    Memory m_memory;
    const Clock& m_clock;
    BusEepromTiming m_timing;

    bool m_masterClock = true;
    bool m_masterData = true;
    bool m_pullsDataLow = false;

    Phase m_phase = Phase::Idle;
    int m_bits = 0;           // clock rises in the current byte
    bool m_ackSlot = false;   // the ninth clock of the byte
    unsigned m_shift = 0;
    bool m_acknowledging = false;
    bool m_masterAcknowledged = false;
    int m_address = 0;
    int m_pageAddress = 0;
    std::vector<Byte> m_page;
    Clock::time_point m_writeCycleEnds{};

    Clock::time_point m_lastClockRise{};
    Clock::time_point m_lastClockFall{};
    Clock::time_point m_lastStart{};
    bool m_startHoldPending = false;

    bool m_responding = true;
    std::optional<int> m_controlBytesLeft;
    int m_refusals = 0;

    std::vector<std::string> m_violations;
    std::vector<PageWrite> m_pageWrites;
    int m_starts = 0;
    int m_stops = 0;
    int m_controlBytes = 0;
    int m_bytesSent = 0;
};

} // namespace pager
