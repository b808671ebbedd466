// Whole-image read and verify over the parallel-port bus.
#include "link/lpt/LptBoardLink.h"

#include "core/PagerModel.h"

#include "link/lpt/LptTexts.h"

#include <string_view>

namespace pager {

using namespace lpt_texts;

namespace {
// The model identifier: ten characters from address 96, of which the first
// five name the model.
constexpr int kModelAddress = static_cast<int>(kModelIdAddress);
constexpr int kModelTextLength = 10;
// Bytes in each sequential read of a whole-image read; the progress bar moves
// in steps of the same size.
constexpr int kGroupSize = 8;
} // namespace

// Bytes are read in groups of eight (0 to 7, 8 to 15, ...), each a sequential
// read of its own whose last byte is not acknowledged; groups follow each
// other with a repeated START, and the last byte ends with a STOP. The pager's
// bytes are kept aside and become the image only when every one has arrived.
TransferResult LptBoardLink::read(int first, int last, ProgressView& progress)
{
    m_state.transferFailed = false;

    EepromImage::Bytes model{};
    for (int address = kModelAddress; address < kModelAddress + kModelTextLength; ++address) {
        const std::optional<Byte> byte = readByte(address);
        if (!byte)
            return failedAfterMessage(TransferOutcome::ReadFailed, kReadError);
        model[static_cast<std::size_t>(address)] = *byte;
    }
    if (!hasPagerModelId(model)) {
        m_user.warning(kWrongModel);
        return failedAfterMessage(TransferOutcome::WrongModel, kWrongModel);
    }

    progress.setMaximum(last - 8);
    progress.setPosition(first);
    progress.setFillColour(ProgressColour::Purple);
    progress.setStatusText(kReading);
    m_pump.processPending();

    EepromImage pager = m_state.image;
    m_state.transferFailed = false;
    for (int address = first; address <= last; ++address) {
        // A group starts at a multiple of 8; the first address starts one
        // too, and so does the last when it begins a group of its own.
        if ((address == first || address % kGroupSize == 0) && !m_bus.beginRead(address))
            return failed(TransferOutcome::ReadFailed, kReadError);
        const bool groupEnds = address == last || (address + 1) % kGroupSize == 0;
        pager.setCell(address, m_bus.receiveByte(groupEnds));
        if (address != last && groupEnds)
            progress.setPosition(address);
    }
    m_bus.stop();

    m_state.image = pager;
    m_user.information(kReadSuccess);
    return {};
}

// The whole range is one sequential read; the first difference ends it.
TransferResult LptBoardLink::verify(const EepromImage& image, int first, int last, ProgressView& progress)
{
    progress.setMaximum(last - 16);
    progress.setPosition(first);
    progress.setFillColour(ProgressColour::Purple);
    progress.setStatusText(kVerifying);
    m_pump.processPending();
    m_state.transferFailed = false;

    if (!m_bus.beginRead(first))
        return failed(TransferOutcome::ReadFailed, kReadError);

    EepromImage pager = image;
    for (int address = first; address <= last; ++address) {
        const bool isLast = address == last;
        const Byte byte = m_bus.receiveByte(isLast);
        pager.setCell(address, byte);
        if (byte != CellByte(image, address)) {
            m_user.informationWithDetails(kVerifyError, mismatchDetails(image, pager));
            if (!isLast)
                m_bus.receiveByte(true);
            m_bus.stop();
            TransferResult result = failedAfterMessage(TransferOutcome::VerifyMismatch, kVerifyError);
            result.firstDifference = address;
            if (isLast && first == 0 && last == EepromImage::kSize - 1)
                result.pager = pager.bytes();
            return result;
        }
        if (!isLast && address % kGroupSize == 0)
            progress.setPosition(address);
    }

    refreshEditors();
    m_user.information(kVerifySuccess);
    m_bus.stop();

    TransferResult result;
    if (first == 0 && last == EepromImage::kSize - 1)
        result.pager = pager.bytes();
    return result;
}

} // namespace pager
