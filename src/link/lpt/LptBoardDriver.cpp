#include "link/lpt/LptBoardDriver.h"

#include "link/lpt/LptLines.h"

#include <stdexcept>

namespace pager {

LptBoardDriver::LptBoardDriver(ParallelPortRegisters& port, const Clock& clock, EventPump& pump, Sleeper& sleeper)
    : m_port(port), m_pump(pump), m_timing(clock, pump, sleeper, m_spinCount), m_pins(m_portState, port),
      m_bus(m_pins, m_timing)
{
}

SearchResult LptBoardDriver::findBoard()
{
    m_portState.shadow = kLinesReleased;
    m_lastSearch.clear();
    for (int base : kPortAddresses) {
        m_portState.base = base;
        m_lastSearch.push_back(probePort(base));
        if (m_lastSearch.back().answered) {
            m_portState.statusPort = base + 1;
            return {true, {}, {}};
        }
    }
    m_portState.base = kPortAddresses.front();
    m_portState.statusPort = kPortAddresses.front() + 1;
    return {};
}

// A port that is missing or cannot be used has no board; its probe (and the
// 200 ms it waits) is skipped.
LptBoardDriver::PortSearch LptBoardDriver::probePort(int base)
{
    const PortAvailability availability = m_port.available(base);
    if (!availability.available)
        return {base, false, availability.reason};
    try {
        if (m_bus.probe())
            return {base, true, {}};
        return {base, false, "no board answered on the port"};
    } catch (const ParallelPortError& error) {
        return {base, false, error.what()};
    }
}

std::optional<Byte> LptBoardDriver::readByte(int address)
{
    if (!m_bus.beginRead(address))
        return std::nullopt;
    const Byte value = m_bus.receiveByte(true);
    m_bus.stop();
    return value;
}

// A port that fails here is reported by the next transfer.
void LptBoardDriver::endTransaction()
{
    try {
        m_bus.stop();
    } catch (const ParallelPortError&) {
    }
}

void LptBoardDriver::releaseLines()
{
    try {
        m_pins.sdaHigh();
        m_pins.sclHigh();
    } catch (const ParallelPortError&) {
    }
}

LinkResult LptBoardDriver::readBlock(int first, int last, ReadKind kind, EepromImage& into, ProgressView& progress)
{
    requirePagerRange(first, last);
    try {
        switch (kind) {
        case ReadKind::Check: return checkRead(first, last, into);
        case ReadKind::Image: return imageRead(first, last, into, progress);
        case ReadKind::Compare: return compareRead(first, last, into, progress);
        }
    } catch (const ParallelPortError& error) {
        return {LinkStatus::LinkLost, error.what(), false};
    }
    return {};
}

} // namespace pager
