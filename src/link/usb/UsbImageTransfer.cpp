#include "link/usb/UsbImageTransfer.h"

#include "core/PagerModel.h"
#include "link/usb/Frames.h"
#include "link/usb/WritePreparation.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace pager {

namespace {

constexpr char kReadSuccess[] = "Read success!";
constexpr char kReadTimeOut[] = "Read Time Out!";
constexpr char kReadError[] = "Read error!";
constexpr char kWriteError[] = "Write error!";
constexpr char kVerifyError[] = "Verify Error!";
constexpr char kVerifySuccess[] = "Verify Success!";
constexpr char kWrongModel[] = "This pager is not TQM07 !";

constexpr char kReadingNow[] = "Reading Now.......";
constexpr char kWritingNow[] = "Writing Now.......";
constexpr char kVerifyingNow[] = "Verifying Now.....";

// The model name at 96 to 100, read together with the five bytes after it.
constexpr int kModelAddress = static_cast<int>(kModelIdAddress);
constexpr int kModelReadLast = 105;

// The pager's serial-number area with its check bytes.
constexpr int kSerialAreaFirst = 120;
constexpr int kSerialAreaLast = 133;

// A range the program itself asks for; anything else is a mistake of the
// caller, never something the board did.
void requireRange(int first, int last, int blockSize)
{
    if (first < 0 || last >= EepromImage::kSize || first > last)
        throw std::invalid_argument("pager address range out of order: " + std::to_string(first) + ".."
                                    + std::to_string(last));
    if (blockSize < 1 || blockSize > kMaxBlockSize)
        throw std::invalid_argument("block size out of range: " + std::to_string(blockSize));
}

// The length of the block at `address`: a whole block, or what remains up to `last`.
int blockLength(int address, int last, int blockSize)
{
    return address + blockSize - 1 <= last ? blockSize : last - address + 1;
}


TransferResult succeeded(std::string message = {}) { return {TransferOutcome::Ok, std::move(message), std::nullopt, std::nullopt}; }

} // namespace

UsbImageTransfer::UsbImageTransfer(AppState& state, UserPrompts& user, BoardExchanges& exchanges, PortList& ports,
                                   BoardStatusView& view, EventPump& pump)
    : m_state(state), m_user(user), m_exchanges(exchanges), m_ports(ports), m_view(view), m_pump(pump)
{
}

TransferResult UsbImageTransfer::readBlocks(int first, int last, int blockSize, ProgressView& progress)
{
    requireRange(first, last, blockSize);
    m_pump.processPending();
    const bool fromStart = first == 0;

    try {
        if (!m_exchanges.makeReady(m_state.boardPort))
            return boardLost(kReadError, true);
        for (int a = first; a <= last; a += blockSize) {
            const int n = blockLength(a, last, blockSize);
            const ExchangeResult block = m_exchanges.readExchange(a, n);
            switch (block.outcome) {
            case ExchangeOutcome::LinkFailure: return boardLost(kReadError, true);
            case ExchangeOutcome::TimeOut: return blockFailed(TransferOutcome::TimeOut, kReadTimeOut, true);
            case ExchangeOutcome::BadReply: return blockFailed(TransferOutcome::ReadFailed, kReadError, true);
            case ExchangeOutcome::Ok: break;
            }
            std::copy(block.reply.begin(), block.reply.end(), m_state.readBuffer.bytes().begin() + a);
            if (fromStart)
                progress.setPosition(a + blockSize);
        }
        if (!m_exchanges.closePort())
            return boardLost(kReadError, true);
    } catch (const std::exception&) {
        return boardLost(kReadError, true);
    }

    m_state.transferFailed = false;
    return succeeded();
}

TransferResult UsbImageTransfer::writeBlocks(const EepromImage& image, int first, int last, int blockSize,
                                             ProgressView& progress)
{
    requireRange(first, last, blockSize);

    try {
        if (!m_exchanges.makeReady(m_state.boardPort))
            return boardLost(kWriteError, false);
        progress.setMaximum(last - 16);
        progress.setPosition(first);
        progress.setFillColour(ProgressColour::Highlight);
        progress.setStatusText(kWritingNow);
        m_pump.processPending();

        std::vector<Byte> data;
        for (int a = first; a <= last;) {
            const int n = blockLength(a, last, blockSize);
            data.clear();
            for (int addr = a; addr < a + n; ++addr)
                data.push_back(CellByte(image, addr));
            switch (m_exchanges.writeExchange(a, data).outcome) {
            case ExchangeOutcome::LinkFailure: return boardLost(kWriteError, false);
            case ExchangeOutcome::TimeOut:
            case ExchangeOutcome::BadReply: return blockFailed(TransferOutcome::WriteFailed, kWriteError, false);
            case ExchangeOutcome::Ok: break;
            }
            a += n;
            progress.setPosition(a);
        }
        if (!m_exchanges.closePort())
            return boardLost(kWriteError, false);
    } catch (const std::exception&) {
        return boardLost(kWriteError, false);
    }
    return succeeded();
}

TransferResult UsbImageTransfer::readImage(int first, int last, ProgressView& progress)
{
    requireRange(first, last, kBlockSize);
    m_state.transferFailed = false;

    // The model text first, in one short request that leaves the progress alone.
    TransferResult model = readBlocks(kModelAddress, kModelReadLast, kBlockSize, progress);
    if (model.failed()) {
        m_state.transferFailed = true;
        return model;
    }
    if (!hasPagerModelId(m_state.readBuffer.bytes())) {
        m_user.warning(kWrongModel);
        m_state.transferFailed = true;
        return {TransferOutcome::WrongModel, kWrongModel, std::nullopt, std::nullopt};
    }

    progress.setMaximum(last - 8);
    progress.setPosition(first);
    progress.setFillColour(ProgressColour::Purple);
    progress.setStatusText(kReadingNow);
    m_pump.processPending();

    TransferResult read = readBlocks(first, last, kBlockSize, progress);
    if (read.failed()) {
        m_state.transferFailed = true;
        return read;
    }

    m_user.information(kReadSuccess);
    // Only the addresses just read: elsewhere the receive buffer may still
    // hold bytes of an earlier read, perhaps of another pager.
    for (int addr = first; addr <= last; ++addr)
        m_state.image.setCell(addr, m_state.readBuffer.cell(addr));
    return succeeded(kReadSuccess);
}

TransferResult UsbImageTransfer::writeImage(EepromImage& image, int first, int last, ProgressView& progress)
{
    requireRange(first, last, kBlockSize);
    ClearWriteStartBytes(image);

    if (m_state.keepPagerSerial) {
        // The pager's own serial-number area decides what is written there.
        TransferResult area = readBlocks(kSerialAreaFirst, kSerialAreaLast, kBlockSize, progress);
        if (area.failed()) {
            m_state.transferFailed = true;
            return area;
        }
        KeepOrStampSerialArea(image, m_state.readBuffer);
    } else {
        SealImageSerialArea(image);
    }
    ClearCheckBytePair(image);

    TransferResult written = writeBlocks(image, first, last, kBlockSize, progress);
    m_state.transferFailed = written.failed();
    return written;
}

TransferResult UsbImageTransfer::verifyImage(const EepromImage& image, int first, int last, ProgressView& progress,
                                             const std::function<void()>& refreshEditors,
                                             const std::function<std::string(const EepromImage&)>& mismatchDetails)
{
    requireRange(first, last, kBlockSize);
    progress.setMaximum(last - 16);
    progress.setPosition(first);
    progress.setFillColour(ProgressColour::Purple);
    progress.setStatusText(kVerifyingNow);
    m_pump.processPending();

    TransferResult read = readBlocks(first, last, kBlockSize, progress);
    if (read.failed())
        return read;

    const EepromImage::Bytes pager = m_state.readBuffer.bytes();
    for (int addr = first; addr <= last; ++addr) {
        if (image.cell(addr) != pager[static_cast<std::size_t>(addr)]) {
            m_user.informationWithDetails(kVerifyError,
                                          mismatchDetails ? mismatchDetails(EepromImage(pager)) : std::string());
            m_state.transferFailed = true;
            return {TransferOutcome::VerifyMismatch, kVerifyError, pager, addr};
        }
    }

    if (refreshEditors)
        refreshEditors();
    m_user.information(kVerifySuccess);
    return {TransferOutcome::Ok, kVerifySuccess, pager, std::nullopt};
}

TransferResult UsbImageTransfer::blockFailed(TransferOutcome outcome, const char* message, bool reading)
{
    // Let go of the port before the message box holds the operation up.
    m_exchanges.closeIfOpen();
    m_user.information(message);
    if (reading)
        m_state.transferFailed = true;
    return {outcome, message, std::nullopt, std::nullopt};
}

TransferResult UsbImageTransfer::boardLost(const char* message, bool reading)
{
    try {
        m_exchanges.closeIfOpen();
    } catch (const std::exception&) {
        // The port is gone either way.
    }
    m_state.lastPortCount = static_cast<int>(m_ports.ports().size());
    m_state.boardPort.clear();
    m_view.showDisconnected();
    m_user.information(message);
    if (reading)
        m_state.transferFailed = true;
    return {TransferOutcome::BoardLost, message, std::nullopt, std::nullopt};
}

} // namespace pager
