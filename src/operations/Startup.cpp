/*
 * Runs the program's start-up in a fixed order. The state gets the app folder and the built-in
 * default image, and the front end lays out its geometry, lists, caption and start band. One board
 * search then runs, the startup table opens when it exists in the table folder, and the presence
 * monitor starts last. The start-up board search pauses the monitor while it looks, and when no
 * board answers it warns once, listing each busy port and the search's advice.
 */
#include "operations/Startup.h"

#include "core/DefaultImage.h"
#include "operations/TransferMessages.h"

#include <filesystem>
#include <system_error>

namespace pager {

void loadDefaultImage(AppState& state) { state.image = DefaultImage(); }

bool searchForBoardAtStartup(BoardDriver& driver, UserPrompts& user, MonitorTimer& monitor)
{
    // The monitor is paused for the whole search and started again on both outcomes.
    monitor.stop();
    const SearchResult search = driver.findBoard();
    if (!search.found) {
        std::string warning = notRespondingMessage(driver.kind());
        for (const SearchResult::BusyPort& busy : search.busyPorts)
            warning += "\n" + portInUseText(busy.port, busy.holder);
        if (!search.advice.empty())
            warning += "\n" + search.advice;
        user.warning(warning);
    }
    monitor.start();
    return search.found;
}

void runStartup(AppState& state, const std::function<bool()>& searchForBoard, StartupFrontEnd& frontEnd,
                const std::string& appFolder, const std::string& tableFolder)
{
    state.appFolder = appFolder;
    frontEnd.recordDesignGeometry();
    frontEnd.resetLists();
    loadDefaultImage(state);
    frontEnd.showCaption();
    frontEnd.selectStartBand();
    state.imageJustLoaded = false;
    // The search's result is not used here; a missing board only produces the search's own
    // warning.
    searchForBoard();

    state.currentTablePath = (std::filesystem::path(tableFolder) / kStartupTableName).string();
    std::error_code error;
    // With the error_code overload, a folder that cannot be checked gives false instead of
    // throwing, so the table is then simply not opened.
    if (std::filesystem::exists(state.currentTablePath, error)) {
        frontEnd.openStartupTable();
    }

    frontEnd.startMonitor();
}

} // namespace pager
