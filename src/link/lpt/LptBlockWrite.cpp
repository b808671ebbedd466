// Writes over the parallel-port bus.
#include "link/lpt/LptBoardDriver.h"

#include "link/lpt/LptEepromProtocol.h"

#include <chrono>
#include <stdexcept>

namespace pager {

namespace {

// The area around the serial number is written one byte per transaction.
constexpr int kFirstSingleByteWrite = 113;
constexpr int kLastSingleByteWrite = 143;

// The memory's write cycle after each transaction, and how long it may go on
// refusing the next control byte.
constexpr int kWriteCycleMs = 10;
constexpr std::chrono::milliseconds kAcknowledgeTimeOut{500};

bool startsTransaction(int address, bool firstWritten)
{
    return firstWritten || address % kPageSize == 0
           || (kFirstSingleByteWrite <= address && address <= kLastSingleByteWrite);
}

} // namespace

// Between transactions: STOP, then a plain 10 ms sleep for the memory's write cycle.
LinkResult LptBoardDriver::writeBlock(const EepromImage& image, int first, int last,
                                      std::optional<AddressRange> unchanged, ProgressView& progress)
{
    requirePagerRange(first, last);
    m_pump.processPending();
    try {
        bool inTransaction = false;
        for (int address = first; address <= last; ++address) {
            if (unchanged && unchanged->contains(address))
                continue;
            if (startsTransaction(address, !inTransaction)) {
                if (inTransaction) {
                    m_bus.stop();
                    m_timing.sleepMs(kWriteCycleMs);
                }
                inTransaction = true;
                if (!beginWriteTransaction(address, progress))
                    return {LinkStatus::BadReply, {}, false};
            }
            if (!m_bus.sendByte(CellByte(image, address)))
                return {LinkStatus::BadReply, {}, false};
        }
        m_bus.stop();
    } catch (const ParallelPortError& error) {
        return {LinkStatus::LinkLost, error.what(), false};
    }
    return {};
}

// START and the write control byte, sent again after each refusal while the
// memory is still busy with its write cycle (up to 500 ms), then the address.
bool LptBoardDriver::beginWriteTransaction(int address, ProgressView& progress)
{
    m_bus.start();
    const Clock& clock = m_timing.clock();
    const Clock::time_point started = clock.now();
    while (true) {
        if (clock.now() - started > kAcknowledgeTimeOut)
            return false;
        if (m_bus.sendByte(writeControlByte(address)))
            break;
        m_bus.start();
    }
    if (address % kPageSize == 0)
        progress.setPosition(address);
    return m_bus.sendByte(wordAddress(address));
}

} // namespace pager
