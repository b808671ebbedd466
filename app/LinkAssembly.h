#pragma once

#include "core/LinkKind.h"
#include "core/UserPrompts.h"
#include "link/BoardDriver.h"
#include "link/BoardStatusView.h"
#include "link/MonitorTimer.h"
#include "link/PresenceMonitor.h"
#include "link/usb/PortCheck.h"
#include "link/usb/PortList.h"
#include "link/usb/UsbLinkState.h"
#include "operations/PagerTransfer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace pager {

class Clock;
class ParallelPortRegisters;

// What a program's main() decides about the link, from its environment.
struct LinkOptions {
    // The serial ports to search instead of the machine's (device paths
    // separated by ':'); the program reads it from PAGER_PROGRAMMER_PORTS.
    std::optional<std::string> ports;
    // Makes the parallel port the LPT link drives; none: the machine's
    // port through ppdev. The demo build puts its simulated board here.
    std::function<std::unique_ptr<ParallelPortRegisters>(const Clock&)> parallelPort;
    // The folder of the serial devices' lock files; none: the system's (deviceLockFolder()).
    std::optional<std::string> lockFolder;
};

// The link to the programming board for one link kind, built on the machine's
// real ports, clock and event pump: the board's driver, the pager transfer
// over it (whose messages go to `user`), and the presence monitor. Every front end
// (the window, the command line) builds its link here and nowhere else.
// Create it after the Qt application object and keep it for the whole run.
class LinkAssembly {
public:
    LinkAssembly(LinkKind kind, UserPrompts& user, MonitorTimer& timer, BoardStatusView& view,
                 const LinkOptions& options);
    ~LinkAssembly();
    LinkAssembly(const LinkAssembly&) = delete;
    LinkAssembly& operator=(const LinkAssembly&) = delete;

    BoardDriver& driver();
    PagerTransfer& transfer();
    PresenceMonitor& monitor();
    // What the link knows of the USB board (its port); unused with the parallel-port board.
    UsbLinkState& usbLink();
    // The start-up's board search: the monitor paused, a warning when no board answers.
    bool searchAtStartup();
    // Where the start-up warning sends a user whose ports were refused for
    // permission (USB link only).
    void setPortCheckPlace(const std::string& place);
    // The serial ports the USB board is searched among.
    PortList& ports();
    // Examines each of those ports as the board search meets it (Help >
    // Check Ports, pagerctl ports). The presence monitor must not tick
    // meanwhile: the probes let events run.
    PortCheckReport checkPorts();
    // The same for the one port at `path`.
    PortCheckReport checkPort(const std::string& path);

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace pager
