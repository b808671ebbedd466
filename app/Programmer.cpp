#include "app/Programmer.h"

#include "app/AccessCodeSettings.h"
#include "app/JournalPath.h"
#include "operations/PagerJournal.h"
#include "app/LinkAssembly.h"
#include "operations/ImageReport.h"
#include "operations/PagerCommands.h"
#include "app/TableFolder.h"
#include "platform/QtMonitorTimer.h"
#include "ui/Form1.h"
#include "ui/SettingsRecentFilesStore.h"
#include "ui/StatusField.h"
#include "ui/StatusLine.h"

#include <QAction>
#include <QCoreApplication>
#include <QSettings>

namespace pager {

namespace {
constexpr char kTitle[] = "TQM07 Pager Programmer";
// Pager > Back Up Before Writing, in the user's settings file.
constexpr char kBackUpKey[] = "pager/backUpBeforeWriting";

std::unique_ptr<PagerJournal> openJournal(const std::string& path)
{
    if (path.empty())
        return std::make_unique<NoJournal>("no folder for the pager history (HOME is not set)");
    return std::make_unique<HistoryJournal>(path, HistoryProgram::Window);
}
} // namespace

Programmer::Programmer(LinkKind kind, UserPrompts* user, ProgrammerOptions options)
    : m_state(kind), m_screenPrompts(kTitle), m_user(user ? user : &m_screenPrompts),
      m_journal(openJournal(options.journalPath.empty() ? defaultJournalPath() : options.journalPath)),
      m_window(std::make_unique<Form1>(m_state, *m_user)),
      m_timer(std::make_unique<QtMonitorTimer>(m_window->timer1())),
      m_statusLine(std::make_unique<StatusLine>(m_window->widgets(), m_window->statusField(),
                                                [this] { return m_link ? m_link->usbLink().boardPort : std::string(); })),
      m_link(std::make_unique<LinkAssembly>(kind, *m_user, *m_timer, *m_statusLine, options.link)),
      m_commands(std::make_unique<PagerCommands>(m_state, m_link->transfer(), *m_user, *m_timer,
                                                 m_window->commandFrontEnd())),
      m_settingsFiles(options.settingsFiles.isEmpty() ? settingsFileCandidates(QCoreApplication::applicationDirPath())
                                                      : options.settingsFiles),
      m_accessCode(std::make_unique<SettingsAccessCode>(m_settingsFiles)),
      m_tableFolder(std::move(options.tableFolder))
{
    m_screenPrompts.setParent(m_window.get());
    m_link->transfer().setEditorRefresh([window = m_window.get()] { window->init_ctl(); });
    // "Verify Error!" lists in its details every setting that differs.
    m_link->transfer().setMismatchReport([state = &m_state](const EepromImage& image, const EepromImage& pager) {
        const ImageSettings written{image, state->band, state->pllMultiplier};
        return differencesText(
            imageDifferences(written, recognisedSettings(pager, written), ValueForm::AsWindowShows), "image", "pager");
    });
    m_window->attachLink([link = m_link.get()] { return link->searchAtStartup(); },
                         [monitor = &m_link->monitor()] { monitor->tick(); });
    m_window->attachCommands(m_commands.get());
    m_commands->attachJournal(*m_journal, [this] { return boardPort(); });
    attachBackUpChoice(options.recentFilesFile);
    m_window->attachAccessCode(*m_accessCode);
    m_window->attachJournal(*m_journal);
    if (options.fileDialogs)
        m_window->attachFileDialogs(*options.fileDialogs);
    if (!options.recentFilesFile.isEmpty()) {
        m_recentFilesStore = std::make_unique<SettingsRecentFilesStore>(options.recentFilesFile);
        m_window->attachRecentFilesStore(*m_recentFilesStore);
    }
    m_window->attachPortCheck([link = m_link.get()] { return formatPortCheck(link->checkPorts()); });
    m_window->attachSettingsFile([files = m_settingsFiles] { return findSettingsFile(files); });
}

Programmer::~Programmer()
{
    // The commands, link and monitor refer to the window, its timer and status line.
    m_window->attachCommands(nullptr);
    m_commands.reset();
    m_link.reset();
}

void Programmer::attachBackUpChoice(const QString& settingsFile)
{
    QAction* item = m_window->widgets().mnuBackUp;
    if (!settingsFile.isEmpty())
        item->setChecked(QSettings(settingsFile, QSettings::IniFormat).value(kBackUpKey, true).toBool());
    m_commands->setBackUpBeforeWriting(item->isChecked());
    QObject::connect(item, &QAction::toggled, m_window.get(), [this, settingsFile](bool checked) {
        m_commands->setBackUpBeforeWriting(checked);
        if (!settingsFile.isEmpty())
            QSettings(settingsFile, QSettings::IniFormat).setValue(kBackUpKey, checked);
    });
}

const std::string& Programmer::boardPort() const { return m_link->usbLink().boardPort; }

void Programmer::start()
{
    std::optional<std::string> moved;
    if (m_tableFolder.empty()) {
        const std::string programFolder = QCoreApplication::applicationDirPath().toStdString();
        m_tableFolder = tableFolderFor(programFolder);
        moved = adoptOldDefaultTable(programFolder, m_tableFolder);
    }
    m_window->load(m_tableFolder);
    m_window->showMaximized();
    if (moved)
        m_user->information(*moved);
}

} // namespace pager
