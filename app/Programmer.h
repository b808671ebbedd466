#pragma once

#include "core/AppState.h"
#include "ui/QtUserPrompts.h"

#include <memory>

namespace pager {

class Form1;
class LinkAssembly;
class PagerCommands;
class QtMonitorTimer;
class StatusLine;

// The window program put together for one kind of board: the program-wide
// state, the user's message boxes, the main window, its status line and
// monitor timer, and the link to the board with its presence monitor.
class Programmer {
public:
    // `user` answers the message boxes; the real program passes none and gets
    // on-screen boxes.
    explicit Programmer(LinkKind kind, UserPrompts* user = nullptr);
    ~Programmer();

    // Runs the start-up sequence and shows the window maximised.
    void start();

    Form1& window() { return *m_window; }
    AppState& state() { return m_state; }

private:
    AppState m_state;
    QtUserPrompts m_screenPrompts;
    UserPrompts* m_user;
    std::unique_ptr<Form1> m_window;
    std::unique_ptr<QtMonitorTimer> m_timer;
    std::unique_ptr<StatusLine> m_statusLine;
    std::unique_ptr<LinkAssembly> m_link;
    std::unique_ptr<PagerCommands> m_commands;
};

} // namespace pager
