#include "app/LinkAssembly.h"

#include <cstdlib>

#include "core/DefaultImage.h"
#include "files/TableFileStore.h"
#include "link/lpt/LptBoardLink.h"
#include "link/lpt/Sleeper.h"
#include "link/usb/BoardExchanges.h"
#include "link/usb/UsbBoardLink.h"
#include "lpt_sim/SimulatedLptBoard.h"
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
    std::unique_ptr<BoardLink> link;
    std::unique_ptr<PresenceMonitor> monitor;
};

LinkAssembly::LinkAssembly(AppState& state, UserPrompts& user, MonitorTimer& timer, BoardStatusView& view)
    : m_parts(std::make_unique<Parts>())
{
    Parts& p = *m_parts;
    if (state.linkKind == LinkKind::Usb)
        p.link = std::make_unique<UsbBoardLink>(state, user, timer, p.ports, p.exchanges, p.pump, view);
    else {
        p.parallelPort = parallelPort(p.clock);
        p.link = std::make_unique<LptBoardLink>(state, user, *p.parallelPort, p.clock, p.pump, p.sleeper);
    }
    p.monitor = std::make_unique<PresenceMonitor>(state, *p.link, p.ports, timer, view);
}

LinkAssembly::~LinkAssembly() = default;

BoardLink& LinkAssembly::link() { return *m_parts->link; }
PresenceMonitor& LinkAssembly::monitor() { return *m_parts->monitor; }
PortList& LinkAssembly::ports() { return m_parts->ports; }

void LinkAssembly::setPortCheckPlace(const std::string& place)
{
    if (auto* usb = dynamic_cast<UsbBoardLink*>(m_parts->link.get()))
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
