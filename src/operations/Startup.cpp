#include "operations/Startup.h"

#include "core/DefaultImage.h"

#include <filesystem>
#include <system_error>

namespace pager {

void loadDefaultImage(AppState& state)
{
    state.image = DefaultImage();
    state.readBuffer = EepromImage();
}

bool searchForBoardAtStartup(AppState& state, BoardLink& link)
{
    state.startupProbe = true;
    state.imageJustLoaded = false;
    const bool found = link.findBoard();
    state.startupProbe = false;
    return found;
}

void runStartup(AppState& state, BoardLink& link, StartupFrontEnd& frontEnd, const std::string& appFolder,
                const std::string& tableFolder)
{
    state.appFolder = appFolder;
    frontEnd.recordDesignGeometry();
    frontEnd.resetLists();
    loadDefaultImage(state);
    frontEnd.showCaption();
    frontEnd.selectStartBand();
    searchForBoardAtStartup(state, link);

    state.currentTablePath = (std::filesystem::path(tableFolder) / kStartupTableName).string();
    std::error_code error;
    if (std::filesystem::exists(state.currentTablePath, error)) {
        state.useCurrentPath = true;
        frontEnd.openStartupTable();
        state.useCurrentPath = false;
    }

    state.keepPagerSerial = true;
    frontEnd.startMonitor();
}

} // namespace pager
