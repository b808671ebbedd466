#include "ui/Programmer.h"

#include "link/NoBoardLink.h"
#include "platform/UsbLinkKit.h"
#include "ui/Form1.h"

namespace pager {

namespace {
constexpr char kTitle[] = "TQM07 Pager Programmer";
constexpr char kLptNotResponding[] = "The Board is not responding!";
} // namespace

// The link to the board and the presence monitor, on the machine's real ports.
struct Programmer::LinkParts {
    UsbLinkKit kit;
    std::unique_ptr<BoardLink> board;
    std::unique_ptr<PresenceMonitor> monitor;
};

Programmer::Programmer(LinkKind kind, UserPrompts* user)
    : m_state(kind), m_screenPrompts(kTitle), m_user(user ? user : &m_screenPrompts),
      m_window(std::make_unique<Form1>(m_state, *m_user)), m_link(std::make_unique<LinkParts>())
{
    m_screenPrompts.setParent(m_window.get());
    if (kind == LinkKind::Usb)
        m_link->board = m_link->kit.makeLink(m_state, *m_user, *m_window, *m_window);
    else // the parallel-port board is not wired in yet
        m_link->board = std::make_unique<NoBoardLink>(m_state, *m_user, kLptNotResponding);
    m_link->monitor = m_link->kit.makeMonitor(m_state, *m_link->board, *m_window, *m_window);
    m_window->attachLink(m_link->board.get(), [monitor = m_link->monitor.get()] { monitor->tick(); });
}

Programmer::~Programmer() = default;

void Programmer::start()
{
    m_window->load();
    m_window->showMaximized();
}

} // namespace pager
