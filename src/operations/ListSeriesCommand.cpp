#include "operations/ListSeriesCommand.h"

#include "core/AppState.h"
#include "core/UserPrompts.h"
#include "history/HistoryStore.h"
#include "operations/FileDialogs.h"
#include "operations/ListSeries.h"
#include "operations/PagerCommands.h"
#include "operations/PagerJournal.h"
#include "operations/ProductionList.h"

#include <optional>
#include <vector>

namespace pager {

std::string continueListQuestion(const ListSeries& series)
{
    return series.startText() + ". Continue? (No starts again from the first row)";
}

void writeSeriesFromList(const ListSeriesParts& parts)
{
    if (parts.commands.running())
        return;
    // The list is checked against the image the series will write.
    parts.frontEnd.commitEdits();
    if (parts.state.frequencyErrorPending) {
        parts.state.frequencyErrorPending = false;
        return;
    }
    if (parts.frontEnd.inModifyMode()) {
        parts.user.warning(kModifyModeCannotWrite);
        return;
    }
    const std::optional<std::string> path = parts.dialogs.chooseListToOpen(parts.state.appFolder);
    if (!path)
        return;
    ListReading reading = readProductionList(*path, parts.state);
    if (!reading.list) {
        parts.user.warning(reading.error);
        return;
    }
    // Without knowing which rows are written the series could write one twice.
    std::vector<int> done;
    try {
        done = parts.journal.listRowsWritten(reading.list->hash);
    } catch (const HistoryError& error) {
        parts.user.warning(std::string(error.what()) + "\nNothing was written.");
        return;
    }
    ListSeries series(*reading.list, done, false);
    if (series.rowsDoneBefore() > 0) {
        switch (parts.user.yesNoCancel(continueListQuestion(series))) {
        case Answer::Yes:
            break;
        case Answer::No:
            series = ListSeries(std::move(*reading.list), done, true);
            break;
        case Answer::Cancel:
            return;
        }
    }
    parts.commands.scanInto(&series);
    parts.commands.writeList(series);
    parts.commands.scanInto(nullptr);
}

} // namespace pager
