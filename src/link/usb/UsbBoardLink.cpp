#include "link/usb/UsbBoardLink.h"

#include "link/usb/BoardPortName.h"
#include "link/usb/PortCheck.h"

namespace pager {

namespace {
const char* const kNotResponding = "The Programmed Board is not responding!";
}

UsbBoardLink::UsbBoardLink(AppState& state, UserPrompts& user, MonitorTimer& timer, PortList& ports,
                           BoardExchanges& exchanges, EventPump& pump, BoardStatusView& view)
    : m_state(state), m_user(user), m_timer(timer), m_ports(ports), m_exchanges(exchanges), m_pump(pump),
      m_transfer(state, user, exchanges, ports, view, pump)
{
}

bool UsbBoardLink::findBoard()
{
    const bool startup = m_state.startupProbe;
    if (startup)
        m_timer.stop();

    m_pump.processPending();
    const std::vector<std::string> entries = m_ports.ports();

    // Ports the user may not open, so that the start-up warning can say why.
    std::vector<std::string> refused;
    for (const std::string& entry : entries) {
        const auto boardPort = BoardPortOf(entry);
        if (!boardPort)
            continue;
        m_state.boardPort = *boardPort;
        const PortProbe probe = probeBoardPort(m_exchanges, *boardPort);
        if (!probe.opened && probe.openError.kind == PortOpenError::Kind::NoPermission)
            refused.push_back(*boardPort);
        if (probe.answered) {
            m_state.lastPortCount = static_cast<int>(entries.size());
            if (startup)
                m_timer.start();
            return true;
        }
    }

    if (startup) {
        std::string warning = kNotResponding;
        if (!refused.empty())
            warning += "\n" + noPermissionPointer(refused, m_portCheckPlace);
        m_user.warning(warning);
    }
    m_state.boardPort.clear();
    if (startup)
        m_timer.start();
    return false;
}

TransferResult UsbBoardLink::readImage(int first, int last, ProgressView& progress)
{
    return m_transfer.readImage(first, last, progress);
}

TransferResult UsbBoardLink::writeImage(EepromImage& image, int first, int last, ProgressView& progress)
{
    return m_transfer.writeImage(image, first, last, progress);
}

TransferResult UsbBoardLink::verifyImage(const EepromImage& image, int first, int last, ProgressView& progress)
{
    return m_transfer.verifyImage(image, first, last, progress, [this] { refreshEditors(); },
                                  [this, &image](const EepromImage& pager) { return mismatchDetails(image, pager); });
}

} // namespace pager
