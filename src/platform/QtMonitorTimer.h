#pragma once

#include "link/MonitorTimer.h"

#include <QTimer>

namespace pager {

// The presence monitor's timer as a Qt timer owned elsewhere (the main
// window's Timer1).
class QtMonitorTimer final : public MonitorTimer {
public:
    explicit QtMonitorTimer(QTimer& timer) : m_timer(timer) {}
    void start() override { m_timer.start(); }
    void stop() override { m_timer.stop(); }

private:
    QTimer& m_timer;
};

} // namespace pager
