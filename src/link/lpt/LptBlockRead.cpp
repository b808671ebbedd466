// Reads over the parallel-port bus: single bytes, the image, a comparison.
#include "link/lpt/LptBoardDriver.h"

namespace pager {

namespace {
// Bytes in each sequential read of an image read; the progress bar moves in
// steps of the same size.
constexpr int kGroupSize = 8;

LinkResult notAcknowledged() { return {LinkStatus::BadReply, {}, false}; }
} // namespace

LinkResult LptBoardDriver::checkRead(int first, int last, EepromImage& into)
{
    for (int address = first; address <= last; ++address) {
        const std::optional<Byte> byte = readByte(address);
        if (!byte)
            return notAcknowledged();
        into.setCell(address, *byte);
    }
    return {};
}

// A group starts at a multiple of 8; the first address starts one too, and
// so does the last when it begins a group of its own. The last byte ends with
// a STOP.
LinkResult LptBoardDriver::imageRead(int first, int last, EepromImage& into, ProgressView& progress)
{
    m_pump.processPending();
    for (int address = first; address <= last; ++address) {
        if ((address == first || address % kGroupSize == 0) && !m_bus.beginRead(address))
            return notAcknowledged();
        const bool groupEnds = address == last || (address + 1) % kGroupSize == 0;
        into.setCell(address, m_bus.receiveByte(groupEnds));
        if (address != last && groupEnds)
            progress.setPosition(address);
    }
    m_bus.stop();
    return {};
}

// The whole range is one sequential read; the first difference ends it.
LinkResult LptBoardDriver::compareRead(int first, int last, EepromImage& into, ProgressView& progress)
{
    m_pump.processPending();
    if (!m_bus.beginRead(first))
        return notAcknowledged();

    for (int address = first; address <= last; ++address) {
        const bool isLast = address == last;
        const Byte byte = m_bus.receiveByte(isLast);
        const bool differs = byte != into.cell(address);
        into.setCell(address, byte);
        if (differs) {
            if (!isLast)
                m_bus.receiveByte(true);
            m_bus.stop();
            return {LinkStatus::Ok, {}, !isLast};
        }
        if (!isLast && address % kGroupSize == 0)
            progress.setPosition(address);
    }
    m_bus.stop();
    return {};
}

} // namespace pager
