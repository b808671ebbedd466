// list-check-bench: how long checking a production list of 100,000 rows
// takes (reading the CSV, every capcode and serial number, the duplicates,
// and each row's setting applied to a copy of the start image); the aim is
// under 1 s.
//
// The list is made in memory: capcode1, capcode2, serial and frequency, each
// row with its own values. The median of a few runs is printed.
#include "core/AppState.h"
#include "core/BandPreset.h"
#include "core/DefaultImage.h"
#include "operations/BandSettings.h"
#include "operations/ProductionList.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace pager {
namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kRows = 100000;
constexpr int kRuns = 5;
constexpr double kAimMs = 1000.0;

// A list of `rows` pagers on 153 MHz channels 12.5 kHz apart.
std::string makeList(int rows)
{
    std::string text = "capcode1,capcode2,serial,frequency\n";
    char line[96];
    for (int i = 0; i < rows; ++i) {
        std::snprintf(line, sizeof line, "%d,%d,PGR%09d,%d\n", 1000000 + 2 * i, 1000001 + 2 * i, i,
                      15000000 + 1250 * (i % 400));
        text += line;
    }
    return text;
}

// The image the window starts with: the default image on 153.000 MHz.
AppState startImage()
{
    AppState state(LinkKind::Usb);
    state.image = DefaultImage();
    SpacingDisplay display;
    applyBandPreset(state, kStartBand, 0, display);
    return state;
}

int run()
{
    const std::string text = makeList(kRows);
    const AppState base = startImage();
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = Clock::now();
        const ListReading reading = parseProductionList(text, "bench.csv", base);
        times.push_back(Milliseconds(Clock::now() - start).count());
        if (!reading.list || reading.list->rows.size() != static_cast<std::size_t>(kRows)) {
            std::fprintf(stderr, "list-check-bench: the list was refused: %s\n", reading.error.c_str());
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("list-check-bench: checking a list of %d rows (capcode1, capcode2, serial, frequency; %zu bytes)\n",
                kRows, text.size());
    std::printf("  check   median %7.1f ms   (%d runs)   aim < %.0f ms: %s\n", median, kRuns, kAimMs,
                median < kAimMs ? "met" : "MISSED");
    return median < kAimMs ? 0 : 1;
}

} // namespace
} // namespace pager

int main() { return pager::run(); }
