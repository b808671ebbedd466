#pragma once

#include "core/AppState.h"
#include "core/UserPrompts.h"
#include "link/BoardDriver.h"
#include "link/MonitorTimer.h"

#include <functional>

#include <string>

namespace pager {

// The start-up steps that belong to the front end: the window records its
// design geometry, shows its caption, selects the start band through its band
// list, opens "default.tbl" and starts the presence monitor. A front end
// without a window does what applies to it.
class StartupFrontEnd {
public:
    virtual ~StartupFrontEnd() = default;
    // Every control's design place and size, recorded for the re-layout.
    virtual void recordDesignGeometry() = 0;
    // The band-5 spacing list and the firmware list on their first entries,
    // selected under the refresh guard so that their handlers do nothing.
    virtual void resetLists() = 0;
    // Caption from the link kind; the status line only for the USB board.
    virtual void showCaption() = 0;
    // Band list entry 4, "137-175MHz", with its handler run in full.
    virtual void selectStartBand() = 0;
    // Opens the table file at the state's currentTablePath without a dialog.
    virtual void openStartupTable() = 0;
    // The presence monitor's timer.
    virtual void startMonitor() = 0;
};

// Name of the table file that every start opens when it exists.
inline constexpr const char* kStartupTableName = "default.tbl";

// The start-up sequence, in its order: design geometry, lists, the working
// image from the built-in default image, caption, start band, one board
// search (`searchForBoard`, with its own warning when no board answers),
// "default.tbl" when it exists in `tableFolder`, then the presence monitor.
void runStartup(AppState& state, const std::function<bool()>& searchForBoard, StartupFrontEnd& frontEnd,
                const std::string& appFolder, const std::string& tableFolder);

// The working image from the built-in default image.
void loadDefaultImage(AppState& state);

// One board search with the start-up's rules: the presence monitor is paused
// while it runs, and when no board answers the user is told so ("The
// Programmed Board is not responding!" or "The Board is not responding!"),
// with the search's advice on ports the user may not open.
bool searchForBoardAtStartup(BoardDriver& driver, UserPrompts& user, MonitorTimer& monitor);

} // namespace pager
