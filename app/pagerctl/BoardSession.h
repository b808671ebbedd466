#pragma once

#include "app/LinkAssembly.h"
#include "core/AppState.h"
#include "operations/PagerCommands.h"
#include "pagerctl/ConsoleCommandFrontEnd.h"
#include "pagerctl/ConsoleOutput.h"

#include <optional>
#include <string>

namespace pager::ctl {

// No presence monitor runs on the command line: nothing to stop or start.
class NoMonitorTimer final : public MonitorTimer {
public:
    void start() override {}
    void stop() override {}
};

// The window's status line, as a note when a transfer loses the board.
class ConsoleStatusView final : public BoardStatusView {
public:
    explicit ConsoleStatusView(ConsoleOutput& output) : m_output(output) {}
    void showConnected() override {}
    void showDisconnected() override { m_output.note("  The Programmed Board Disconnect !"); }

private:
    ConsoleOutput& m_output;
};

// The parts a command that talks to the board is built from: the state as
// after the window's start-up, the link for the USB board on the machine's
// ports, and the pager commands over a console front end.
class BoardSession {
public:
    BoardSession(ConsoleOutput& output, UserPrompts& user, SeriesPlan plan, const LinkOptions& link);

    // The board on `port` as given (no search), or searched for as the
    // window's start-up does, with its message when none answers.
    bool connect(const std::optional<std::string>& port);
    // A board lost during one pager of a series is looked for again before
    // the next, so that plugging it in again lets the series go on: first on
    // the port it was lost from (the one --port gave), then by a search.
    void findLostBoard();

    AppState& state() { return m_state; }
    LinkAssembly& assembly() { return m_assembly; }
    PagerCommands& commands() { return m_commands; }
    ConsoleCommandFrontEnd& frontEnd() { return m_frontEnd; }

private:
    AppState m_state{LinkKind::Usb};
    ConsoleOutput& m_output;
    NoMonitorTimer m_timer;
    ConsoleStatusView m_view;
    LinkAssembly m_assembly;
    ConsoleCommandFrontEnd m_frontEnd;
    PagerCommands m_commands;
};

} // namespace pager::ctl
