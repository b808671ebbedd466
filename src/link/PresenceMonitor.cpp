#include "link/PresenceMonitor.h"

#include "link/usb/BoardPortName.h"

#include <algorithm>

namespace pager {

namespace {

// Starts the timer again however the tick ends.
class RestartOnExit {
public:
    explicit RestartOnExit(MonitorTimer& timer) : m_timer(timer) {}
    ~RestartOnExit() { m_timer.start(); }
    RestartOnExit(const RestartOnExit&) = delete;
    RestartOnExit& operator=(const RestartOnExit&) = delete;

private:
    MonitorTimer& m_timer;
};

} // namespace

PresenceMonitor::PresenceMonitor(BoardDriver& driver, UsbLinkState& link, PortList& ports, MonitorTimer& timer,
                                 BoardStatusView& view)
    : m_driver(driver), m_link(link), m_ports(ports), m_timer(timer), m_view(view)
{
}

void PresenceMonitor::tick()
{
    m_timer.stop();
    RestartOnExit restart(m_timer);

    if (m_driver.kind() != LinkKind::Usb)
        return;

    const std::vector<std::string> entries = m_ports.ports();
    const int count = static_cast<int>(entries.size());

    bool found = false;
    if (m_link.hasBoard()) {
        found = boardStillListed(entries);
    } else {
        if (listed(entries, m_link.recheckPort))
            found = m_driver.findBoardAt(m_link.recheckPort).found;
        if (!found && m_link.lastPortCount < count)
            found = m_driver.findBoard().found;
    }

    if (found) {
        m_view.showConnected();
    } else {
        m_link.boardPort.clear();
        m_view.showDisconnected();
    }
    m_link.lastPortCount = count;
}

bool PresenceMonitor::listed(const std::vector<std::string>& entries, const std::string& port)
{
    if (port.empty())
        return false;
    return std::ranges::any_of(entries, [&port](const std::string& entry) {
        const auto boardPort = BoardPortOf(entry);
        return boardPort && *boardPort == port;
    });
}

bool PresenceMonitor::boardStillListed(const std::vector<std::string>& entries) const
{
    return m_link.hasBoard() && listed(entries, m_link.boardPort);
}

} // namespace pager
