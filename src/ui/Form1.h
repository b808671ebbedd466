#pragma once

#include "ui/Form1Context.h"
#include "ui/Form1Widgets.h"
#include "ui/ProportionalLayout.h"

#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

class QKeyEvent;
class QDragEnterEvent;
class QDropEvent;

namespace pager {

class FieldBinding;
class FrequencyEditor;
class PhraseCalledBox;
class IdentityEditors;
class AlertEditors;
class PhraseEditors;
class Form1StartupSteps;
class Form1CommandSteps;
class CommandFrontEnd;
class PagerCommands;
class FileDialogs;
class QtFileDialogs;
class AccessCodeCheck;
class TableCommands;
class Form1TableFrontEnd;
class UnsavedChanges;
class PagerJournal;
class StatusField;
class RecentFiles;
class RecentFilesStore;
class RememberingFileDialogs;

// The programmer's main window: three pages of editors over the pager image,
// Modify and Write Modes, menus, the status line and the presence monitor's
// timer. What the editors store and what start-up does is decided below the
// window (codecs, operations); the window shows it.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    Form1(AppState& state, UserPrompts& user, QWidget* parent = nullptr);
    ~Form1() override;

    // The link to the board and the presence monitor's tick, set before load().
    // The start-up's board search, and the presence monitor's tick.
    void attachLink(std::function<bool()> searchAtStartup, std::function<void()> monitorTick);

    // The Pager menu's commands and the keyed-in serial number run through
    // `commands`; set before load().
    void attachCommands(PagerCommands* commands) { m_commands = commands; }
    // What Help > Check Ports shows: the port check's text.
    void attachPortCheck(std::function<std::string()> check) { m_portCheck = std::move(check); }
    // What the pager commands need of this window.
    CommandFrontEnd& commandFrontEnd();
    // The file dialogs of Open and Save As (the window's own Qt dialogs until then).
    void attachFileDialogs(FileDialogs& dialogs);
    // Where the recent files and the dialogs' last folder are kept (for this
    // run only until then).
    void attachRecentFilesStore(RecentFilesStore& store);
    // Opens the table file at `path` as File > Open does after its dialog.
    void openTableFile(const std::string& path);
    // What the Admin login compares against (until then every code is refused).
    void attachAccessCode(const AccessCodeCheck& accessCode);
    // The pager history that Pager > History... shows. When it cannot be
    // used, the status bar says why and the program goes on without it.
    void attachJournal(PagerJournal& journal);

    // Before a Read replaces a changed image: "The settings have changed.
    // Save them?"; true when the read may go on (the pager commands' front
    // end asks this before reading).
    bool confirmReplaceImage();
    // The image now counts as kept: after a successful Read or Write.
    void markImageKept();
    bool imageChanged() const;
    // Pager > History...
    void showHistory();
    // The settings file in use, which Help > About names (empty: none found).
    void attachSettingsFile(std::function<QString()> settingsFile) { m_settingsFile = std::move(settingsFile); }

    // The start-up sequence: default image, band 137-175MHz, one board
    // search, "default.tbl" from `tableFolder` (the program's folder when
    // empty), then the presence monitor. Runs before the first show; needs
    // the link attached.
    void load(const std::string& tableFolder = {});

    // Full editor refresh from the image.
    void init_ctl();

    Form1Widgets& widgets() { return m_w; }
    // The status line's second field: the board's port and short notes.
    StatusField& statusField() { return *m_statusField; }
    QTimer& timer1() { return m_timer1; }
    QTimer& timer2() { return m_timer2; }

signals:
    // Closing the window or "Exit": the program ends at once.
    void programEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class Form1StartupSteps;
    friend class Form1CommandSteps;

    // Whether the key preview takes the keys typed in `window`: this one, or
    // a list series' progress window, while it is the active window.
    bool previewsKeysOf(QWidget* window) const;
    bool previewKey(QKeyEvent* key);
    // Shows "*" after the caption's file part while the image is changed;
    // runs after each edit's events have been handled.
    void scheduleChangeMark();
    void showChangeMark();
    bool noteDisabledPagerKey(const QKeyEvent* key);

    void wirePages();
    void wireModes();
    void wireMenus();
    void showPage(int page);
    void setEditorsEnabled(bool enabled);
    void focusBackground();
    void endProgram();
    void wireFileAndHelpMenus();
    void showAbout();
    void showAdminLogin();
    void checkPorts();
    void fillRecentMenu();
    void tableFileUsed(const std::string& path, bool saved);

    AppState& m_state;
    UserPrompts& m_user;
    Form1Widgets m_w;
    Form1Context m_context;
    ProportionalLayout m_layout;
    QTimer m_timer1; // presence monitor, 2000 ms
    QTimer m_timer2; // empties the keyed-in serial buffer, 1000 ms
    std::function<bool()> m_searchAtStartup;
    std::function<void()> m_monitorTick;
    bool m_ended = false;

    std::unique_ptr<FieldBinding> m_binding;
    std::unique_ptr<FrequencyEditor> m_frequency;
    std::unique_ptr<PhraseCalledBox> m_phraseCalled;
    std::unique_ptr<IdentityEditors> m_identity;
    std::unique_ptr<AlertEditors> m_alerts;
    std::unique_ptr<PhraseEditors> m_phrases;
    std::unique_ptr<Form1StartupSteps> m_startupSteps;
    std::unique_ptr<Form1CommandSteps> m_commandSteps;
    PagerCommands* m_commands = nullptr;

    std::unique_ptr<QtFileDialogs> m_screenFileDialogs;
    std::unique_ptr<Form1TableFrontEnd> m_tableFrontEnd;
    std::unique_ptr<TableCommands> m_tableCommands;
    std::unique_ptr<UnsavedChanges> m_unsaved;
    bool m_changeMarkPending = false;
    PagerJournal* m_journal = nullptr;
    const AccessCodeCheck* m_accessCode = nullptr;
    std::function<std::string()> m_portCheck;
    std::unique_ptr<StatusField> m_statusField;
    std::unique_ptr<RecentFilesStore> m_runStore;
    RecentFilesStore* m_recentStore = nullptr;
    std::unique_ptr<RecentFiles> m_recentFiles;
    FileDialogs* m_innerDialogs = nullptr;
    std::unique_ptr<RememberingFileDialogs> m_dialogs;
    std::function<QString()> m_settingsFile;
    bool m_checkingPorts = false;
};

} // namespace pager
