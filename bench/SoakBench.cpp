// soak-bench: many Write+Verify cycles in a row, to see that nothing wears
// out: no failure except where the board is pulled out, no memory that grows,
// no CPU time that creeps up.
//
// Each cycle writes a slightly different image (capcode 1 is the cycle
// number) and verifies it, through the real link code and the real
// QSerialPort against the simulated board on a pseudo-terminal, without line
// pacing. Every 50th cycle the board drops off the bus in the middle of the
// write (after the first block) and is plugged in again; the presence
// monitor's tick finds it, as in the window program. Those cycles are
// expected to fail with "Write error!"; any other failure is a fault.
//
// Usage: soak-bench [cycles]   (default 100, which ./scripts/bench runs in
// about a minute and a half: a cycle takes 0.95 s, mostly the 300 ms the
// protocol waits before each of its three block reads; 1000 cycles take
// about 16 minutes).
#include "BenchSupport.h"
#include "board_sim/BoardSimulator.h"
#include "codecs/Identity.h"
#include "core/AppState.h"
#include "core/UserPrompts.h"
#include "link/PresenceMonitor.h"
#include "link/usb/UsbBoardDriver.h"
#include "operations/PagerTransfer.h"
#include "platform/QSerialPortAdapter.h"
#include "platform/QtEventPump.h"
#include "platform/SteadyClock.h"
#include "platform/SystemPortList.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace pager {
namespace {

using bench::Seconds;

constexpr int kDefaultCycles = 100;
constexpr int kPullOutEvery = 50;
// Frames a board answers between being plugged in and being pulled out: the
// search's query, the five frames of each whole cycle before the pull-out
// cycle, and that cycle's serial-area read and first write block.
constexpr int kFramesPerCycle = 5;
constexpr int kFramesUntilPullOut = 1 + (kPullOutEvery - 1) * kFramesPerCycle + 2;
// Resident memory may move by this much after the warm-up and still count as flat.
constexpr long kFlatToleranceKiB = 1024;



class StatusRecord final : public BoardStatusView {
public:
    void showConnected() override { connected = true; }
    void showDisconnected() override { connected = false; }
    bool connected = false;
};


// VmRSS from /proc/self/status, in KiB; -1 when it cannot be read.
long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

struct Failure {
    int cycle;
    std::string message;
    bool atPullOut;
};

int soak(int cycles)
{
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "soak-bench: cannot create a temporary folder\n");
        return 1;
    }
    const std::string boardPath = folder.filePath("board").toStdString();

    BoardSimSettings settings = BoardSimSettings::defaults(boardPath);
    settings.pacing = false;
    settings.unplugAfter = kFramesUntilPullOut;
    auto board = std::make_unique<BoardSimulator>(settings);
    board->start();

    AppState state(LinkKind::Usb);
    bench::QuietUser user;
    bench::IdleTimer timer;
    StatusRecord status;
    SystemPortList ports{boardPath};
    QSerialPortAdapter port;
    SteadyClock clock;
    QtEventPump pump;
    BoardExchanges exchanges(port, clock, pump);
    UsbLinkState usb;
    UsbBoardDriver driver(usb, ports, exchanges, pump, status);
    PagerTransfer link(driver, user);
    PresenceMonitor monitor(driver, usb, ports, timer, status);
    NoProgressView progress;

    monitor.tick(); // finds the board, as the window's first tick does after a start without one
    if (!status.connected) {
        std::fprintf(stderr, "soak-bench: the simulated board was not found\n");
        return 1;
    }
    state.image = EepromImage(board->memory());

    std::printf("soak-bench: %d Write+Verify cycles against the simulated board without pacing, "
                "the board pulled out during the write of every %dth cycle\n", cycles, kPullOutEvery);
    const long rssStart = residentKiB();
    long rssWarm = rssStart;
    const Seconds cpuStart = bench::processCpuTime();
    const auto wallStart = std::chrono::steady_clock::now();
    std::printf("  start        resident %6ld KiB\n", rssStart);

    std::vector<Failure> failures;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        setCapcodeValue(state.image, 0, static_cast<std::uint32_t>(cycle));
        const bool written =
            !link.write(state.image, 0, 255, SerialNumberPolicy::KeepPagerOwn, progress).failed();
        const bool verified = written && !link.verify(state.image, 0, 255, progress).failed();
        const bool atPullOut = cycle % kPullOutEvery == 0;
        if (!verified)
            failures.push_back({cycle, user.last, atPullOut});

        if (board->unplugged()) {
            // Plugged in again with the pager it held; the next tick finds it.
            BoardSimSettings again = settings;
            again.memory = board->memory();
            board = std::make_unique<BoardSimulator>(again);
            board->start();
            monitor.tick();
            if (!status.connected)
                failures.push_back({cycle, "board not found again after the pull-out", false});
        }
        if (atPullOut) {
            const long rss = residentKiB();
            if (cycle == kPullOutEvery)
                rssWarm = rss;
            std::printf("  cycle %5d  resident %6ld KiB   CPU %7.2f s   wall %7.1f s\n", cycle, rss,
                        (bench::processCpuTime() - cpuStart).count(),
                        Seconds(std::chrono::steady_clock::now() - wallStart).count());
        }
    }

    const Seconds cpu = bench::processCpuTime() - cpuStart;
    const Seconds wall = std::chrono::steady_clock::now() - wallStart;
    const long rssEnd = residentKiB();
    int unexpected = 0;
    std::printf("  failures:\n");
    for (const Failure& f : failures) {
        std::printf("    cycle %5d: %s%s\n", f.cycle, f.message.c_str(), f.atPullOut ? " (pull-out)" : "  UNEXPECTED");
        unexpected += f.atPullOut ? 0 : 1;
    }
    if (failures.empty())
        std::printf("    none\n");
    const int pullOuts = cycles / kPullOutEvery;
    const bool pullOutsSeen = static_cast<int>(failures.size()) - unexpected == pullOuts;
    const bool flat = rssEnd - rssWarm <= kFlatToleranceKiB;
    std::printf("  end          resident %6ld KiB (start %ld, after warm-up %ld: %+ld KiB, %s)\n", rssEnd, rssStart,
                rssWarm, rssEnd - rssWarm, flat ? "flat" : "GROWING");
    std::printf("  CPU %.2f s in %.1f s wall (%.2f %% of wall, %.1f ms per cycle; the simulated board included)\n",
                cpu.count(), wall.count(), 100.0 * cpu.count() / wall.count(), 1e3 * cpu.count() / cycles);
    std::printf("  %d failures at %d pull-outs, %d elsewhere: %s\n", static_cast<int>(failures.size()) - unexpected,
                pullOuts, unexpected, unexpected == 0 && pullOutsSeen && flat ? "as expected" : "NOT AS EXPECTED");
    return unexpected == 0 && pullOutsSeen && flat ? 0 : 1;
}

} // namespace
} // namespace pager

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int cycles = pager::kDefaultCycles;
    if (argc > 1) {
        char* end = nullptr;
        const long asked = std::strtol(argv[1], &end, 10);
        if (*end != '\0' || asked < 1 || asked > 1'000'000) {
            std::fprintf(stderr, "usage: soak-bench [cycles]   (1 to 1000000, default %d)\n", pager::kDefaultCycles);
            return 2;
        }
        cycles = static_cast<int>(asked);
    }
    try {
        return pager::soak(cycles);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soak-bench: %s\n", e.what());
        return 1;
    }
}
