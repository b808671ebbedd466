#pragma once

#include "link/BoardDriver.h"
#include "link/Clock.h"
#include "link/EventPump.h"
#include "link/lpt/LptBus.h"
#include "link/lpt/LptPins.h"
#include "link/lpt/LptTiming.h"
#include "link/lpt/ParallelPortRegisters.h"
#include "link/lpt/Sleeper.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace pager {

// The parallel-port programming board: the pager's serial EEPROM driven bit
// by bit over the board's two-wire bus. The driver keeps the port state
// (address, status port, line shadow) and the busy wait's SpinCount.
class LptBoardDriver final : public BoardDriver {
public:
    // The port addresses searched, in this order.
    static constexpr std::array<int, 3> kPortAddresses{888, 632, 956};

    // What the last search found at one port address.
    struct PortSearch {
        int base = 0;
        bool answered = false;
        std::string reason; // why not: the port is missing or unusable, or no board answered
    };

    LptBoardDriver(ParallelPortRegisters& port, const Clock& clock, EventPump& pump, Sleeper& sleeper);

    LinkKind kind() const override { return LinkKind::Lpt; }

    // LptFindBoard: probes 888, 632 and 956 in turn; the first that answers
    // becomes the port. With none, the port stays at 888.
    SearchResult findBoard() override;

    // Check: each byte a random read of its own. Image: groups of eight,
    // each a sequential read whose last byte is not acknowledged, following
    // each other with a repeated START; the bar moves at the end of each
    // group. Compare: one sequential read that ends at the first byte
    // differing from `into`.
    LinkResult readBlock(int first, int last, ReadKind kind, EepromImage& into, ProgressView& progress) override;
    LinkResult openForWrite() override { return {}; }
    // Page transactions of up to eight bytes aligned on multiples of 8,
    // except that 112 and every address from 113 to 143 get a transaction of
    // their own; `unchanged` addresses are left out.
    LinkResult writeBlock(const EepromImage& image, int first, int last, std::optional<AddressRange> unchanged,
                          ProgressView& progress) override;

    // LptStop between the steps of a write-series press.
    void endTransaction() override;
    // SdaHigh, then SclHigh: both lines released after each command.
    void releaseLines() override;

    // LptReadByte: a random read of one memory byte; nothing when the memory
    // does not answer (the bus is then left without a STOP).
    std::optional<Byte> readByte(int address);

    // Each port address the last search tried, with why it had no board.
    const std::vector<PortSearch>& lastSearch() const { return m_lastSearch; }

    const LptPortState& portState() const { return m_portState; }
    LptPortState& portState() { return m_portState; }
    int spinCount() const { return m_spinCount; }

private:
    PortSearch probePort(int base);
    LinkResult checkRead(int first, int last, EepromImage& into);
    LinkResult imageRead(int first, int last, EepromImage& into, ProgressView& progress);
    LinkResult compareRead(int first, int last, EepromImage& into, ProgressView& progress);
    bool beginWriteTransaction(int address, ProgressView& progress);

    ParallelPortRegisters& m_port;
    EventPump& m_pump;
    LptPortState m_portState;
    int m_spinCount = 0;
    LptTiming m_timing;
    LptPins m_pins;
    LptBus m_bus;
    std::vector<PortSearch> m_lastSearch;
};

} // namespace pager
