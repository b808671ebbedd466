#include "lpt_sim/SimulatedLptBoard.h"

#include <iostream>

namespace pager {

namespace {

std::string noPortAt(int base) { return "no parallel port at address " + std::to_string(base); }

// The status register of a port with nothing plugged in: every input high.
constexpr Byte kNothingPlugged = 0xFF;

} // namespace

SimulatedLptBoard::SimulatedLptBoard(int base, const BusEeprom::Memory& memory, const Clock& clock,
                                     BusEepromTiming timing)
    : m_base(base), m_eeprom(memory, clock, timing)
{
}

void SimulatedLptBoard::addEmptyPort(int base) { m_emptyPorts.emplace(base, kLinesReleased); }

PortAvailability SimulatedLptBoard::available(int base)
{
    m_portsAsked.push_back(base);
    if (base == m_base || m_emptyPorts.contains(base))
        return PortAvailability::yes();
    return PortAvailability::no(noPortAt(base));
}

Byte& SimulatedLptBoard::latchAt(int base)
{
    if (base == m_base)
        return m_latch;
    const auto empty = m_emptyPorts.find(base);
    if (empty == m_emptyPorts.end())
        throw ParallelPortError(noPortAt(base));
    return empty->second;
}

void SimulatedLptBoard::writeData(int base, Byte value)
{
    latchAt(base) = value;
    if (base != m_base)
        return;
    m_dataWrites.push_back(value);
    if ((value & kBoardLines.unusedBits) != kBoardLines.unusedBits) {
        const std::string what = "data register written as " + std::to_string(value)
                                 + ": the bits without a bus line must stay 1";
        std::cerr << "simulated board: " << what << '\n';
        m_registerViolations.push_back(what);
    }
    m_eeprom.drive(kBoardLines.clockHighIn(value), kBoardLines.dataHighIn(value));
}

Byte SimulatedLptBoard::readData(int base) { return latchAt(base); }

// The board inverts the data line into bit 3. The other bits read as the
// opposite of bit 3, so that a program reading the wrong bit gets wrong data.
Byte SimulatedLptBoard::readStatus(int statusAddress)
{
    const int base = statusAddress - 1;
    latchAt(base);
    if (base != m_base)
        return kNothingPlugged;
    const bool lineLow = !m_eeprom.dataLineHigh();
    return lineLow ? kBoardLines.dataInLowBit : static_cast<Byte>(~kBoardLines.dataInLowBit);
}

std::vector<std::string> SimulatedLptBoard::violations() const
{
    std::vector<std::string> all = m_registerViolations;
    all.insert(all.end(), m_eeprom.violations().begin(), m_eeprom.violations().end());
    return all;
}

} // namespace pager
