#include "ui/StatusLine.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace pager {

namespace {
constexpr char kConnected[] = "  The Programmed Board Connect !";
constexpr char kDisconnected[] = "  The Programmed Board Disconnect !";
} // namespace

void StatusLine::showConnected() { show(kConnected, "rgb(0, 0, 0)", true); }

void StatusLine::showDisconnected() { show(kDisconnected, "rgb(255, 0, 0)", false); }

void StatusLine::show(const char* text, const char* colour, bool pagerMenuEnabled)
{
    m_w.lblMsg->setText(text);
    m_w.lblMsg->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
    m_w.mnuPager->menuAction()->setEnabled(pagerMenuEnabled);
    for (QAction* item : {m_w.mnuRead, m_w.mnuWrite, m_w.mnuVerify})
        item->setEnabled(pagerMenuEnabled);
}

} // namespace pager
