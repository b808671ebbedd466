#pragma once

#include "link/BoardStatusView.h"
#include "ui/Form1Widgets.h"

namespace pager {

// The board's presence as the main window shows it: the status line lblMsg
// and the "Pager" menu.
class StatusLine final : public BoardStatusView {
public:
    explicit StatusLine(Form1Widgets& widgets) : m_w(widgets) {}

    void showConnected() override;
    void showDisconnected() override;

private:
    void show(const char* text, const char* colour, bool pagerMenuEnabled);

    Form1Widgets& m_w;
};

} // namespace pager
