#pragma once

#include "core/AppState.h"
#include "core/UserPrompts.h"
#include "link/BoardLink.h"
#include "link/BoardStatusView.h"
#include "link/MonitorTimer.h"
#include "link/PresenceMonitor.h"
#include "link/usb/BoardExchanges.h"
#include "platform/QSerialPortAdapter.h"
#include "platform/QtEventPump.h"
#include "platform/SteadyClock.h"
#include "platform/SystemPortList.h"

#include <memory>

namespace pager {

// The USB link wired to the machine: the real port list, serial port, clock
// and event pump, and the exchanges on them. Create one for the whole run (it
// must outlive what it makes) after the QApplication.
class UsbLinkKit {
public:
    UsbLinkKit();
    UsbLinkKit(const UsbLinkKit&) = delete;
    UsbLinkKit& operator=(const UsbLinkKit&) = delete;

    // The link and its presence monitor; destroy the monitor before the link
    // (the member order of this struct does so).
    struct Parts {
        std::unique_ptr<BoardLink> link;
        std::unique_ptr<PresenceMonitor> monitor;
    };
    Parts build(AppState& state, UserPrompts& user, MonitorTimer& timer, BoardStatusView& view);

    // The pieces, for the link's later operations.
    std::unique_ptr<BoardLink> makeLink(AppState& state, UserPrompts& user, MonitorTimer& timer,
                                        BoardStatusView& view);
    std::unique_ptr<PresenceMonitor> makeMonitor(AppState& state, BoardLink& link, MonitorTimer& timer,
                                                 BoardStatusView& view);
    PortList& portList() { return m_ports; }
    BoardExchanges& exchanges() { return m_exchanges; }
    EventPump& pump() { return m_pump; }
    Clock& clock() { return m_clock; }

private:
    SystemPortList m_ports;
    QSerialPortAdapter m_serial;
    SteadyClock m_clock;
    QtEventPump m_pump;
    BoardExchanges m_exchanges;
};

} // namespace pager
