// Table files through the real program: "default.tbl" at start-up, File ▸
// Open, Save and Save As from the menu, with real files in a temporary
// folder and scripted file dialogs.
#include "app/Programmer.h"
#include "core/DefaultImage.h"
#include "files/FileTestSupport.h"
#include "files/TableFile.h"
#include "operations/BandSettings.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedUser.h"
#include "support/TestProgrammerOptions.h"
#include "ui/Form1.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace pager {
namespace {

using namespace pager::testing;

// Caption with no table open. titleFor appends " - [path]" to it.
constexpr char kBaseTitle[] = "Zelk Ombrix USB TQM07 V5.13";
constexpr char kNoBoard[] = "The Programmed Board is not responding!";

// A table file's bytes: the image followed by one band byte and one multiplier byte.
std::vector<Byte> tableBytes(const EepromImage& image, Byte band, Byte multiplier)
{
    std::vector<Byte> bytes(image.bytes().begin(), image.bytes().end());
    bytes.push_back(band);
    bytes.push_back(multiplier);
    return bytes;
}

// The default image tuned to `frequency` in `band`, as the program would store it.
EepromImage tunedImage(int band, const char* frequency)
{
    // Builds a standalone state, applies the preset for `band`, and commits `frequency` as typed
    // text. If the text is not stored, the calling test fails.
    AppState state(LinkKind::Usb);
    state.image = DefaultImage();
    SpacingDisplay display;
    applyBandPreset(state, band, 0, display);
    EXPECT_TRUE(commitFrequencyText(state, frequency, -1).isStored()) << frequency;
    return state.image;
}

// The real program with its table folder in a temporary folder and file
// dialogs that answer from a script.
class Form1TableFilesTest : public ::testing::Test {
protected:
    // Can be called again after programmer.reset() and reuses the same folder, user and dialogs.
    void start()
    {
        ProgrammerOptions options = testing::testProgrammerOptions();
        // `dialogs` is declared before `programmer`, so it is destroyed after it and outlives
        // every use through this pointer.
        options.fileDialogs = &dialogs;
        options.tableFolder = folder.folder().string();
        programmer = std::make_unique<Programmer>(LinkKind::Usb, &user, std::move(options));
        programmer->start();
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }

    Form1& window() { return programmer->window(); }
    Form1Widgets& w() { return window().widgets(); }
    AppState& state() { return programmer->state(); }
    std::string defaultTable() const { return folder.path("default.tbl"); }
    std::string titleFor(const std::string& path) const { return std::string(kBaseTitle) + " - [" + path + "]"; }

    void typeInto(QLineEdit* box, const QString& keys)
    {
        // Focus arrives as if by mouse, and events are processed before the keys are sent.
        box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(box, keys);
    }
    void leaveBox()
    {
        // Moving focus to the background commits the box's edit.
        w().picTabBack->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }

    TempFolder folder;
    ScriptedUser user;
    ScriptedFileDialogs dialogs;
    std::unique_ptr<Programmer> programmer;
};

TEST_F(Form1TableFilesTest, AValidDefaultTableIsOpenedAtStartUpAndNamedInTheCaption)
{
    EepromImage stored = tunedImage(0, "93050000");
    stored.setCell(8, 0x80); // capcode 1 = 0000123, enabled
    stored.setCell(9, 0x00);
    stored.setCell(10, 123);
    // Written with band 0 and multiplier 5 as the trailing bytes, as "default.tbl".
    writeBytes(defaultTable(), tableBytes(stored, 0, 5));

    start();

    EXPECT_EQ(window().windowTitle().toStdString(), titleFor(defaultTable()));
    EXPECT_EQ(state().image, stored);
    EXPECT_EQ(w().txtAddr[0]->text(), "0000123");
    EXPECT_EQ(w().cboDefault->currentText(), "929-932MHz");
    EXPECT_EQ(w().txtFreq->text(), "93050000");
    EXPECT_TRUE(dialogs.shown().empty());
    // Only the board warning appears; the table raised no complaint.
    EXPECT_EQ(user.texts(), std::vector<std::string>{kNoBoard});
}

TEST_F(Form1TableFilesTest, ADefaultTableOfAnotherModelIsRefusedAndTheStartImageStays)
{
    EepromImage other = DefaultImage();
    // Changing cell 96 makes the file's contents another model's, so the program refuses the file.
    other.setCell(96, 'X');
    writeBytes(defaultTable(), tableBytes(other, 0, 5));

    start();

    EXPECT_EQ(user.texts(), (std::vector<std::string>{
                                kNoBoard, "The [" + defaultTable() + "] is not correct format, the file will discard !"}));
    EXPECT_EQ(window().windowTitle(), kBaseTitle);
    EXPECT_EQ(w().cboDefault->currentText(), "137-175MHz");
    EXPECT_EQ(w().txtFreq->text(), "15300000");
    // The refused file's path is still kept as the current table path, even though the caption
    // does not name it.
    EXPECT_EQ(state().currentTablePath, defaultTable());
}

TEST_F(Form1TableFilesTest, SaveRightAfterStartUpWritesTheDefaultTableThatTheNextStartOpens)
{
    start();
    typeInto(w().txtAddr[0], "54321");
    leaveBox();
    // Ctrl+S right after start-up saves to the default table path without asking for a file.
    QTest::keyClick(&window(), Qt::Key_S, Qt::ControlModifier);

    ASSERT_EQ(readBytes(defaultTable()).size(), kTableFileSize);
    EXPECT_EQ(window().windowTitle().toStdString(), titleFor(defaultTable()));
    EXPECT_TRUE(dialogs.shown().empty());

    // The program is destroyed and started again. The saved file stays in the same folder for the
    // second start to open.
    programmer.reset();
    user.clear();
    start();
    EXPECT_EQ(w().txtAddr[0]->text(), "0054321");
    EXPECT_EQ(window().windowTitle().toStdString(), titleFor(defaultTable()));
    EXPECT_EQ(user.texts(), std::vector<std::string>{kNoBoard});
}

TEST_F(Form1TableFilesTest, AFilesOwnWordsDecideTheBandAndItsStoredFrequencyIsShown)
{
    const EepromImage stored = tunedImage(0, "93050000");
    ASSERT_EQ(stored.cell(48), 9);
    const std::string path = folder.path("band0.tbl");
    // The trailing bytes name band 2 and multiplier 3, yet the checks below expect 929-932MHz and
    // multiplier 5, which are the values of the image itself.
    writeBytes(path, tableBytes(stored, 2, 3)); // the file says 400-499MHz, MUTL 3
    start();
    dialogs.choose(path);

    QTest::keyClick(&window(), Qt::Key_O, Qt::ControlModifier);

    // The open dialog starts in the table folder.
    EXPECT_EQ(dialogs.shown(), std::vector<std::string>{"open in " + folder.folder().string()});
    EXPECT_EQ(w().cboDefault->currentText(), "929-932MHz");
    EXPECT_EQ(state().pllMultiplier, 5);
    EXPECT_EQ(w().lblMUTL->text(), "5");
    EXPECT_EQ(w().txtFreq->text(), "93050000") << "the stored frequency, not the band's default";
    EXPECT_EQ(state().image, stored);
    EXPECT_FALSE(state().refreshGuard);
    EXPECT_EQ(window().windowTitle().toStdString(), titleFor(path));
}

TEST_F(Form1TableFilesTest, SaveAsIntoAFolderInTheWayWarnsAndKeepsTheTitle)
{
    start();
    user.clear();
    const std::string blocked = folder.path("blocked.tbl");
    // A folder stands at the chosen path. The scripted yes answers the replace question, so the
    // save goes ahead and fails.
    std::filesystem::create_directory(blocked);
    dialogs.choose(blocked);
    user.answerNext(true); // replace it

    QTest::keyClick(&window(), Qt::Key_A, Qt::ControlModifier);

    EXPECT_EQ(user.shown().back(), (ScriptedUser::Shown{ScriptedUser::Shown::Warning,
                                                         blocked + " could not be saved: it is a folder, not a file"}));
    EXPECT_EQ(window().windowTitle(), kBaseTitle);
    EXPECT_EQ(state().currentTablePath, defaultTable());
    // The failed save leaves the folder in place.
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
}

TEST_F(Form1TableFilesTest, OpenAndSaveAsAfterAFrequencyErrorAreDropped)
{
    const std::string path = folder.path("any.tbl");
    writeBytes(path, tableBytes(DefaultImage(), 4, 1));
    start();
    user.clear();
    // Open and Save As are each tried once, each with a frequency error pending.
    for (QAction* command : {w().mnuOpen, w().mnuSA}) {
        dialogs.choose(path);
        typeInto(w().txtFreq, "99999999");
        leaveBox();
        ASSERT_TRUE(state().frequencyErrorPending);
        user.clear();

        // The command is dropped: no file dialog, no message, and the pending error is cleared.
        command->trigger();

        EXPECT_TRUE(dialogs.shown().empty()) << command->text().toStdString();
        EXPECT_TRUE(user.shown().empty());
        EXPECT_FALSE(state().frequencyErrorPending);
        EXPECT_EQ(window().windowTitle(), kBaseTitle);
        // A fresh script, so that a choice the dropped command did not use cannot carry over to
        // the next command.
        dialogs = ScriptedFileDialogs();
    }
}

} // namespace
} // namespace pager
