#include "app/LinkAssembly.h"

#include "link/lpt/LptBoardDriver.h"
#include "link/lpt/Sleeper.h"
#include "link/usb/BoardExchanges.h"
#include "link/usb/UsbBoardDriver.h"
#include "operations/Startup.h"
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
    explicit Parts(const LinkOptions& options)
        : ports(options.ports), serial(options.lockFolder.value_or(deviceLockFolder()))
    {
    }

    SystemPortList ports;
    QSerialPortAdapter serial;
    SteadyClock clock;
    QtEventPump pump;
    BoardExchanges exchanges{serial, clock, pump};
    ThreadSleeper sleeper;
    std::unique_ptr<ParallelPortRegisters> parallelPort;
    UsbLinkState usbLink;
    std::unique_ptr<BoardDriver> driver;
    std::unique_ptr<PagerTransfer> transfer;
    std::unique_ptr<PresenceMonitor> monitor;
    UserPrompts* user = nullptr;
    MonitorTimer* timer = nullptr;
};

LinkAssembly::LinkAssembly(LinkKind kind, UserPrompts& user, MonitorTimer& timer, BoardStatusView& view,
                           const LinkOptions& options)
    : m_parts(std::make_unique<Parts>(options))
{
    Parts& p = *m_parts;
    if (kind == LinkKind::Usb)
        p.driver = std::make_unique<UsbBoardDriver>(p.usbLink, p.ports, p.exchanges, p.pump, view);
    else {
        p.parallelPort = options.parallelPort ? options.parallelPort(p.clock) : std::make_unique<PpdevParallelPort>();
        p.driver = std::make_unique<LptBoardDriver>(*p.parallelPort, p.clock, p.pump, p.sleeper);
    }
    p.transfer = std::make_unique<PagerTransfer>(*p.driver, user);
    p.monitor = std::make_unique<PresenceMonitor>(*p.driver, p.usbLink, p.ports, timer, view);
    p.user = &user;
    p.timer = &timer;
}

LinkAssembly::~LinkAssembly() = default;

BoardDriver& LinkAssembly::driver() { return *m_parts->driver; }
PagerTransfer& LinkAssembly::transfer() { return *m_parts->transfer; }
PresenceMonitor& LinkAssembly::monitor() { return *m_parts->monitor; }
UsbLinkState& LinkAssembly::usbLink() { return m_parts->usbLink; }

bool LinkAssembly::searchAtStartup()
{
    return searchForBoardAtStartup(*m_parts->driver, *m_parts->user, *m_parts->timer);
}
PortList& LinkAssembly::ports() { return m_parts->ports; }

void LinkAssembly::setPortCheckPlace(const std::string& place)
{
    if (auto* usb = dynamic_cast<UsbBoardDriver*>(m_parts->driver.get()))
        usb->setPortCheckPlace(place);
}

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
