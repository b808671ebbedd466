// history-bench: how long Pager > History... takes to open on a history of
// 100,000 records, and how long keeping one record takes.
//
// The history is a real SQLite file in a temporary folder, filled with
// 100,000 write records that each keep the three images (before, written,
// read). Each timed run opens the file, builds the History window, shows it
// and waits until its table has been painted; the aim is a median under
// 200 ms. Keeping a record (committed to the disk, as a command does before
// its result message) is timed on the same file; the aim is a median under 5 ms.
// Runs on the display in use, or offscreen when there is none.
#include "core/DefaultImage.h"
#include "history/HistoryStore.h"
#include "ui/HistoryTableModel.h"
#include "ui/HistoryWindow.h"

#include "core/UserPrompts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace pager {
namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kRecords = 100000;
constexpr int kBatch = 5000;
constexpr int kRuns = 7;
constexpr int kKeeps = 20;
constexpr double kAimOpenMs = 200.0;
constexpr double kAimKeepMs = 5.0;

// Nobody answers: the bench shows no message.
class SilentUser final : public UserPrompts {
public:
    void warning(const std::string&) override {}
    void information(const std::string&) override {}
    bool okCancel(const std::string&) override { return false; }
    bool yesNo(const std::string&) override { return false; }
};

// Notes the first paint of a widget.
class PaintWatch final : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

HistoryRecord benchRecord(int n)
{
    HistoryRecord record;
    record.program = n % 3 ? HistoryProgram::Window : HistoryProgram::Pagerctl;
    record.command = HistoryCommand::Write;
    record.outcome = n % 17 ? HistoryOutcome::Ok : HistoryOutcome::Failed;
    record.message = n % 17 ? "Verify Success!" : "Write failed!";
    record.port = "/dev/ttyUSB0";
    record.serial = "ZO" + std::to_string(2024000000 + n);
    record.model = "TQM07";
    record.capcodes = {static_cast<std::uint32_t>(1000000 + n), 2, 3, 4};
    record.frequency = "15300000";
    EepromImage::Bytes image = DefaultImage().bytes();
    image[8] = static_cast<Byte>(n);
    record.keepImage(HistoryImage::Before, image);
    image[9] = static_cast<Byte>(n >> 8);
    record.keepImage(HistoryImage::Written, image);
    record.keepImage(HistoryImage::Read, image);
    return record;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int run(int argc, char** argv)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);

    std::string folder = (std::filesystem::temp_directory_path() / "history-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        std::fprintf(stderr, "history-bench: cannot create a temporary folder\n");
        return 1;
    }
    const std::string path = folder + "/journal.sqlite";
    int status = 0;
    {
        auto opened = HistoryStore::open(path);
        if (!opened.store) {
            std::fprintf(stderr, "history-bench: %s\n", opened.error.c_str());
            return 1;
        }
        for (int first = 0; first < kRecords; first += kBatch) {
            std::vector<HistoryRecord> batch;
            for (int n = first; n < first + kBatch; ++n)
                batch.push_back(benchRecord(n));
            if (const auto failure = opened.store->addAll(batch)) {
                std::fprintf(stderr, "history-bench: %s\n", failure->c_str());
                return 1;
            }
        }
    }

    SilentUser user;
    std::vector<double> openMs;
    for (int i = 0; i <= kRuns; ++i) {
        const auto start = Clock::now();
        auto opened = HistoryStore::open(path);
        HistoryWindow window(*opened.store, user);
        PaintWatch watch;
        window.table().viewport()->installEventFilter(&watch);
        window.show();
        QElapsedTimer limit;
        limit.start();
        while (!watch.painted && limit.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        const double ms = Milliseconds(Clock::now() - start).count();
        if (!watch.painted || window.model().rowCount() == 0) {
            std::fprintf(stderr, "history-bench: the History window showed no records\n");
            return 1;
        }
        if (i > 0) // the first run warms the file cache
            openMs.push_back(ms);
    }

    std::vector<double> keepMs;
    {
        auto opened = HistoryStore::open(path);
        for (int i = 0; i < kKeeps; ++i) {
            HistoryRecord record = benchRecord(kRecords + i);
            const auto start = Clock::now();
            if (const auto failure = opened.store->add(record)) {
                std::fprintf(stderr, "history-bench: %s\n", failure->c_str());
                return 1;
            }
            keepMs.push_back(Milliseconds(Clock::now() - start).count());
        }
    }

    const double open = median(openMs);
    const double keep = median(keepMs);
    std::printf("history-bench: the History window on %d records, keeping one record (SQLite, WAL, synchronous)\n",
                kRecords);
    std::printf("  open to painted   median %7.1f ms   (%d runs)   aim < %.0f ms: %s\n", open, kRuns, kAimOpenMs,
                open < kAimOpenMs ? "met" : "MISSED");
    std::printf("  keep one record   median %7.2f ms   (%d records)   aim < %.0f ms: %s\n", keep, kKeeps, kAimKeepMs,
                keep < kAimKeepMs ? "met" : "MISSED");
    if (open >= kAimOpenMs || keep >= kAimKeepMs)
        status = 1;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}

} // namespace
} // namespace pager

int main(int argc, char** argv) { return pager::run(argc, argv); }
