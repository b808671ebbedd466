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

namespace pager {

class BoardLink;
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
    void attachLink(BoardLink* link, std::function<void()> monitorTick);

    // The Pager menu's commands and the keyed-in serial number run through
    // `commands`; set before load().
    void attachCommands(PagerCommands* commands) { m_commands = commands; }
    // What Help > Check Ports shows: the port check's text.
    void attachPortCheck(std::function<std::string()> check) { m_portCheck = std::move(check); }
    // What the pager commands need of this window.
    CommandFrontEnd& commandFrontEnd();
    // The file dialogs of Open and Save As (the window's own Qt dialogs until then).
    void attachFileDialogs(FileDialogs& dialogs);
    // What the Admin login compares against (until then every code is refused).
    void attachAccessCode(const AccessCodeCheck& accessCode);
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
    QTimer& timer1() { return m_timer1; }
    QTimer& timer2() { return m_timer2; }

signals:
    // Closing the window or "Exit": the program ends at once.
    void programEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class Form1StartupSteps;
    friend class Form1CommandSteps;

    bool previewKey(QKeyEvent* key);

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

    AppState& m_state;
    UserPrompts& m_user;
    Form1Widgets m_w;
    Form1Context m_context;
    ProportionalLayout m_layout;
    QTimer m_timer1; // presence monitor, 2000 ms
    QTimer m_timer2; // empties the keyed-in serial buffer, 1000 ms
    BoardLink* m_link = nullptr;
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
    const AccessCodeCheck* m_accessCode = nullptr;
    std::function<std::string()> m_portCheck;
    std::function<QString()> m_settingsFile;
    bool m_checkingPorts = false;
};

} // namespace pager
