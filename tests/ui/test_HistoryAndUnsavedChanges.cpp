// The window with its own pager history in a temporary folder: the History
// window, its Open in Editor, Save As and Export CSV; the question before
// Exit and the close box lose changed settings; the caption's change mark.
#include "app/Programmer.h"
#include "codecs/Identity.h"
#include "core/DefaultImage.h"
#include "files/FileTestSupport.h"
#include "history/HistoryStore.h"
#include "operations/BandSettings.h"
#include "operations/PagerJournal.h"
#include "support/ScriptedUser.h"
#include "ui/Form1.h"
#include "ui/HistoryTableModel.h"
#include "ui/HistoryWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <filesystem>

namespace pager {
namespace {

using namespace pager::testing;

// Starts from the default image, applies band preset 4 and sets the first capcode to `capcode`.
// Record n gets 1000+n as its before image and 2000+n as its written one, so record 2 reads
// 0001002 before and 0002002 written.
EepromImage tunedImage(std::uint32_t capcode)
{
    AppState state(LinkKind::Usb);
    state.image = DefaultImage();
    SpacingDisplay display;
    applyBandPreset(state, 4, 0, display);
    setCapcodeValue(state.image, 0, capcode);
    return state.image;
}

class HistoryWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Writes three records straight into the journal before the program opens it, so the
        // History window finds them at start.
        auto opened = HistoryStore::open(journalPath);
        ASSERT_TRUE(opened.store) << opened.error;
        AppState state(LinkKind::Usb);
        state.band = 4;
        for (std::uint32_t n = 1; n <= 3; ++n) {
            // Only record 2 fails and only record 3 has serial LAST. The colour and serial-filter
            // checks below rely on this split.
            HistoryRecord record = pagerRecord(state, "", HistoryCommand::Write,
                                               n == 2 ? HistoryOutcome::Failed : HistoryOutcome::Ok, "written",
                                               tunedImage(1000 + n), tunedImage(2000 + n), std::nullopt);
            record.serial = n == 3 ? "LAST" : "EARLY";
            // add returns nullopt on success. record.id is read after the add, so ids[0..2] follow
            // insertion order, oldest first.
            ASSERT_EQ(opened.store->add(record), std::nullopt);
            ids.push_back(record.id);
        }
        ProgrammerOptions options;
        options.tableFolder = folder.path("tables");
        std::filesystem::create_directories(options.tableFolder);
        options.journalPath = journalPath;
        programmer = std::make_unique<Programmer>(LinkKind::Usb, &user, options);
        programmer->start();
        // Key clicks and the modal History window need the main window active. The wait fails the
        // setup if the window never becomes active.
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        // Drops whatever start-up showed, so each test sees only its own messages.
        user.clear();
    }

    Form1& window() { return programmer->window(); }
    Form1Widgets& w() { return window().widgets(); }

    // Runs `act` on the History window once Pager > History... has shown it.
    void withHistoryWindow(const std::function<void(HistoryWindow&)>& act)
    {
        bool ran = false;
        // The History window is modal, so trigger below returns only after it closes. A zero timer
        // queued first fires inside its event loop, where activeModalWidget is that window.
        QTimer::singleShot(0, [&] {
            auto* history = qobject_cast<HistoryWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(history, nullptr);
            act(*history);
            ran = true;
            // Closing it here lets the modal loop end. Open in Editor closes the window itself,
            // hence the visibility check.
            if (history->isVisible())
                history->reject();
        });
        w().mnuHistory->trigger();
        // Fails when the timer never ran, as when the menu opened no modal window.
        EXPECT_TRUE(ran);
    }

    void editCapcode(const QString& keys)
    {
        // Gives focus to the capcode editor, types, then moves focus to the page background so the
        // editor's leaving is handled. The second event pass runs work posted during the first.
        w().txtAddr[0]->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(w().txtAddr[0], keys);
        w().picTabBack->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // folder is declared before journalPath, whose initializer uses it. programmer comes last, so
    // it is destroyed first, before user (which it holds by pointer) and before the folder.
    TempFolder folder;
    std::string journalPath = folder.path("data/journal.sqlite");
    std::vector<std::int64_t> ids;
    ScriptedUser user;
    std::unique_ptr<Programmer> programmer;
};

TEST_F(HistoryWindowTest, ListsNewestFirstColoursTheOutcomeAndFilters)
{
    withHistoryWindow([&](HistoryWindow& history) {
        HistoryTableModel& model = history.model();
        ASSERT_EQ(model.rowCount(), 3);
        // Newest first: row 0 is the third record and row 1 the failed second.
        EXPECT_EQ(model.record(0).id, ids[2]);
        const QColor failed = model.index(1, HistoryTableModel::Outcome).data(Qt::BackgroundRole).value<QBrush>().color();
        const QColor ok = model.index(0, HistoryTableModel::Outcome).data(Qt::BackgroundRole).value<QBrush>().color();
        EXPECT_NE(failed, ok);
        EXPECT_EQ(model.index(1, HistoryTableModel::Outcome).data().toString(), "failed");

        // The newest row is selected on opening. The differences pane compares its before and
        // written images, capcodes 1003 and 2003, padded to seven digits.
        ASSERT_TRUE(history.selectedRecord());
        EXPECT_EQ(history.selectedRecord()->id, ids[2]);
        const QString differences = history.findChild<QPlainTextEdit*>("txtDifferences")->toPlainText();
        EXPECT_TRUE(differences.contains("before and written")) << differences.toStdString();
        EXPECT_TRUE(differences.contains("1st capcode: before 0001003, written 0002003")) << differences.toStdString();

        // "EARLY" keeps records 1 and 2. After clearing, "2001" matches only record 1's written
        // capcode 0002001. The added "x" makes "2001x", which matches no record.
        QTest::keyClicks(history.findChild<QLineEdit*>("txtSerialFilter"), "EARLY");
        EXPECT_EQ(model.rowCount(), 2);
        history.findChild<QLineEdit*>("txtSerialFilter")->clear();
        QTest::keyClicks(history.findChild<QLineEdit*>("txtCapcodeFilter"), "2001");
        ASSERT_EQ(model.rowCount(), 1);
        EXPECT_EQ(model.record(0).id, ids[0]);
        QTest::keyClicks(history.findChild<QLineEdit*>("txtCapcodeFilter"), "x");
        EXPECT_EQ(model.rowCount(), 0);
    });
}

TEST_F(HistoryWindowTest, OpenInEditorPutsTheBackupInTheEditorNamingTheRecord)
{
    withHistoryWindow([&](HistoryWindow& history) {
        // Row 1 is the second record. The image choice starts at Before, so capcode 1002 goes to
        // the editor.
        history.table().selectRow(1);
        ASSERT_EQ(history.chosenImage(), HistoryImage::Before);
        QTest::mouseClick(history.findChild<QPushButton*>("cmdOpenInEditor"), Qt::LeftButton);
        EXPECT_FALSE(history.isVisible()) << "the window closes with the image open";
    });
    EXPECT_EQ(programmer->state().image, tunedImage(1002));
    EXPECT_EQ(w().txtAddr[0]->text(), "0001002");
    EXPECT_TRUE(window().windowTitle().endsWith("[history record " + QString::number(ids[1]) + ", before]"))
        << window().windowTitle().toStdString();
    // Nothing was asked, as the editor held no unsaved change.
    EXPECT_TRUE(user.shown().empty());
}

TEST_F(HistoryWindowTest, SaveAsWritesATableFileAndExportWritesCsv)
{
    withHistoryWindow([&](HistoryWindow& history) {
        // The chooser returns names without an extension, and the window adds .tbl and .csv.
        history.setFileChooser([&](HistoryWindow::FileKind kind) -> std::optional<std::string> {
            return folder.path(kind == HistoryWindow::FileKind::Table ? "backup" : "pagers");
        });
        // Both act on the newest record, selected on opening, whose before image has capcode 1003.
        history.saveImageAs();
        history.exportCsv();
    });
    const auto table = readBytes(folder.path("backup.tbl"));
    // 258 bytes: the image's bytes first, then two more. The byte at offset 256 is expected to be
    // 4, the band the records were made with.
    ASSERT_EQ(table.size(), 258u);
    const EepromImage backup = tunedImage(1003);
    EXPECT_TRUE(std::equal(backup.bytes().begin(), backup.bytes().end(), table.begin()));
    EXPECT_EQ(table[256], 4);
    const auto csv = readBytes(folder.path("pagers.csv"));
    // Four line ends for three records, so one line each plus one more.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 4);
}

TEST_F(HistoryWindowTest, ExitAfterAnEditAsksAndCancelKeepsTheProgram)
{
    QSignalSpy ended(&window(), &Form1::programEnded);
    const QString clean = window().windowTitle();
    editCapcode("1234");
    // The edit adds a trailing asterisk to the caption.
    EXPECT_EQ(window().windowTitle(), clean + "*");

    user.answerNext(Answer::Cancel);
    // Ctrl+X acts as Exit here, as the unedited test below shows by ending on it alone. Cancel to
    // the save question keeps the program running.
    QTest::keyClick(w().txtAddr[1], Qt::Key_X, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(user.shown().size(), 1u);
    EXPECT_EQ(user.shown()[0], (ScriptedUser::Shown{ScriptedUser::Shown::YesNoCancel,
                                                    "The settings have changed. Save them?"}));
    EXPECT_EQ(ended.count(), 0);

    user.answerNext(Answer::Cancel);
    // close returns false because the close event is refused after Cancel.
    EXPECT_FALSE(window().close()) << "the close box asks too";
    EXPECT_EQ(ended.count(), 0);

    // No ends the program without saving.
    user.answerNext(Answer::No);
    w().mnuExit->trigger();
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(HistoryWindowTest, ExitWithoutAnEditEndsAtOnce)
{
    QSignalSpy ended(&window(), &Form1::programEnded);
    QTest::keyClick(w().txtAddr[1], Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(user.shown().empty());
}

TEST(HistoryOffTest, AnUnusableHistoryIsNamedInTheStatusBar)
{
    TempFolder folder;
    const std::string corrupt = folder.path("journal.sqlite");
    // 4096 repeated filler bytes, which SQLite rejects as not a database.
    writeBytes(corrupt, std::vector<Byte>(4096, 0x5A));
    ScriptedUser user;
    ProgrammerOptions options;
    options.tableFolder = folder.folder().string();
    options.journalPath = corrupt;
    // Start-up goes on with history off and names the journal and the reason in the status bar.
    Programmer programmer(LinkKind::Usb, &user, options);
    programmer.start();
    const auto* note = programmer.window().statusBar()->findChild<QLabel*>("lblHistoryOff");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().contains(QString::fromStdString(corrupt) + " cannot be used: file is not a database"))
        << note->text().toStdString();
    EXPECT_FALSE(programmer.journal().available());
}

} // namespace
} // namespace pager
