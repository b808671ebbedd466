// lpt-read-bench: a whole-image read over the simulated parallel-port board on
// the machine's clock, measured against the floor the protocol sets: the bit
// delays its bus operations must wait.
#include "core/AppState.h"
#include "BenchSupport.h"
#include "core/UserPrompts.h"
#include "link/lpt/LptBoardDriver.h"
#include "operations/PagerTransfer.h"
#include "link/lpt/LptLines.h"
#include "lpt_sim/SimulatedLptBoard.h"
#include "platform/SteadyClock.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>

namespace {

using namespace pager;
using namespace std::chrono;

// Bit delays of each bus operation, as the operations are built: a condition
// writes three steps; a byte sent is 8 bits of three steps plus the
// acknowledge clock's three; a byte received is 8 clocks of two steps plus
// the acknowledge's three.
constexpr int kConditionDelays = 3;
constexpr int kSentByteDelays = 8 * 3 + 3;
constexpr int kReceivedByteDelays = 8 * 2 + 3;
// Addressing a read: START, control byte, address, repeated START, control byte.
constexpr int kBeginReadDelays = 2 * kConditionDelays + 3 * kSentByteDelays;
// The model identifier: ten single-byte reads, each addressed and stopped.
constexpr int kModelDelays = 10 * (kBeginReadDelays + kReceivedByteDelays + kConditionDelays);
// The image: 32 groups of eight, each addressed anew, and a STOP at the end.
constexpr int kImageDelays = 32 * (kBeginReadDelays + 8 * kReceivedByteDelays) + kConditionDelays;
constexpr int kReadDelays = kModelDelays + kImageDelays;

// A read runs events once, right after setting up its progress; there are none here.
class NoEvents : public EventPump {
public:
    void processPending() override {}
    void runFor(milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

double processSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Times the scheduler took the processor away from this program.
long preemptions()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nivcsw;
}

std::string loadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string oneMinute;
    in >> oneMinute;
    return oneMinute.empty() ? "unknown" : oneMinute;
}

EepromImage::Bytes pagerMemory()
{
    EepromImage::Bytes memory{};
    for (int address = 0; address < EepromImage::kSize; ++address)
        memory[address] = static_cast<Byte>(address * 7 + 3);
    const char model[] = "TQM07V5.09";
    for (int i = 0; i < 10; ++i)
        memory[96 + i] = static_cast<Byte>(model[i]);
    return memory;
}

} // namespace

int main()
{
    SteadyClock clock;
    NoEvents pump;
    ThreadSleeper sleeper;
    bench::QuietUser user;
    const duration<double, std::milli> floor = kReadDelays * LptTiming::kBitDelay;

    std::printf("lpt-read-bench: whole-image read (addresses 0 to 255) over the simulated board\n");
    std::printf("floor: %d bit delays of %lld us = %.1f ms\n", kReadDelays,
                static_cast<long long>(LptTiming::kBitDelay.count()), floor.count());
    std::printf("  bit delays per operation: condition %d, byte sent %d, byte received %d\n", kConditionDelays,
                kSentByteDelays, kReceivedByteDelays);
    std::printf("  model identifier: 10 x (addressing %d + byte %d + STOP %d) = %d\n", kBeginReadDelays,
                kReceivedByteDelays, kConditionDelays, kModelDelays);
    std::printf("  image: 32 groups x (addressing %d + 8 bytes x %d) + STOP %d = %d\n", kBeginReadDelays,
                kReceivedByteDelays, kConditionDelays, kImageDelays);

    bool allRight = true;
    for (int run = 1; run <= 3; ++run) {
        SimulatedLptBoard board(888, pagerMemory(), clock);
        AppState state{LinkKind::Lpt};
        LptBoardDriver driver(board, clock, pump, sleeper);
        driver.portState() = {888, 889, kLinesReleased};
        PagerTransfer link(driver, user);
        NoProgressView progress;

        const long preemptedBefore = preemptions();
        const double cpuBefore = processSeconds();
        const auto before = steady_clock::now();
        const TransferResult result = link.read(state.image, 0, 255, progress);
        const duration<double, std::milli> wall = steady_clock::now() - before;
        const double cpu = (processSeconds() - cpuBefore) * 1000.0;
        const long preempted = preemptions() - preemptedBefore;

        // Every data-register write is followed by one bit delay, except the
        // first of each byte received (it only releases the data line).
        const int counted = static_cast<int>(board.dataWrites().size()) - board.eeprom().bytesSent();
        const bool right = !result.failed() && EepromImage(board.eeprom().memory()) == state.image
                           && board.violations().empty() && counted == kReadDelays;
        allRight = allRight && right;
        std::printf("run %d: wall %.1f ms, floor %.1f ms, ratio %.3f, CPU %.1f ms (%.0f%% of wall), "
                    "preempted %ld times, bit delays counted on the bus %d, %s\n",
                    run, wall.count(), floor.count(), wall / floor, cpu, 100.0 * cpu / wall.count(), preempted,
                    counted, right ? "image read correctly" : "READ WENT WRONG");
    }
    std::printf("machine load (1 min): %s on %u cores; a busy wait that loses the processor overruns\n"
                "      by the time it waits for it, so the ratio only means something on an idle machine.\n",
                loadAverage().c_str(), std::thread::hardware_concurrency());
    std::printf("note: the bit delay is a busy wait on the clock (a sleep of 75 us oversleeps by tens of\n"
                "      microseconds), so the CPU is busy for the whole bus time of a transfer.\n");
    return allRight ? 0 : 1;
}
