/*
 * Builds the state, link and pager commands that a pagerctl board command runs on, and finds the
 * board. connect either trusts a given port or searches for one. findLostBoard runs before each
 * pager of a series.
 */
#include "pagerctl/BoardSession.h"

#include "core/BandPreset.h"
#include "operations/BandSettings.h"
#include "operations/Startup.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace pager::ctl {

// Members are built in declaration order, so the state, timer and status view exist before the
// assembly and the front end take references to them.
BoardSession::BoardSession(ConsoleOutput& output, UserPrompts& user, SeriesPlan plan, const LinkOptions& link)
    : m_output(output), m_view(output), m_assembly(LinkKind::Usb, user, m_timer, m_view, link),
      m_frontEnd(m_state, output, plan, std::cin), m_commands(m_state, m_assembly.transfer(), user, m_timer, m_frontEnd)
{
    m_frontEnd.follow(m_commands);
    m_frontEnd.beforeEachPager([this] { findLostBoard(); });
    m_assembly.setPortCheckPlace("\"pagerctl ports\"");
    // The state at the end of the window's start-up without a table file.
    loadDefaultImage(m_state);
    SpacingDisplay display;
    applyBandPreset(m_state, kStartBand, 0, display);
}

void BoardSession::findLostBoard()
{
    const UsbLinkState& usb = m_assembly.usbLink();
    if (usb.hasBoard())
        return;
    // The port the board was lost from is tried first, and a full search runs only when the board
    // is not found there.
    if (!usb.recheckPort.empty() && m_assembly.driver().findBoardAt(usb.recheckPort).found)
        return;
    m_assembly.driver().findBoard();
}

bool BoardSession::connect(const std::optional<std::string>& port)
{
    if (!port)
        return m_assembly.searchAtStartup();
    std::error_code error;
    // Only the path's existence is checked here; the board itself is not asked anything until a
    // command talks to it.
    if (!std::filesystem::exists(*port, error)) {
        m_output.message(*port + ": no such port");
        return false;
    }
    m_assembly.usbLink().boardPort = *port;
    return true;
}

} // namespace pager::ctl
