#pragma once

#include "link/lpt/LptLines.h"
#include "link/lpt/ParallelPortRegisters.h"

namespace pager {

// Where the board's port is and what its lines were last set to: the port
// address found by the search, its status register, and the shadow of the
// data register (the last value written to it).
struct LptPortState {
    int base = 0;
    int statusPort = 0;
    Byte shadow = 0;
};

// The pin layer: the board's clock and data lines on the port at the port
// state's base. Line changes go through its shadow, the last value written to
// the data register; the data line is read back at its status port.
class LptPins {
public:
    LptPins(LptPortState& state, ParallelPortRegisters& port, const LptLineAssignment& lines = kBoardLines);

    void sdaHigh(); // SdaHigh: release the data line
    void sdaLow();  // SdaLow: pull the data line low
    void sclHigh(); // SclHigh: release the clock
    void sclLow();  // SclLow: pull the clock low

    // Writes a whole data-register value, which becomes the shadow.
    void writeLines(Byte dataRegister);

    // The data line as the board reads it back: true while it is low.
    bool sdaIsLow();
    bool sdaIsLowAt(int statusAddress);

    // The data register itself, past the shadow (the board search pulls and
    // releases the data line this way).
    Byte readDataRegister();
    void writeDataRegister(Byte value);

    const LptLineAssignment& lines() const { return m_lines; }
    int base() const { return m_state.base; }

private:
    void setBits(Byte bits, bool on);

    LptPortState& m_state;
    ParallelPortRegisters& m_port;
    LptLineAssignment m_lines;
};

} // namespace pager
