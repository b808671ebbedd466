#include "ui/Programmer.h"

#include "link/NoBoardLink.h"
#include "ui/Form1.h"

namespace pager {

namespace {
constexpr char kTitle[] = "TQM07 Pager Programmer";
constexpr char kUsbNotResponding[] = "The Programmed Board is not responding!";
constexpr char kLptNotResponding[] = "The Board is not responding!";
} // namespace

struct Programmer::LinkParts {
    std::unique_ptr<BoardLink> board;
};

Programmer::Programmer(LinkKind kind, UserPrompts* user)
    : m_state(kind), m_screenPrompts(kTitle), m_user(user ? user : &m_screenPrompts),
      m_window(std::make_unique<Form1>(m_state, *m_user)), m_link(std::make_unique<LinkParts>())
{
    m_screenPrompts.setParent(m_window.get());
    m_link->board = std::make_unique<NoBoardLink>(m_state, *m_user,
                                                  kind == LinkKind::Usb ? kUsbNotResponding : kLptNotResponding);
    m_window->attachLink(m_link->board.get(), {});
}

Programmer::~Programmer() = default;

void Programmer::start()
{
    m_window->load();
    m_window->showMaximized();
}

} // namespace pager
