// Whole-image write over the parallel-port bus.
#include "link/lpt/LptBoardLink.h"

#include "codecs/Identity.h"
#include "link/lpt/LptEepromProtocol.h"
#include "link/lpt/LptTexts.h"

#include <chrono>

namespace pager {

using namespace lpt_texts;

namespace {

// Bytes every write sets to 0 in the image before sending it: 62 and 63, and
// the check-byte pair 110 (high) and 111 (low).
constexpr int kClearedBytes[] = {62, 63};
constexpr int kClearedCheckPair[] = {111, 110};

// The area around the serial number is written one byte per transaction.
constexpr int kFirstSingleByteWrite = 113;
constexpr int kLastSingleByteWrite = 143;

// The memory's write cycle after each transaction, and how long it may go on
// refusing the next control byte.
constexpr int kWriteCycleMs = 10;
constexpr std::chrono::milliseconds kAcknowledgeTimeOut{500};

constexpr int kSerialAreaEnd = kSerialCheckLowAddress; // the area is 120 to 133

bool inSerialArea(int address) { return kSerialAddress <= address && address <= kSerialAreaEnd; }

bool startsTransaction(int address, bool firstWritten)
{
    return firstWritten || address % kPageSize == 0
           || (kFirstSingleByteWrite <= address && address <= kLastSingleByteWrite);
}

} // namespace

// Writes in page transactions of up to eight bytes aligned on multiples of 8,
// except that 112 and every address from 113 to 143 get a transaction of
// their own. Between transactions: STOP, then a plain 10 ms sleep for the
// memory's write cycle.
TransferResult LptBoardLink::write(EepromImage& image, int first, int last, ProgressView& progress)
{
    for (int address : kClearedBytes)
        image.setCell(address, 0);

    // With keepPagerSerial the pager's own serial-number area is read first:
    // a valid one goes into the image and is left out of the write; any other
    // is replaced by the blank stamp. The check bytes are made for whatever
    // serial number is written.
    bool keepPagerArea = false;
    bool makeCheckBytes = !m_state.keepPagerSerial;
    if (m_state.keepPagerSerial) {
        EepromImage pagerArea;
        for (int address = kSerialAddress; address <= kSerialAreaEnd; ++address) {
            const std::optional<Byte> byte = readByte(address);
            if (!byte)
                return failedAfterMessage(TransferOutcome::ReadFailed, kReadError);
            pagerArea.setCell(address, *byte);
        }
        keepPagerArea = serialAreaValid(pagerArea);
        for (int i = 0; i < kSerialLength; ++i) {
            const int address = kSerialAddress + i;
            image.setCell(address, keepPagerArea ? pagerArea.cell(address) : static_cast<Byte>(kBlankSerialStamp[i]));
        }
        if (keepPagerArea) {
            image.setCell(kSerialCheckHighAddress, pagerArea.cell(kSerialCheckHighAddress));
            image.setCell(kSerialCheckLowAddress, pagerArea.cell(kSerialCheckLowAddress));
        }
        makeCheckBytes = !keepPagerArea;
    }

    progress.setMaximum(last - 8);
    progress.setPosition(first);
    progress.setFillColour(ProgressColour::Highlight);
    progress.setStatusText(kWriting);

    if (makeCheckBytes)
        stampSerialChecksum(image);
    for (int address : kClearedCheckPair)
        image.setCell(address, 0);

    m_pump.processPending();
    m_state.transferFailed = false;

    bool inTransaction = false;
    for (int address = first; address <= last; ++address) {
        if (keepPagerArea && inSerialArea(address))
            continue;
        if (startsTransaction(address, !inTransaction)) {
            if (inTransaction) {
                m_bus.stop();
                m_timing.sleepMs(kWriteCycleMs);
            }
            inTransaction = true;
            if (!beginWriteTransaction(address, progress))
                return failed(TransferOutcome::WriteFailed, kWriteError);
        }
        if (!m_bus.sendByte(CellByte(image, address)))
            return failed(TransferOutcome::WriteFailed, kWriteError);
    }
    m_bus.stop();
    return {};
}

// START and the write control byte, sent again after each refusal while the
// memory is still busy with its write cycle (up to 500 ms), then the address.
bool LptBoardLink::beginWriteTransaction(int address, ProgressView& progress)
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
