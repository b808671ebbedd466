#include "link/lpt/LptPins.h"

namespace pager {

LptPins::LptPins(LptPortState& state, ParallelPortRegisters& port, const LptLineAssignment& lines)
    : m_state(state), m_port(port), m_lines(lines)
{
}

void LptPins::sdaHigh() { setBits(m_lines.dataLowBit, false); }
void LptPins::sdaLow() { setBits(m_lines.dataLowBit, true); }
void LptPins::sclHigh() { setBits(m_lines.clockLowBit, false); }
void LptPins::sclLow() { setBits(m_lines.clockLowBit, true); }

void LptPins::setBits(Byte bits, bool on)
{
    const Byte shadow = m_state.shadow;
    writeLines(static_cast<Byte>(on ? shadow | bits : shadow & ~bits));
}

void LptPins::writeLines(Byte dataRegister)
{
    m_state.shadow = dataRegister;
    m_port.writeData(m_state.base, dataRegister);
}

bool LptPins::sdaIsLow() { return sdaIsLowAt(m_state.statusPort); }

bool LptPins::sdaIsLowAt(int statusAddress) { return m_lines.dataLowInStatus(m_port.readStatus(statusAddress)); }

Byte LptPins::readDataRegister() { return m_port.readData(m_state.base); }

void LptPins::writeDataRegister(Byte value) { m_port.writeData(m_state.base, value); }

} // namespace pager
