#include "link/usb/UsbBoardLink.h"

#include "link/usb/BoardPortName.h"

#include <exception>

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

    for (const std::string& entry : entries) {
        const auto boardPort = BoardPortOf(entry);
        if (!boardPort)
            continue;
        m_state.boardPort = *boardPort;
        if (probe(*boardPort)) {
            m_state.lastPortCount = static_cast<int>(entries.size());
            if (startup)
                m_timer.start();
            return true;
        }
    }

    if (startup)
        m_user.warning(kNotResponding);
    m_state.boardPort.clear();
    if (startup)
        m_timer.start();
    return false;
}

// One port: open it afresh, discard both buffers, ask whether a board is
// there, close it again. Whatever goes wrong only means "no board here".
bool UsbBoardLink::probe(const std::string& boardPort)
{
    bool answered = false;
    try {
        m_exchanges.closeIfOpen();
        if (!m_exchanges.openBoardPort(boardPort))
            return false;
        m_exchanges.discard();
        answered = m_exchanges.boardQueryExchange().ok();
    } catch (const std::exception&) {
        answered = false;
    }
    try {
        m_exchanges.closeIfOpen();
    } catch (const std::exception&) {
    }
    return answered;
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
