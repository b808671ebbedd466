#include "app/LinkAssembly.h"

#include <cstdlib>

#include "core/DefaultImage.h"
#include "files/TableFileStore.h"
#include "link/lpt/LptBoardDriver.h"
#include "link/lpt/Sleeper.h"
#include "link/usb/BoardExchanges.h"
#include "link/usb/UsbBoardDriver.h"
#include "lpt_sim/SimulatedLptBoard.h"
#include "operations/Startup.h"
#include "platform/PpdevParallelPort.h"
#include "platform/QSerialPortAdapter.h"
#include "platform/QtEventPump.h"
#include "platform/SteadyClock.h"
#include "platform/SystemPortInspector.h"
#include "platform/SystemPortList.h"

namespace pager {

namespace {

// With this variable set, the parallel-port build talks to a simulated board
// inside the program instead of the machine's ports (demos, training): its
// value is "default" for the built-in image, or a table file or raw 256-byte
// image to start the simulated pager with.
constexpr char kSimulatedBusVariable[] = "PAGER_PROGRAMMER_LPT_SIM";
constexpr int kSimulatedBusBase = 888;

std::unique_ptr<ParallelPortRegisters> parallelPort(const Clock& clock)
{
    const char* simulated = std::getenv(kSimulatedBusVariable);
    if (!simulated || !*simulated)
        return std::make_unique<PpdevParallelPort>();
    EepromImage::Bytes memory = DefaultImage().bytes();
    if (std::string(simulated) != "default") {
        const TableFileRead file = readTableFile(simulated);
        if (file.ok())
            memory = file.table->image;
    }
    return std::make_unique<SimulatedLptBoard>(kSimulatedBusBase, memory, clock);
}

} // namespace

// Members are destroyed in reverse order: the monitor before the link, the
// link before the port and clock it uses.
struct LinkAssembly::Parts {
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

LinkAssembly::LinkAssembly(LinkKind kind, UserPrompts& user, MonitorTimer& timer, BoardStatusView& view)
    : m_parts(std::make_unique<Parts>())
{
    Parts& p = *m_parts;
    if (kind == LinkKind::Usb)
        p.driver = std::make_unique<UsbBoardDriver>(p.usbLink, p.ports, p.exchanges, p.pump, view);
    else {
        p.parallelPort = parallelPort(p.clock);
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
    std::optional<std::string> variable;
    const std::vector<std::string> paths = SystemPortInspector::portsToCheck(m_parts->ports, variable);
    PortCheckReport report = pager::checkPorts(paths, m_parts->exchanges, inspector);
    report.portsVariable = variable;
    return report;
}

PortCheckReport LinkAssembly::checkPort(const std::string& path)
{
    SystemPortInspector inspector;
    return pager::checkPorts({path}, m_parts->exchanges, inspector);
}

} // namespace pager
