#pragma once

#include "link/BoardDriver.h"
#include "link/BoardStatusView.h"
#include "link/MonitorTimer.h"
#include "link/usb/PortList.h"
#include "link/usb/UsbLinkState.h"

namespace pager {

// The board presence monitor: the main window calls tick() on every timeout
// of its Timer1 (2000 ms). It never talks to a board it already knows; it only
// checks that the board's port is still listed, and searches again only when
// no board is known and more ports are listed than last time. Without a board,
// the port to ask again (a board lost during a transfer, a port another
// program held) is probed alone while it is listed: a short drop-out or a
// port another program has let go finds the board again without a new plug.
class PresenceMonitor {
public:
    // `link` is what the USB board's driver knows of it.
    PresenceMonitor(BoardDriver& driver, UsbLinkState& link, PortList& ports, MonitorTimer& timer,
                    BoardStatusView& view);

    // Stops the timer, updates the board's port, the port count and the status line and
    // Pager menu (written on every tick), then starts the timer again. With the
    // parallel-port board it only restarts the timer.
    void tick();

private:
    bool boardStillListed(const std::vector<std::string>& entries) const;
    static bool listed(const std::vector<std::string>& entries, const std::string& port);

    BoardDriver& m_driver;
    UsbLinkState& m_link;
    PortList& m_ports;
    MonitorTimer& m_timer;
    BoardStatusView& m_view;
};

} // namespace pager
