#include "ui/StatusLine.h"

#include "ui/StatusField.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace pager {

namespace {
constexpr char kConnected[] = "  The Programmed Board Connect !";
constexpr char kDisconnected[] = "  The Programmed Board Disconnect !";
// Red and black text on the status line's plain white panel (Form1Widgets),
// both well above 4.5:1; the red is darkened from pure red, which reaches
// only 4:1 on white.
const QColor kBlack(0, 0, 0);
const QColor kRed(192, 0, 0);
} // namespace

QColor StatusLine::connectedColour() { return kBlack; }
QColor StatusLine::disconnectedColour() { return kRed; }

void StatusLine::showConnected()
{
    show(QString::fromLatin1(kConnected), kBlack, true);
    if (m_field)
        m_field->setPort(QString::fromStdString(m_boardPort ? m_boardPort() : std::string()));
}

void StatusLine::showDisconnected()
{
    show(QString::fromLatin1(kDisconnected), kRed, false);
    if (m_field)
        m_field->setPort({});
}

void StatusLine::show(const QString& text, const QColor& colour, bool pagerMenuEnabled)
{
    // Only what differs is set: an idle window is not repainted every tick.
    // The colour goes into the palette (not a style sheet, which would also
    // restyle the second field inside the label).
    if (m_w.lblMsg->text() != text)
        m_w.lblMsg->setText(text);
    if (m_w.lblMsg->palette().color(QPalette::WindowText) != colour) {
        QPalette palette = m_w.lblMsg->palette();
        palette.setColor(QPalette::WindowText, colour);
        m_w.lblMsg->setPalette(palette);
    }
    for (QAction* item : {m_w.mnuPager->menuAction(), m_w.mnuRead, m_w.mnuWrite, m_w.mnuWriteList, m_w.mnuVerify,
                           m_w.mnuCompare})
        if (item->isEnabled() != pagerMenuEnabled)
            item->setEnabled(pagerMenuEnabled);
}

} // namespace pager
