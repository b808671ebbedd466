#pragma once

// What the USB benchmarks share: the parts of the program the link meets,
// silent because a benchmark has no window, and the process's CPU time.

#include "core/UserPrompts.h"
#include "link/MonitorTimer.h"

#include <sys/resource.h>

#include <chrono>
#include <string>

namespace pager::bench {

using Seconds = std::chrono::duration<double>;

// The messages the link shows, kept instead of shown; questions answer OK.
class QuietUser final : public UserPrompts {
public:
    void warning(const std::string& text) override { last = text; }
    void information(const std::string& text) override { last = text; }
    bool okCancel(const std::string& text) override
    {
        last = text;
        return true;
    }
    bool yesNo(const std::string& text) override
    {
        last = text;
        return true;
    }
    std::string last;
};

// The monitor's timer: a benchmark runs any ticks itself.
class IdleTimer final : public MonitorTimer {
public:
    void start() override {}
    void stop() override {}
};

// User and system CPU time of the whole process so far.
inline Seconds processCpuTime()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return Seconds(static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6);
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace pager::bench
