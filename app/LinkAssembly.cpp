#include "app/LinkAssembly.h"

#include "link/lpt/LptBoardLink.h"
#include "link/lpt/Sleeper.h"
#include "link/usb/BoardExchanges.h"
#include "link/usb/UsbBoardLink.h"
#include "platform/PpdevParallelPort.h"
#include "platform/QSerialPortAdapter.h"
#include "platform/QtEventPump.h"
#include "platform/SteadyClock.h"
#include "platform/SystemPortInspector.h"
#include "platform/SystemPortList.h"

namespace pager {

// Members are destroyed in reverse order: the monitor before the link, the
// link before the port and clock it uses.
struct LinkAssembly::Parts {
    explicit Parts(std::optional<std::string> listedPorts) : ports(std::move(listedPorts)) {}

    SystemPortList ports;
    QSerialPortAdapter serial;
    SteadyClock clock;
    QtEventPump pump;
    BoardExchanges exchanges{serial, clock, pump};
    ThreadSleeper sleeper;
    std::unique_ptr<ParallelPortRegisters> parallelPort;
    std::unique_ptr<BoardLink> link;
    std::unique_ptr<PresenceMonitor> monitor;
};

LinkAssembly::LinkAssembly(AppState& state, UserPrompts& user, MonitorTimer& timer, BoardStatusView& view,
                           const LinkOptions& options)
    : m_parts(std::make_unique<Parts>(options.ports))
{
    Parts& p = *m_parts;
    if (state.linkKind == LinkKind::Usb)
        p.link = std::make_unique<UsbBoardLink>(state, user, timer, p.ports, p.exchanges, p.pump, view);
    else {
        p.parallelPort = options.parallelPort ? options.parallelPort(p.clock) : std::make_unique<PpdevParallelPort>();
        p.link = std::make_unique<LptBoardLink>(state, user, *p.parallelPort, p.clock, p.pump, p.sleeper);
    }
    p.monitor = std::make_unique<PresenceMonitor>(state, *p.link, p.ports, timer, view);
}

LinkAssembly::~LinkAssembly() = default;

BoardLink& LinkAssembly::link() { return *m_parts->link; }
PresenceMonitor& LinkAssembly::monitor() { return *m_parts->monitor; }
PortList& LinkAssembly::ports() { return m_parts->ports; }

PortCheckReport LinkAssembly::checkPorts()
{
    SystemPortInspector inspector;
    const std::vector<std::string> paths = SystemPortInspector::portsToCheck(m_parts->ports);
    PortCheckReport report = pager::checkPorts(paths, m_parts->exchanges, inspector);
    report.portsVariable = m_parts->ports.listed();
    return report;
}

PortCheckReport LinkAssembly::checkPort(const std::string& path)
{
    SystemPortInspector inspector;
    return pager::checkPorts({path}, m_parts->exchanges, inspector);
}

} // namespace pager
