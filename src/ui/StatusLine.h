#pragma once

#include "link/BoardStatusView.h"
#include "ui/Form1Widgets.h"

#include <QString>

namespace pager {

// The board's presence as the main window shows it: the status line lblMsg
// and the "Pager" menu. The presence monitor reports at every tick, also when
// nothing changed; only what differs from what is shown is set, so that an
// idle window is not restyled or repainted every two seconds.
class StatusLine final : public BoardStatusView {
public:
    explicit StatusLine(Form1Widgets& widgets) : m_w(widgets) {}

    void showConnected() override;
    void showDisconnected() override;

private:
    void show(const QString& text, const QString& style, bool pagerMenuEnabled);

    Form1Widgets& m_w;
};

} // namespace pager
