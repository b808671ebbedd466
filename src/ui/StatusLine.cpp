#include "ui/StatusLine.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace pager {

namespace {
constexpr char kConnected[] = "  The Programmed Board Connect !";
constexpr char kDisconnected[] = "  The Programmed Board Disconnect !";
constexpr char kBlack[] = "color: rgb(0, 0, 0);";
constexpr char kRed[] = "color: rgb(255, 0, 0);";
} // namespace

void StatusLine::showConnected() { show(QString::fromLatin1(kConnected), QString::fromLatin1(kBlack), true); }

void StatusLine::showDisconnected() { show(QString::fromLatin1(kDisconnected), QString::fromLatin1(kRed), false); }

void StatusLine::show(const QString& text, const QString& style, bool pagerMenuEnabled)
{
    // A new style sheet repolishes and repaints the label even when it is the
    // same; compare with what the label shows instead.
    if (m_w.lblMsg->text() != text)
        m_w.lblMsg->setText(text);
    if (m_w.lblMsg->styleSheet() != style)
        m_w.lblMsg->setStyleSheet(style);
    for (QAction* item : {m_w.mnuPager->menuAction(), m_w.mnuRead, m_w.mnuWrite, m_w.mnuVerify, m_w.mnuCompare})
        if (item->isEnabled() != pagerMenuEnabled)
            item->setEnabled(pagerMenuEnabled);
}

} // namespace pager
