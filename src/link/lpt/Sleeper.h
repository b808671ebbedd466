#pragma once

#include <chrono>
#include <thread>

namespace pager {

// A plain sleep that lets nothing else run: the pause for the memory's write
// cycle between two write transactions.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void sleepFor(std::chrono::microseconds duration) = 0;
};

// Sleeps the calling thread.
class ThreadSleeper final : public Sleeper {
public:
    void sleepFor(std::chrono::microseconds duration) override { std::this_thread::sleep_for(duration); }
};

} // namespace pager
