#pragma once

#include "link/BoardStatusView.h"
#include "ui/Form1Widgets.h"

#include <QColor>
#include <QString>

#include <functional>
#include <string>

namespace pager {

class StatusField;

// The board's presence as the main window shows it: the status line lblMsg
// and the "Pager" menu. The presence monitor reports at every tick, also when
// nothing changed; only what differs from what is shown is set, so that an
// idle window is not restyled or repainted every two seconds.
class StatusLine final : public BoardStatusView {
public:
    explicit StatusLine(Form1Widgets& widgets) : m_w(widgets) {}
    // With the second field, which shows `boardPort()` while connected.
    StatusLine(Form1Widgets& widgets, StatusField& field, std::function<std::string()> boardPort)
        : m_w(widgets), m_field(&field), m_boardPort(std::move(boardPort))
    {
    }

    // Text on red and black, each on the status line's plain panel.
    static QColor connectedColour();
    static QColor disconnectedColour();

    void showConnected() override;
    void showDisconnected() override;

private:
    void show(const QString& text, const QColor& colour, bool pagerMenuEnabled);

    Form1Widgets& m_w;
    StatusField* m_field = nullptr;
    std::function<std::string()> m_boardPort;
};

} // namespace pager
