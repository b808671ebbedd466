#pragma once

#include "app/LinkAssembly.h"
#include "core/AppState.h"
#include "ui/QtUserPrompts.h"

#include <QStringList>

#include <memory>
#include <string>

namespace pager {

class FileDialogs;
class Form1;
class PagerCommands;
class PagerJournal;
class QtMonitorTimer;
class SettingsAccessCode;
class StatusLine;
class RecentFilesStore;

// Parts of the machine a test puts in place of the real ones.
struct ProgrammerOptions {
    FileDialogs* fileDialogs = nullptr; // none: file dialogs on screen
    std::string tableFolder;            // empty: tableFolderFor(the program's folder), adopting an old default.tbl
    QStringList settingsFiles;          // empty: settingsFileCandidates(the program's folder)
    std::string journalPath;            // empty: defaultJournalPath()
    QString recentFilesFile;            // where the recent files are kept; empty: for this run only
    LinkOptions link;                   // ports: none searches the machine's (tests always give a list)
};

// The window program put together for one kind of board: the program-wide
// state, the user's message boxes, the main window, its status line and
// monitor timer, and the link to the board with its presence monitor.
class Programmer {
public:
    // `user` answers the message boxes; the real program passes none and gets
    // on-screen boxes.
    // `options` always: a test gives its ports there (testProgrammerOptions), never the machine's.
    Programmer(LinkKind kind, UserPrompts* user, ProgrammerOptions options);
    ~Programmer();

    // Runs the start-up sequence and shows the window maximised.
    void start();

    Form1& window() { return *m_window; }
    AppState& state() { return m_state; }
    // The pager history the commands keep their records in.
    PagerJournal& journal() { return *m_journal; }
    // The USB board's port as the link knows it; empty when no board is known.
    const std::string& boardPort() const;

private:
    // Pager > Back Up Before Writing: read from and kept in `settingsFile`
    // (empty: checked, for this run only), and handed to the commands.
    void attachBackUpChoice(const QString& settingsFile);

    AppState m_state;
    QtUserPrompts m_screenPrompts;
    UserPrompts* m_user;
    std::unique_ptr<PagerJournal> m_journal;
    std::unique_ptr<Form1> m_window;
    std::unique_ptr<QtMonitorTimer> m_timer;
    std::unique_ptr<StatusLine> m_statusLine;
    std::unique_ptr<RecentFilesStore> m_recentFilesStore;
    std::unique_ptr<LinkAssembly> m_link;
    std::unique_ptr<PagerCommands> m_commands;
    QStringList m_settingsFiles;
    std::unique_ptr<SettingsAccessCode> m_accessCode;
    std::string m_tableFolder;
};

} // namespace pager
