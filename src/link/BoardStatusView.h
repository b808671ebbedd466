#pragma once

namespace pager {

// Where the main window shows the board's presence: the status line and the
// "Pager" menu.
class BoardStatusView {
public:
    virtual ~BoardStatusView() = default;
    // Black "  The Programmed Board Connect !", Pager menu enabled.
    virtual void showConnected() = 0;
    // Red "  The Programmed Board Disconnect !", Pager menu disabled.
    virtual void showDisconnected() = 0;
};

} // namespace pager
