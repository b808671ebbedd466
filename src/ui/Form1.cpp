#include "ui/Form1.h"

#include "core/BandPreset.h"
#include "operations/AdminLogin.h"
#include "operations/HistoryImages.h"
#include "operations/ListSeriesCommand.h"
#include "operations/PagerJournal.h"
#include "operations/UnsavedChanges.h"
#include "operations/PagerCommands.h"
#include "operations/RecentFiles.h"
#include "operations/Startup.h"
#include "operations/TableCommands.h"
#include "ui/CheckPortsDialog.h"
#include "ui/CompareDialog.h"
#include "ui/Form2.h"
#include "ui/AlertEditors.h"
#include "ui/Captions.h"
#include "ui/FieldBinding.h"
#include "ui/Form1TableFrontEnd.h"
#include "ui/FrequencyEditor.h"
#include "ui/HistoryWindow.h"
#include "ui/IdentityEditors.h"
#include "ui/PhraseCalledBox.h"
#include "ui/PhraseEditors.h"
#include "ui/QtFileDialogs.h"
#include "ui/StatusField.h"
#include "ui/frmAbout.h"
#include "ui/frmLogin.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

namespace pager {

namespace {

constexpr int kMonitorIntervalMs = 2000;
constexpr int kKeyBufferIntervalMs = 1000;

// The prefixes of the editors that Modify Mode enables and Write Mode locks.
bool isModeControlled(const QWidget* control)
{
    const QString prefix = control->objectName().left(3);
    return prefix == QLatin1String("opt") || prefix == QLatin1String("txt") || prefix == QLatin1String("cbo")
        || prefix == QLatin1String("chk");
}

// A shortcut of one of the window's menu items.
bool isMenuShortcut(const QKeyEvent* key, const Form1Widgets& w)
{
    const QKeySequence pressed(key->keyCombination());
    for (const QAction* action : {w.mnuOpen, w.mnuSave, w.mnuSA, w.mnuExit, w.mnuRead, w.mnuWrite, w.mnuVerify})
        if (action && !action->shortcut().isEmpty() && action->shortcut() == pressed)
            return true;
    return false;
}

} // namespace

// The start-up steps that are the window's own.
class Form1StartupSteps final : public StartupFrontEnd {
public:
    explicit Form1StartupSteps(Form1& window) : m_f(window) {}

    void recordDesignGeometry() override
    {
        // The design places hold for the design client size.
        m_f.m_layout.record(m_f.m_w.controls, QSize(kDesignClientWidthTwips, kDesignClientHeightTwips));
    }
    void resetLists() override
    {
        m_f.m_state.refreshGuard = true;
        m_f.m_w.Combo1->setCurrentIndex(0);
        m_f.m_w.cboFirm->setCurrentIndex(0);
        m_f.m_state.refreshGuard = false;
    }
    void showCaption() override
    {
        m_f.setWindowTitle(mainWindowCaption(m_f.m_state.linkKind));
        m_f.m_w.lblMsg->setVisible(m_f.m_state.linkKind == LinkKind::Usb);
    }
    void selectStartBand() override { m_f.m_w.cboDefault->setCurrentIndex(kStartBand); }
    void openStartupTable() override { m_f.m_tableCommands->open(TablePath::Current); }
    void startMonitor() override { m_f.m_timer1.start(); }

private:
    Form1& m_f;
};

// What the pager commands need of the window.
class Form1CommandSteps final : public CommandFrontEnd {
public:
    explicit Form1CommandSteps(Form1& window) : m_f(window) {}

    void commitEdits() override
    {
        m_f.focusBackground();
        QCoreApplication::processEvents();
    }
    bool inModifyMode() const override { return m_f.m_w.ModifyOpt->isChecked(); }
    void runProgressWindow(const std::function<bool(ProgressWindow&)>& activated,
                           const std::function<void(ProgressWindow&)>& writePressed) override
    {
        Form2 form2(&m_f);
        // A write series keeps its window clear of the capcode boxes.
        QRect boxes;
        for (QWidget* box : {static_cast<QWidget*>(m_f.m_w.txtAddr[0]), static_cast<QWidget*>(m_f.m_w.txtAddr[3]),
                             static_cast<QWidget*>(m_f.m_w.chkCtl.at(10)), static_cast<QWidget*>(m_f.m_w.chkCtl.at(13))})
            boxes |= QRect(box->mapToGlobal(QPoint(0, 0)), box->size());
        form2.keepClearOf(boxes);
        form2.run(activated, writePressed);
    }
    // An image read from the pager is shown as an opened one is.
    void selectBand(int band) override { m_f.m_tableFrontEnd->selectBand(band); }
    void showFrequencyModification() override { m_f.m_tableFrontEnd->showFrequencyModification(); }
    void refreshEditors() override { m_f.m_tableFrontEnd->refreshEditors(); }
    void showSerialNumber(const std::string& serial) override
    {
        m_f.m_w.textSN->setText(QString::fromLatin1(serial.data(), static_cast<qsizetype>(serial.size())));
    }
    std::string capcodeText(int n) const override
    {
        return m_f.m_w.txtAddr[static_cast<std::size_t>(n)]->text().toStdString();
    }
    void showCapcode(int n, const std::string& text) override
    {
        m_f.m_w.txtAddr[static_cast<std::size_t>(n)]->setText(QString::fromStdString(text));
    }
    void showComparison(const EepromImage& image, const EepromImage& pager) override
    {
        CompareDialog dialog({image, m_f.m_state.band, m_f.m_state.pllMultiplier}, pager, &m_f);
        dialog.exec();
    }
    // Before a Read replaces the image: "The settings have changed. Save
    // them?"; true when the read may go on. After a successful Read or
    // Write: the image counts as kept. (The pager commands' hooks.)
    bool confirmReplaceImage() override { return m_f.confirmReplaceImage(); }
    void imageKept() override { m_f.markImageKept(); }
    bool imageChanged() const override { return m_f.imageChanged(); }

private:
    Form1& m_f;
};

Form1::Form1(AppState& state, UserPrompts& user, QWidget* parent)
    : QMainWindow(parent), m_state(state), m_user(user), m_w(buildForm1Widgets(this)),
      m_context{m_state, m_user, m_w, [this] { init_ctl(); }}
{
    setObjectName(QStringLiteral("Form1"));
    m_binding = std::make_unique<FieldBinding>(m_context);
    m_frequency = std::make_unique<FrequencyEditor>(m_context);
    m_phraseCalled = std::make_unique<PhraseCalledBox>(m_context);
    m_identity = std::make_unique<IdentityEditors>(m_context);
    m_alerts = std::make_unique<AlertEditors>(m_context);
    m_phrases = std::make_unique<PhraseEditors>(m_context);
    m_startupSteps = std::make_unique<Form1StartupSteps>(*this);
    m_commandSteps = std::make_unique<Form1CommandSteps>(*this);
    m_screenFileDialogs = std::make_unique<QtFileDialogs>();
    m_screenFileDialogs->setParent(this);
    m_tableFrontEnd = std::make_unique<Form1TableFrontEnd>(m_context, *this);
    m_tableFrontEnd->onTableUsed = [this](const std::string& path, bool saved) { tableFileUsed(path, saved); };
    m_runStore = std::make_unique<RunRecentFilesStore>();
    attachRecentFilesStore(*m_runStore);
    attachFileDialogs(*m_screenFileDialogs);
    setAcceptDrops(true);

    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_timer1.setInterval(kMonitorIntervalMs);
    connect(&m_timer1, &QTimer::timeout, this, [this] {
        if (m_monitorTick)
            m_monitorTick();
    });

    m_timer2.setObjectName(QStringLiteral("Timer2"));
    m_timer2.setInterval(kKeyBufferIntervalMs);
    connect(&m_timer2, &QTimer::timeout, this, [this] {
        if (m_commands)
            m_commands->clearKeyBuffer();
    });
    m_timer2.start(); // runs from the moment the window exists

    m_statusField = std::make_unique<StatusField>(m_w.lblMsg);
    m_statusField->setParent(nullptr); // owned here, shown in the status line

    wirePages();
    showPage(0);
    wireModes();
    wireMenus();
    wireFileAndHelpMenus();

    m_w.picTabBack->setMouseTracking(true);
    // One filter on the whole application: the key preview (the window sees
    // every key typed in its controls first), menu shortcuts before the
    // focused box sees the key (Ctrl+A, Ctrl+X), and the background's mouse
    // moves and resizes. Installed once only, so that each event passes it
    // once: a key previewed twice would go into the serial buffer twice.
    QCoreApplication::instance()->installEventFilter(this);
}

Form1::~Form1() = default;

CommandFrontEnd& Form1::commandFrontEnd() { return *m_commandSteps; }

void Form1::attachLink(std::function<bool()> searchAtStartup, std::function<void()> monitorTick)
{
    m_searchAtStartup = std::move(searchAtStartup);
    m_monitorTick = std::move(monitorTick);
}

void Form1::attachFileDialogs(FileDialogs& dialogs)
{
    m_unsaved.reset();
    m_innerDialogs = &dialogs;
    m_dialogs = std::make_unique<RememberingFileDialogs>(dialogs, *m_recentStore);
    m_tableCommands = std::make_unique<TableCommands>(m_state, *m_tableFrontEnd, *m_dialogs, m_user);
    m_unsaved = std::make_unique<UnsavedChanges>(m_state, *m_tableCommands, m_user);
}

void Form1::attachJournal(PagerJournal& journal)
{
    m_journal = &journal;
    if (journal.available())
        return;
    auto* note = new QLabel(QString::fromStdString(historyOffNote(journal.unavailableReason())), this);
    note->setObjectName(QStringLiteral("lblHistoryOff"));
    statusBar()->addWidget(note, 1);
}

bool Form1::confirmReplaceImage()
{
    const bool goOn = m_unsaved->mayReplaceImage();
    showChangeMark();
    return goOn;
}

bool Form1::imageChanged() const { return m_unsaved->changed(); }

void Form1::markImageKept()
{
    m_unsaved->markClean();
    showChangeMark();
}

void Form1::showHistory()
{
    auto* kept = dynamic_cast<HistoryJournal*>(m_journal);
    if (!kept || !kept->store()) {
        m_user.warning(historyOffNote(m_journal ? m_journal->unavailableReason() : "no history is kept"));
        return;
    }
    focusBackground();
    HistoryWindow history(*kept->store(), m_user, this);
    history.setListBase(m_state);
    connect(&history, &HistoryWindow::openRequested, this,
            [this, &history](const HistoryRecord& record, HistoryImage kind) {
                if (!confirmReplaceImage())
                    return;
                if (openHistoryImage(m_state, *m_tableFrontEnd, record, kind)) {
                    markImageKept();
                    history.accept();
                }
            });
    history.exec();
}

void Form1::scheduleChangeMark()
{
    if (m_changeMarkPending || !m_unsaved)
        return;
    m_changeMarkPending = true;
    QTimer::singleShot(0, this, &Form1::showChangeMark);
}

void Form1::showChangeMark()
{
    m_changeMarkPending = false;
    if (!m_unsaved)
        return;
    const std::string title = windowTitle().toStdString();
    const std::string marked = titleWithChangeMark(title, m_unsaved->changed());
    if (marked != title)
        setWindowTitle(QString::fromStdString(marked));
}


void Form1::attachRecentFilesStore(RecentFilesStore& store)
{
    m_recentStore = &store;
    m_recentFiles = std::make_unique<RecentFiles>(store);
    if (m_innerDialogs)
        attachFileDialogs(*m_innerDialogs);
}

void Form1::openTableFile(const std::string& path)
{
    if (m_ended)
        return;
    m_dialogs->chooseNext(path);
    m_unsaved->open();
    showChangeMark();
}

// A table file opened by the user (never "default.tbl" at start-up) or saved: it heads the recent files, and a
// save says where it went.
void Form1::tableFileUsed(const std::string& path, bool saved)
{
    m_recentFiles->add(path);
    if (saved)
        m_statusField->note(QStringLiteral("Saved to ") + QString::fromStdString(path));
}

// The recent files as the menu opens: files gone since are dropped, with a note.
void Form1::fillRecentMenu()
{
    const std::vector<std::string> gone =
        m_recentFiles->dropMissing([](const std::string& path) { return QFileInfo(QString::fromStdString(path)).isFile(); });
    if (!gone.empty())
        m_statusField->note(QString::fromStdString(gone.front())
                            + (gone.size() == 1 ? QStringLiteral(" no longer exists: removed from the recent files.")
                                                : QStringLiteral(" and others no longer exist: removed from the "
                                                                 "recent files.")));
    m_w.mnuRecent->clear();
    int number = 1;
    for (const std::string& path : m_recentFiles->paths()) {
        QAction* item = m_w.mnuRecent->addAction(QStringLiteral("&%1 ").arg(number++)
                                                 + QString::fromStdString(path).replace('&', QStringLiteral("&&")));
        connect(item, &QAction::triggered, this, [this, path] { openTableFile(path); });
    }
    if (m_recentFiles->paths().empty())
        m_w.mnuRecent->addAction(QStringLiteral("(none)"))->setEnabled(false);
}

namespace {
// The local .tbl file among dropped files, if any.
std::optional<std::string> droppedTableFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && url.toLocalFile().endsWith(QLatin1String(".tbl"), Qt::CaseInsensitive))
            return url.toLocalFile().toStdString();
    return std::nullopt;
}
} // namespace

void Form1::dragEnterEvent(QDragEnterEvent* event)
{
    if (droppedTableFile(event->mimeData()))
        event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent* event)
{
    const auto path = droppedTableFile(event->mimeData());
    if (!path)
        return;
    event->acceptProposedAction();
    // Opened once the drop is over, so that the source is not kept waiting.
    QTimer::singleShot(0, this, [this, file = *path] { openTableFile(file); });
}

void Form1::attachAccessCode(const AccessCodeCheck& accessCode) { m_accessCode = &accessCode; }

void Form1::load(const std::string& tableFolder)
{
    const std::string appFolder = QCoreApplication::applicationDirPath().toStdString();
    // The file dialogs start where "default.tbl" is.
    const std::string tables = tableFolder.empty() ? appFolder : tableFolder;
    runStartup(m_state, m_searchAtStartup, *m_startupSteps, tables, tables);
    markImageKept();
}

void Form1::init_ctl()
{
    m_binding->refreshBoundControls();
    m_alerts->refreshTimeLists();
    m_identity->refreshPasswordFlag();
    m_alerts->refreshBatterySaving();
    followImageSpacing(m_state); // the spacing follows the words shown
    m_frequency->read_freq();
    m_identity->read_capcode();
    m_identity->read_pass();
    m_alerts->read_baud();
    m_phrases->read_phrase();
    m_phraseCalled->READ_CONTROL();
    m_alerts->read_MusicLen();
    m_binding->read_MusicType();
    m_identity->read_SN();
    m_state.refreshGuard = false;
    m_state.frequencyErrorPending = false;
}

void Form1::wirePages()
{
    connect(m_w.EMoptCode, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(m_w.EMoptStatus, &QPushButton::clicked, this, [this] { showPage(1); });
    connect(m_w.EMoptPhrase, &QPushButton::clicked, this, [this] { showPage(2); });
}

void Form1::showPage(int page)
{
    focusBackground();
    // A refused edit keeps the focus in its box: stay on its page, so that the
    // box the warning speaks of stays in view.
    if (focusWidget() && focusWidget() != m_w.picTabBack)
        return;
    const std::array<QPushButton*, 3> buttons{m_w.EMoptCode, m_w.EMoptStatus, m_w.EMoptPhrase};
    const std::array<QWidget*, 3> pages{m_w.picSet1, m_w.picSet2, m_w.picSet3};
    // The pages behind are hidden as well as covered, so that Tab never
    // reaches an editor the user cannot see.
    for (int i = 0; i < 3; ++i) {
        buttons[i]->setVisible(i != page);
        pages[i]->setVisible(i == page);
    }
    pages[page]->raise();
}

void Form1::wireModes()
{
    connect(m_w.ModifyOpt, &QRadioButton::clicked, this, [this] {
        if (m_w.ModifyOpt->isChecked())
            setEditorsEnabled(true);
    });
    connect(m_w.WriteOpt, &QRadioButton::clicked, this, [this] {
        if (m_w.WriteOpt->isChecked())
            setEditorsEnabled(false);
    });
}

void Form1::setEditorsEnabled(bool enabled)
{
    for (QWidget* control : m_w.controls)
        if (isModeControlled(control))
            control->setEnabled(enabled);
}

void Form1::wireMenus()
{
    connect(m_w.mnuExit, &QAction::triggered, this, [this] {
        if (confirmReplaceImage())
            endProgram();
    });
    const std::pair<QAction*, PagerCommand> pagerItems[] = {
        {m_w.mnuRead, PagerCommand::Read}, {m_w.mnuWrite, PagerCommand::Write}, {m_w.mnuVerify, PagerCommand::Verify}};
    for (auto [item, command] : pagerItems)
        connect(item, &QAction::triggered, this, [this, command = command] {
            if (m_commands)
                m_commands->run(command);
        });
    connect(m_w.mnuWriteList, &QAction::triggered, this, [this] {
        static const NoJournal noJournal;
        if (m_commands)
            writeSeriesFromList({m_state, *m_commands, *m_commandSteps, *m_dialogs,
                                 m_journal ? *m_journal : static_cast<const PagerJournal&>(noJournal), m_user});
    });
    connect(m_w.mnuCompare, &QAction::triggered, this, [this] {
        if (m_commands)
            m_commands->compare();
    });
    connect(m_w.mnuCheckPorts, &QAction::triggered, this, &Form1::checkPorts);
    connect(m_w.mnuHistory, &QAction::triggered, this, &Form1::showHistory);

    // F10 opens the menu bar at "File", as on other desktops.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    menuKey->setObjectName(QStringLiteral("menuKey"));
    connect(menuKey, &QShortcut::activated, this,
            [this] { menuBar()->setActiveAction(m_w.mnuFile->menuAction()); });
}

// F3, F4 and F9 while the Pager menu is off (no board): the keys do nothing,
// but the status line says why.
bool Form1::noteDisabledPagerKey(const QKeyEvent* key)
{
    const QKeySequence pressed(key->keyCombination());
    for (const QAction* item : {m_w.mnuRead, m_w.mnuWrite, m_w.mnuVerify})
        if (item->shortcut() == pressed && !(item->isEnabled() && m_w.mnuPager->menuAction()->isEnabled())) {
            m_statusField->note(QStringLiteral("No programming board is connected."));
            return true;
        }
    return false;
}

// The check probes the ports while the presence monitor is stopped, so that
// no tick searches meanwhile; a tick already searching is let finish first.
void Form1::checkPorts()
{
    if (!m_portCheck || m_checkingPorts || m_ended)
        return;
    if (!m_timer1.isActive()) {
        QTimer::singleShot(100, this, &Form1::checkPorts);
        return;
    }
    m_checkingPorts = true;
    m_timer1.stop();
    CheckPortsDialog dialog(m_portCheck, this);
    dialog.exec();
    if (!m_ended)
        m_timer1.start();
    m_checkingPorts = false;
}

void Form1::wireFileAndHelpMenus()
{
    connect(m_w.mnuOpen, &QAction::triggered, this, [this] {
        m_unsaved->open();
        showChangeMark();
    });
    connect(m_w.mnuSave, &QAction::triggered, this, [this] {
        m_unsaved->save();
        showChangeMark();
    });
    connect(m_w.mnuSA, &QAction::triggered, this, [this] {
        m_unsaved->saveAs();
        showChangeMark();
    });
    connect(m_w.mnuRecent, &QMenu::aboutToShow, this, &Form1::fillRecentMenu);
    connect(m_w.mnuAbout, &QAction::triggered, this, &Form1::showAbout);
    connect(m_w.mnuAdv, &QAction::triggered, this, &Form1::showAdminLogin);
}

void Form1::showAbout()
{
    focusBackground();
    frmAbout about(m_state.linkKind, m_settingsFile ? m_settingsFile() : QString(), this);
    about.exec();
}

void Form1::showAdminLogin()
{
    static const NoAccessCode noCode;
    const AccessCodeCheck& check = m_accessCode ? *m_accessCode : static_cast<const AccessCodeCheck&>(noCode);
    AdminLogin login(m_state, check, m_user);
    frmLogin dialog(login, this);
    dialog.exec();
    if (m_state.adminLoggedIn) {
        m_w.lblFirm->setVisible(true);
        m_w.cboFirm->setVisible(true);
    }
}

void Form1::focusBackground()
{
    m_w.picTabBack->setFocus(Qt::OtherFocusReason);
}

void Form1::endProgram()
{
    if (m_ended)
        return;
    m_ended = true;
    m_timer1.stop();
    emit programEnded();
}

bool Form1::previewsKeysOf(QWidget* window) const
{
    if (!window->isActiveWindow())
        return false;
    if (window == this)
        return true;
    // A list series' window takes scanned serial numbers while it is up.
    const auto* series = qobject_cast<const Form2*>(window);
    return series && series->takesScannedSerials();
}

bool Form1::previewKey(QKeyEvent* key)
{
    if (!m_commands || key->isAutoRepeat())
        return false;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        return m_commands->keyTyped({}, true);
    const QString text = key->text();
    if (text.size() != 1 || !text.at(0).isPrint())
        return false;
    // The serial number is kept as single-byte character codes.
    const QByteArray code = text.toLatin1();
    m_commands->keyTyped(std::string_view(code.constData(), static_cast<std::size_t>(code.size())), false);
    return false;
}

void Form1::closeEvent(QCloseEvent* event)
{
    if (!m_ended && !confirmReplaceImage()) {
        event->ignore(); // Cancel, or a save that did not happen: the program goes on
        return;
    }
    endProgram();
    QMainWindow::closeEvent(event);
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    // An edit is stored when its key or click is let go, or its box is left.
    if (event->type() == QEvent::KeyRelease || event->type() == QEvent::MouseButtonRelease
        || event->type() == QEvent::FocusOut)
        scheduleChangeMark();
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        // Each key once: where it is delivered first (the focused control,
        // or the window itself when nothing has the focus).
        auto* widget = static_cast<QWidget*>(watched);
        QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        if (widget == first && previewsKeysOf(widget->window())) {
            if (previewKey(static_cast<QKeyEvent*>(event)))
                return true;
            if (noteDisabledPagerKey(static_cast<QKeyEvent*>(event)))
                return true;
        }
    }
    if (watched == m_w.picTabBack) {
        if (event->type() == QEvent::MouseMove && !m_w.picTabBack->hasFocus())
            focusBackground();
        else if (event->type() == QEvent::Resize)
            m_layout.apply(m_w.picTabBack->size());
        return false;
    }
    if (event->type() == QEvent::ShortcutOverride && isMenuShortcut(static_cast<QKeyEvent*>(event), m_w)) {
        event->ignore(); // leave the key to the menu's shortcut
        return true;
    }
    return false;
}

} // namespace pager
