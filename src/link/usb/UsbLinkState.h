#pragma once

#include <string>

namespace pager {

// What the program knows of the USB board between transfers: its port, and
// how many ports were listed when it last looked. The board's driver and the
// presence monitor share it.
struct UsbLinkState {
    std::string boardPort;  // device path of the board's serial port; empty when no board is known
    int lastPortCount = 0;  // ports listed at the last successful search or monitor tick

    bool hasBoard() const { return !boardPort.empty(); }
};

} // namespace pager
