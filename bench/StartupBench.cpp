// startup-bench: how long pager-programmer takes from exec to its first
// painted window, against a bare Qt main window (bare-window).
//
// Each program is started several times with PAGER_PROGRAMMER_REPORT_FIRST_PAINT
// set, which makes it print one line on stderr once its first window has been
// painted and flushed, with the time since its main() began. The bench times
// exec to that line, splits it into loading (exec to main: the dynamic linker
// and static set-up) and main to paint, and stops the program.
//
// The programmer is timed twice: with no board (PAGER_PROGRAMMER_PORTS naming
// nothing, so the start-up search finds no port and the first window is its
// "not responding" warning), and with the simulated board on a pseudo-terminal
// at the pace of a 9600 bit/s line (the search's query exchange, then the
// main window). Runs on the display in use, or offscreen when there is none.
#include "board_sim/BoardSimulator.h"
#include "link/usb/Frames.h"
#include "link/usb/LineTiming.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace pager {
namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kRuns = 9;              // timed runs of each case, after one untimed warm-up run
constexpr double kAimRatio = 3.0;     // the programmer's median against the bare window's
constexpr int kPaintTimeoutMs = 30000;
constexpr char kFirstPaint[] = ": first paint of ";

struct Run {
    double totalMs = 0;      // exec to the report line
    double mainToPaintMs = 0;
    std::string window;      // the class of the first window painted
};

struct Case {
    std::string title;
    std::string program;
    std::vector<std::string> environment; // NAME=value, set over the bench's own
    std::string expectedWindow;           // the class its first window must have; empty: any
    std::vector<Run> runs;
};

// The name of a NAME=value entry, with its "=".
std::string variableName(const std::string& entry) { return entry.substr(0, entry.find('=') + 1); }

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// "prog: first paint of pager::Form1 123 ms after main" -> the window and the time.
std::optional<Run> parseReport(const std::string& line)
{
    const std::size_t at = line.find(kFirstPaint);
    if (at == std::string::npos)
        return std::nullopt;
    const std::string rest = line.substr(at + std::strlen(kFirstPaint));
    const std::size_t space = rest.find(' ');
    if (space == std::string::npos)
        return std::nullopt;
    Run run;
    run.window = rest.substr(0, space);
    run.mainToPaintMs = std::atof(rest.c_str() + space + 1);
    return run;
}

// Starts `program` with the extra environment, waits for its first-paint
// line on stderr and stops it. Nothing when it ends or stays silent first.
std::optional<Run> timeOneStart(const Case& c)
{
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return std::nullopt;

    // The case's variables replace any of the same name in the bench's own
    // environment: a PAGER_PROGRAMMER_PORTS set outside must not decide which
    // start a row measures.
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const bool replaced = std::any_of(c.environment.begin(), c.environment.end(), [&](const std::string& own) {
            return variableName(own) == variableName(entry);
        });
        if (!replaced)
            environment.push_back(entry);
    }
    environment.insert(environment.end(), c.environment.begin(), c.environment.end());
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = c.program;
    char* argv[] = {program.data(), nullptr};

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        dup2(pipeEnds[1], STDERR_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    close(pipeEnds[1]);

    std::optional<Run> run;
    std::string pending;
    pollfd watch{pipeEnds[0], POLLIN, 0};
    while (!run) {
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        if (waited >= kPaintTimeoutMs || poll(&watch, 1, static_cast<int>(kPaintTimeoutMs - waited)) <= 0)
            break;
        char buffer[512];
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0)
            break; // the program ended without painting
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; !run && (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
            run = parseReport(pending.substr(0, end));
    }
    if (run)
        run->totalMs = Milliseconds(Clock::now() - start).count();
    else
        std::fprintf(stderr, "startup-bench: %s did not report its first paint; it said:\n%s\n", c.program.c_str(),
                     pending.c_str());
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(pipeEnds[0]);
    return run;
}

// Times every case kRuns times, in turns, so that a busy moment of the
// machine falls on all of them alike. Each case runs once untimed first, to
// fill the file and font caches.
bool runCases(std::vector<Case>& cases)
{
    for (Case& c : cases)
        if (!timeOneStart(c))
            return false;
    for (int i = 0; i < kRuns; ++i) {
        for (Case& c : cases) {
            const auto run = timeOneStart(c);
            if (!run)
                return false;
            c.runs.push_back(*run);
        }
    }
    return true;
}

// The first windows of a case's runs: "pager::Form1", or each class with
// its count when they differ ("QMessageBox 3, pager::Form1 6").
std::string firstWindows(const Case& c)
{
    std::vector<std::pair<std::string, int>> counts;
    for (const Run& r : c.runs) {
        auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& seen) { return seen.first == r.window; });
        if (found == counts.end())
            counts.emplace_back(r.window, 1);
        else
            ++found->second;
    }
    if (counts.size() == 1)
        return counts.front().first;
    std::string text;
    for (const auto& [window, count] : counts)
        text += (text.empty() ? "" : ", ") + window + ' ' + std::to_string(count);
    return text;
}

// True when every run of the case painted the window it is meant to time first.
bool firstWindowAsExpected(const Case& c)
{
    return c.expectedWindow.empty() || std::all_of(c.runs.begin(), c.runs.end(), [&](const Run& r) {
        return r.window == c.expectedWindow;
    });
}

void printCase(const Case& c)
{
    std::vector<double> total;
    std::vector<double> mainToPaint;
    std::vector<double> loading;
    for (const Run& r : c.runs) {
        total.push_back(r.totalMs);
        mainToPaint.push_back(r.mainToPaintMs);
        loading.push_back(r.totalMs - r.mainToPaintMs);
    }
    std::printf("%-34s %8.1f %8.1f %10.1f %12.1f   %s\n", c.title.c_str(), minimum(total), median(total),
                median(loading), median(mainToPaint), firstWindows(c).c_str());
}

double medianTotal(const Case& c)
{
    std::vector<double> total;
    for (const Run& r : c.runs)
        total.push_back(r.totalMs);
    return median(total);
}

int run()
{
    std::vector<std::string> display;
    const bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM");
    if (!hasDisplay)
        display.push_back("QT_QPA_PLATFORM=offscreen");
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string platformName = !hasDisplay ? "offscreen" : platform ? platform : "the desktop's display";
    if (!std::getenv("XDG_RUNTIME_DIR"))
        display.push_back("XDG_RUNTIME_DIR=" + std::filesystem::temp_directory_path().string());
    display.push_back("PAGER_PROGRAMMER_REPORT_FIRST_PAINT=1");

    const std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("startup-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    BoardSimulator board(BoardSimSettings::defaults((folder / "board").string())); // paced like the real line
    board.start();

    auto with = [&](std::vector<std::string> extra) {
        extra.insert(extra.begin(), display.begin(), display.end());
        return extra;
    };
    std::vector<Case> cases{
        {"bare-window", BARE_WINDOW_PATH, with({}), {}, {}},
        {"pager-programmer, no board", PAGER_PROGRAMMER_PATH,
         with({"PAGER_PROGRAMMER_PORTS=" + (folder / "nothing").string()}), "QMessageBox", {}},
        {"pager-programmer, simulated board", PAGER_PROGRAMMER_PATH,
         with({"PAGER_PROGRAMMER_PORTS=" + board.linkPath()}), "pager::Form1", {}},
    };

    std::printf("startup-bench: exec to the first painted window, %d runs each in turns after a warm-up, on %s\n", kRuns,
                platformName.c_str());
    std::printf("%-34s %8s %8s %10s %12s   %s\n", "ms", "min", "median", "loading", "main->paint", "first window");
    const bool ok = runCases(cases);
    if (ok)
        for (const Case& c : cases)
            printCase(c);
    board.stop();
    std::filesystem::remove_all(folder);
    if (!ok)
        return 1;

    const double bare = medianTotal(cases[0]);
    for (std::size_t i = 1; i < cases.size(); ++i) {
        const double ratio = medianTotal(cases[i]) / bare;
        if (!firstWindowAsExpected(cases[i])) {
            std::printf("%s: the first window was %s, not %s: this row does not time the start it names\n",
                        cases[i].title.c_str(), firstWindows(cases[i]).c_str(), cases[i].expectedWindow.c_str());
            continue;
        }
        std::printf("%s: %.2f x the bare window (aim <= %.0f x): %s\n", cases[i].title.c_str(), ratio, kAimRatio,
                    ratio <= kAimRatio ? "met" : "NOT met");
    }
    // The board query and its reply cross the 9600 bit/s line before the main
    // window may show: the protocol's floor, not the program's cost.
    const double queryLineMs =
        Milliseconds(LineTime(BoardQuery().size()) + LineTime(kFrameOverhead + 2)).count();
    const double withoutLine = medianTotal(cases[2]) - queryLineMs;
    std::printf("%s, less the query exchange's %.1f ms on the line: %.1f ms, %.2f x the bare window\n",
                cases[2].title.c_str(), queryLineMs, withoutLine, withoutLine / bare);
    std::printf("loading: exec to main (dynamic linking of the Qt libraries, static set-up); main->paint: Qt's set-up,\n"
                "the window's widgets, the start-up search for the board, the first paint. With no board the first\n"
                "window is the \"not responding\" warning; with the board, the search's query exchange at 9600 bit/s\n"
                "comes before the main window.\n");
    return 0;
}

} // namespace
} // namespace pager

int main() { return pager::run(); }
