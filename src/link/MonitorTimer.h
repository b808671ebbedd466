#pragma once

namespace pager {

// The main window's presence-monitor timer (Timer1, 2000 ms). The board search
// stops it while it runs at start-up; commands stop it while they run.
class MonitorTimer {
public:
    virtual ~MonitorTimer() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
};

} // namespace pager
