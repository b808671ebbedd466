// transfer-bench: whole-image transfers over the USB link, timed against the
// protocol's own floor.
//
// A Read, and a Write followed by its Verify, run through the real link code
// and the real QSerialPort against the simulated board on a pseudo-terminal,
// with the board modelling the 9600 bit/s line both ways. For each the bench
// prints the wall time, the floor for the same exchanges, their ratio and the
// CPU time the process spent, as a share of the wall time.
//
// The floor is counted exchange by exchange: the request's and the reply's
// bytes on the line; a read exchange costs at least its 300 ms pause, during
// which the request and the reply cross the line; a write exchange adds the
// board's write time of the block.
#include "BenchSupport.h"
#include "board_sim/BoardSimulator.h"
#include "core/AppState.h"
#include "core/UserPrompts.h"
#include "link/usb/Frames.h"
#include "link/usb/LineTiming.h"
#include "link/usb/UsbBoardDriver.h"
#include "operations/PagerTransfer.h"
#include "platform/QSerialPortAdapter.h"
#include "platform/QtEventPump.h"
#include "platform/SteadyClock.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace pager {
namespace {

using std::chrono::duration;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using bench::Seconds;

constexpr int kRuns = 3;           // each transfer is timed this often; the median run is shown
constexpr double kAimRatio = 1.03;
constexpr double kAimCpuShare = 0.05;



class IdleStatus final : public BoardStatusView {
public:
    void showConnected() override {}
    void showDisconnected() override {}
};

class OnePortList final : public PortList {
public:
    explicit OnePortList(std::string port) : m_port(std::move(port)) {}
    std::vector<std::string> ports() override { return {m_port}; }

private:
    std::string m_port;
};

SimRequest readOf(int address, int count) { return {SimRequest::Read, address, count}; }
SimRequest writeOf(int address, int count) { return {SimRequest::Write, address, count}; }

// The least time one exchange can take on the line.
nanoseconds exchangeFloor(const SimRequest& request, nanoseconds writeTime)
{
    if (request.kind == SimRequest::Read) {
        const std::size_t bytes = ReadRequest(request.address, request.count).size()
            + static_cast<std::size_t>(request.count) + kFrameOverhead;
        return std::max<nanoseconds>(BoardExchanges::kReadPause, LineTime(bytes));
    }
    const std::vector<Byte> block(static_cast<std::size_t>(request.count));
    return LineTime(WriteRequest(request.address, block).size()) + writeTime + LineTime(WriteAck().size());
}

nanoseconds floorOf(const std::vector<SimRequest>& exchanges, nanoseconds writeTime)
{
    nanoseconds total{0};
    for (const SimRequest& r : exchanges)
        total += exchangeFloor(r, writeTime);
    return total;
}


struct Run {
    Seconds wall{};
    Seconds cpu{};
};

struct Transfer {
    const char* name;
    std::vector<SimRequest> exchanges;  // what the protocol prescribes
    std::function<bool()> run;          // true when the transfer succeeded
};

std::string describe(const std::vector<SimRequest>& requests)
{
    std::string text;
    for (const SimRequest& r : requests) {
        text += text.empty() ? "" : " ";
        text += (r.kind == SimRequest::Read ? "R(" : r.kind == SimRequest::Write ? "W(" : "?(")
            + std::to_string(r.address) + "," + std::to_string(r.count) + ")";
    }
    return text;
}

int benchmark()
{
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "transfer-bench: cannot create a temporary folder\n");
        return 1;
    }
    BoardSimSettings settings = BoardSimSettings::defaults(folder.filePath("board").toStdString());
    settings.pacing = true;
    BoardSimulator board(settings);
    board.start();

    AppState state(LinkKind::Usb);
    UsbLinkState usb;
    usb.boardPort = board.linkPath();
    bench::QuietUser user;
    IdleStatus status;
    OnePortList ports(board.linkPath());
    QSerialPortAdapter port;
    SteadyClock clock;
    QtEventPump pump;
    BoardExchanges exchanges(port, clock, pump);
    UsbBoardDriver driver(usb, ports, exchanges, pump, status);
    PagerTransfer link(driver, user);
    NoProgressView progress;

    const std::vector<Transfer> transfers = {
        {"Read", {readOf(96, 10), readOf(0, 128), readOf(128, 128)},
         [&] { return !link.read(state.image, 0, 255, progress).failed(); }},
        // Without backup: the model name and serial-number area in one read.
        {"Write+Verify",
         {readOf(96, 38), writeOf(0, 128), writeOf(128, 128), readOf(0, 128), readOf(128, 128)},
         [&] {
             return !link.write(state.image, 0, 255, SerialNumberPolicy::KeepPagerOwn, progress).failed()
                 && !link.verify(state.image, 0, 255, progress).failed();
         }},
        // With backup (the default): the whole pager is read first, one read pair more.
        {"Backup+W+V",
         {readOf(0, 128), readOf(128, 128), writeOf(0, 128), writeOf(128, 128), readOf(0, 128), readOf(128, 128)},
         [&] {
             std::optional<EepromImage> backup;
             return !link.write(state.image, 0, 255, SerialNumberPolicy::KeepPagerOwn, progress, &backup).failed()
                 && backup && !link.verify(state.image, 0, 255, progress).failed();
         }},
    };

    std::printf("transfer-bench: whole-image transfers at 9600 bit/s against the simulated board "
                "(median of %d runs; CPU counts the whole process, simulated board included)\n", kRuns);
    bool allWithinAim = true;
    for (const Transfer& transfer : transfers) {
        const Seconds floor = floorOf(transfer.exchanges, settings.writeTime);
        std::vector<Run> runs;
        for (int i = 0; i < kRuns; ++i) {
            const std::size_t before = board.requests().size();
            const Seconds cpuStart = bench::processCpuTime();
            const auto start = std::chrono::steady_clock::now();
            const bool ok = transfer.run();
            const Seconds wall = std::chrono::steady_clock::now() - start;
            const Seconds cpu = bench::processCpuTime() - cpuStart;
            if (!ok) {
                std::fprintf(stderr, "transfer-bench: %s failed: %s\n", transfer.name, user.last.c_str());
                return 1;
            }
            const std::vector<SimRequest> all = board.requests();
            const std::vector<SimRequest> sent(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
            if (sent != transfer.exchanges) {
                std::fprintf(stderr, "transfer-bench: %s sent %s instead of %s\n", transfer.name,
                             describe(sent).c_str(), describe(transfer.exchanges).c_str());
                return 1;
            }
            runs.push_back({wall, cpu});
        }
        std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.wall < b.wall; });
        const Run& median = runs[runs.size() / 2];
        const double ratio = median.wall / floor;
        const double cpuShare = median.cpu / median.wall;
        const bool withinAim = ratio <= kAimRatio && cpuShare < kAimCpuShare;
        allWithinAim = allWithinAim && withinAim;
        std::printf("  %-13s wall %8.1f ms   floor %8.1f ms   ratio %.3f   CPU %4.1f %% of wall   %s\n",
                    transfer.name, median.wall.count() * 1e3, floor.count() * 1e3, ratio, cpuShare * 100.0,
                    withinAim ? "within aim" : "OUTSIDE AIM");
        std::printf("  %-13s exchanges %s\n", "", describe(transfer.exchanges).c_str());
    }
    std::printf("  aim: ratio <= %.2f and CPU under %.0f %% of wall: %s\n", kAimRatio, kAimCpuShare * 100.0,
                allWithinAim ? "met" : "NOT MET");
    return 0;
}

} // namespace
} // namespace pager

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        return pager::benchmark();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "transfer-bench: %s\n", e.what());
        return 1;
    }
}
