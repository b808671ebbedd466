#include "ui/StatusField.h"

#include <QHBoxLayout>
#include <QLabel>

namespace pager {

namespace {
constexpr int kNoteMs = 8000;
}

StatusField::StatusField(QLabel* statusLine) : QObject(statusLine), m_label(new QLabel(statusLine))
{
    m_label->setObjectName(QStringLiteral("lblPort"));
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The field follows the status line's size and font through a layout.
    auto* layout = new QHBoxLayout(statusLine);
    layout->setContentsMargins(0, 0, 6, 0);
    layout->addStretch(1);
    layout->addWidget(m_label);
    m_noteTimer.setSingleShot(true);
    m_noteTimer.setInterval(kNoteMs);
    connect(&m_noteTimer, &QTimer::timeout, this, &StatusField::showPort);
}

void StatusField::setPort(const QString& port)
{
    if (port == m_port)
        return;
    m_port = port;
    if (!m_noteTimer.isActive())
        showPort();
}

void StatusField::note(const QString& text)
{
    m_label->setText(text);
    m_noteTimer.start();
}

QString StatusField::shown() const { return m_label->text(); }

void StatusField::showPort() { m_label->setText(m_port.isEmpty() ? QString() : QStringLiteral("Port: ") + m_port); }

} // namespace pager
