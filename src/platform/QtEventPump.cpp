#include "platform/QtEventPump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <climits>
#include <thread>

namespace pager {

void QtEventPump::processPending() { QCoreApplication::processEvents(); }

void QtEventPump::runFor(std::chrono::milliseconds duration)
{
    if (duration.count() <= 0)
        return;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(static_cast<int>(std::min<long long>(duration.count(), INT_MAX)));
    if (loop.exec() < 0) {
        // No event loop can run (the application is shutting down): just sleep.
        std::this_thread::sleep_for(duration);
    }
}

} // namespace pager
