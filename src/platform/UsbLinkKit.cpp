#include "platform/UsbLinkKit.h"

#include "link/usb/UsbBoardLink.h"

namespace pager {

UsbLinkKit::UsbLinkKit() : m_exchanges(m_serial, m_clock, m_pump) {}

UsbLinkKit::Parts UsbLinkKit::build(AppState& state, UserPrompts& user, MonitorTimer& timer,
                                    BoardStatusView& view)
{
    Parts parts;
    parts.link = makeLink(state, user, timer, view);
    parts.monitor = makeMonitor(state, *parts.link, timer, view);
    return parts;
}

std::unique_ptr<BoardLink> UsbLinkKit::makeLink(AppState& state, UserPrompts& user, MonitorTimer& timer,
                                                BoardStatusView& view)
{
    return std::make_unique<UsbBoardLink>(state, user, timer, m_ports, m_exchanges, m_pump, view);
}

std::unique_ptr<PresenceMonitor> UsbLinkKit::makeMonitor(AppState& state, BoardLink& link, MonitorTimer& timer,
                                                         BoardStatusView& view)
{
    return std::make_unique<PresenceMonitor>(state, link, m_ports, timer, view);
}

} // namespace pager
