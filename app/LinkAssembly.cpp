#include "app/LinkAssembly.h"

#include "link/NoBoardLink.h"
#include "link/usb/BoardExchanges.h"
#include "link/usb/UsbBoardLink.h"
#include "platform/QSerialPortAdapter.h"
#include "platform/QtEventPump.h"
#include "platform/SteadyClock.h"
#include "platform/SystemPortList.h"

namespace pager {

namespace {
constexpr char kLptNotResponding[] = "The Board is not responding!";
} // namespace

// Members are destroyed in reverse order: the monitor before the link, the
// link before the port and clock it uses.
struct LinkAssembly::Parts {
    SystemPortList ports;
    QSerialPortAdapter serial;
    SteadyClock clock;
    QtEventPump pump;
    BoardExchanges exchanges{serial, clock, pump};
    std::unique_ptr<BoardLink> link;
    std::unique_ptr<PresenceMonitor> monitor;
};

LinkAssembly::LinkAssembly(AppState& state, UserPrompts& user, MonitorTimer& timer, BoardStatusView& view)
    : m_parts(std::make_unique<Parts>())
{
    Parts& p = *m_parts;
    if (state.linkKind == LinkKind::Usb)
        p.link = std::make_unique<UsbBoardLink>(state, user, timer, p.ports, p.exchanges, p.pump, view);
    else // the parallel-port board is not wired in yet
        p.link = std::make_unique<NoBoardLink>(state, user, kLptNotResponding);
    p.monitor = std::make_unique<PresenceMonitor>(state, *p.link, p.ports, timer, view);
}

LinkAssembly::~LinkAssembly() = default;

BoardLink& LinkAssembly::link() { return *m_parts->link; }
PresenceMonitor& LinkAssembly::monitor() { return *m_parts->monitor; }
PortList& LinkAssembly::ports() { return m_parts->ports; }

} // namespace pager
