#pragma once

#include "link/lpt/LptPins.h"
#include "link/lpt/LptTiming.h"

namespace pager {

// The two-wire bus operations on the board's lines: conditions, bytes with
// their acknowledge, the addressing of a read, and the test for a board.
class LptBus {
public:
    // A control byte not acknowledged this many times in a row gives up; the
    // memory does not answer while it stores a page.
    static constexpr int kControlByteFailures = 9;

    LptBus(LptPins& pins, LptTiming& timing);

    // LptStart: clock and data released, data pulled low (START), clock pulled low.
    void start();
    // LptStop: both pulled low, clock released, data released (STOP).
    void stop();

    // LptSendByte: eight bits, most significant first, then the acknowledge
    // clock; true when the memory held the data line low (acknowledged).
    bool sendByte(Byte value);

    // LptReceiveByte: eight bits, then an acknowledge (`noAck` false) or none
    // (`noAck` true, which ends a sequential read).
    Byte receiveByte(bool noAck);

    // Sends the write control byte for `address` (a START must precede it);
    // while it is not acknowledged, STARTs and sends it again. It is sent at
    // most ten times, and only an acknowledge of one of the first nine counts.
    bool sendWriteControlWithRetries(int address);

    // Sets up a sequential read at `address`: START, the write control byte
    // (with retries), the address, a repeated START and the read control
    // byte. False when the control byte was never acknowledged; the bus is
    // then left without a STOP.
    bool beginRead(int address);

    // LptProbe: true when a board answers on the port at the pins' base
    // (the released data line reads back high through the board).
    bool probe();

private:
    void clockPulse();

    LptPins& m_pins;
    LptTiming& m_timing;
};

} // namespace pager
