#pragma once

#include <string>

namespace pager {

struct AppState;
class CommandFrontEnd;
class FileDialogs;
class ListSeries;
class PagerCommands;
class PagerJournal;
class UserPrompts;

// What Pager > Write Series From List... works with.
struct ListSeriesParts {
    AppState& state;
    PagerCommands& commands;
    CommandFrontEnd& frontEnd;
    FileDialogs& dialogs;
    const PagerJournal& journal;
    UserPrompts& user;
};

// Pager > Write Series From List...: the field being edited commits, Modify
// Mode is refused, the user picks a list, which is read and checked against
// the image as it is (a refused list shows why and nothing is written). When
// the history knows rows of it as written, the user chooses to continue after
// them or to start again from the first row. The series window then writes
// one row per press of "Write"; while it is open a scanned serial number
// writes its row at once.
void writeSeriesFromList(const ListSeriesParts& parts);

// "batch7.csv: 2 of 5 rows done, continuing at row 3. Continue? (No starts
// again from the first row)"
std::string continueListQuestion(const ListSeries& series);

} // namespace pager
