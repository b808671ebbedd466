#pragma once

#include "operations/LoadedImage.h"
#include "core/AppState.h"
#include "core/UserPrompts.h"
#include "files/SaveCalls.h"
#include "operations/FileDialogs.h"

#include <string>
#include <string_view>

namespace pager {

// The window's part in the table-file commands.
class TableFrontEnd : public LoadedImageView {
public:
    // Moves the keyboard focus to the page background, so that a field being
    // edited loses it and commits its value.
    virtual void focusBackground() = 0;
    // Runs the window events that are already waiting (such commits and the
    // messages they raise), then returns.
    virtual void letEventsRun() = 0;
    virtual std::string title() const = 0;
    virtual void setTitle(const std::string& title) = 0;
    // A table file was opened from, or saved to, `path` (for the recent
    // files and the status line); nothing by default.
    virtual void tableOpened(const std::string& path) { (void)path; }
    virtual void tableSaved(const std::string& path) { (void)path; }
};

inline constexpr std::string_view kFileNotThere = "This file is not exit!";
inline constexpr std::string_view kOverwriteQuestion = "This file is arealy exist ! \nAre you sure overwrite this file?";

// "The [<path>] is not correct format, the file will discard !"
std::string wrongFormatMessage(const std::string& path);

// "<path> could not be saved: <reason>"
std::string saveFailedMessage(const std::string& path, const std::string& reason);

// The window title naming the table file `path`: everything up to and
// including the title's first "[" followed by the path and "]", or, without a
// "[", the whole title followed by " - [", the path and "]".
std::string titleWithTablePath(const std::string& title, const std::string& path);

// Whether the window title names a table file (an Open or a Save named one).
bool titleNamesTableFile(const std::string& title);

// The name a Save As writes: the chosen one, with ".tbl" added when its file
// name has no suffix ("batch1" becomes "batch1.tbl").
std::string withTableSuffix(const std::string& path);

// Which file a table command works on: one the user chooses in a dialog, or
// the current table file (currentTablePath) without a dialog.
enum class TablePath { Choose, Current };

// File ▸ Open, Save and Save As. Each command reads or writes one file
// completely within its call and leaves nothing open.
class TableCommands {
public:
    TableCommands(AppState& state, TableFrontEnd& frontEnd, FileDialogs& dialogs, UserPrompts& user,
                  SaveCalls& saveCalls = systemSaveCalls());

    // Opens a table file: the current one (start-up) or one the user chooses. An accepted file becomes
    // the image, the band, the multiplier, the current path and the title's
    // file. A file of another model is refused with a message; a file that
    // cannot be read, and Cancel, end the command silently with nothing changed.
    // True when a file was opened.
    bool open(TablePath which);
    bool open() { return open(TablePath::Choose); }

    // Saves the image, the band and the multiplier: into the current table
    // file, or into a file the user chooses (asking
    // before replacing one). A saved file becomes the current path and the
    // title's file; a failed save says why and changes neither, and the file
    // that was there stays as it was. A chosen name without a suffix gets
    // ".tbl". True when the file was saved.
    bool saveAs(TablePath which);
    bool saveAs() { return saveAs(TablePath::Choose); }

    // Saves to the current table file, without a dialog; true when saved.
    bool save();

    // Saves the image where the title says it came from (Save), or, when the
    // title names no file yet, where the user chooses (Save As); true when saved.
    bool saveChanges();

private:
    std::optional<std::string> chooseFileToOpen();
    std::optional<std::string> chooseFileToSave();
    void showTablePath(const std::string& path);

    AppState& m_state;
    TableFrontEnd& m_frontEnd;
    FileDialogs& m_dialogs;
    UserPrompts& m_user;
    SaveCalls& m_saveCalls;
};

} // namespace pager
