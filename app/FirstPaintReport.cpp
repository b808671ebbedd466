#include "app/FirstPaintReport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <iostream>

namespace pager {

FirstPaintReport::FirstPaintReport(std::string program) : m_program(std::move(program)) { m_sinceMain.start(); }

void FirstPaintReport::watch(QCoreApplication& app, bool asked)
{
    if (!asked)
        return;
    app.installEventFilter(this);
}

bool FirstPaintReport::eventFilter(QObject* watched, QEvent* event)
{
    if (m_seen || event->type() != QEvent::Paint || !watched->isWidgetType())
        return false;
    m_seen = true;
    QCoreApplication::instance()->removeEventFilter(this);
    // The window paints all its widgets and puts them on the screen within
    // this one update; the report waits until that is done.
    const QString window = QString::fromLatin1(static_cast<QWidget*>(watched)->window()->metaObject()->className());
    QTimer::singleShot(0, this, [this, window] {
        std::cerr << m_program << ": first paint of " << window.toStdString() << ' ' << m_sinceMain.elapsed()
                  << " ms after main" << std::endl;
    });
    return false;
}

} // namespace pager
