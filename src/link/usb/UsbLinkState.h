#pragma once

#include <string>

namespace pager {

// What the program knows of the USB board between transfers: its port, and
// how many ports were listed when it last looked. The board's driver and the
// presence monitor share it.
struct UsbLinkState {
    std::string boardPort;  // device path of the board's serial port; empty when no board is known
    int lastPortCount = 0;  // ports listed at the last successful search or monitor tick
    // A port where the board may be although none is known: the port of a
    // board lost during a transfer, or a port another program held during a
    // search. The presence monitor asks there when it is listed, until the
    // board answers or the port is plainly no board's.
    std::string recheckPort;

    bool hasBoard() const { return !boardPort.empty(); }
};

} // namespace pager
