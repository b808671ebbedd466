// What the window tells the user beside the messages it must give: the
// status line's second field (board port, saved file, no board), the write
// series' window (place, next capcodes, outcome and tally), readable colours,
// the details box, recent files and dropped table files.
#include "CommandFixture.h"

#include "files/TableFile.h"
#include "operations/RecentFiles.h"
#include "ui/Contrast.h"
#include "ui/DetailsBox.h"
#include "ui/DialogPlacement.h"
#include "ui/Form2.h"
#include "ui/StatusField.h"
#include "ui/frmAbout.h"

#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QUrl>

#include <map>

using namespace pager;
using namespace pager::testing;

namespace {

// The highest contrast between the most common colour of `widget` as drawn
// (its background) and any other colour drawn in it (its text).
double renderedContrast(QWidget* widget)
{
    // RGB32 stores every pixel as 0xffRRGGBB, so equal colours give equal map keys whatever the
    // grab's own format.
    const QImage shot = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ++counts[shot.pixel(x, y)];
    // The most frequent colour is taken as the background; on a tie the strict > keeps the one
    // seen first in map order, the lowest QRgb.
    QRgb background = 0;
    int most = 0;
    for (auto [colour, count] : counts)
        if (count > most)
            most = count, background = colour;
    // Starts at 1.0, the ratio of a colour with itself, so a widget drawn in one colour returns
    // 1.0.
    double best = 1.0;
    for (auto [colour, count] : counts)
        best = std::max(best, contrastRatio(QColor(colour), QColor(background)));
    return best;
}

TEST(ContrastTest, LuminanceAndRatioFollowTheWcagFormula)
{
    EXPECT_NEAR(relativeLuminance(Qt::white), 1.0, 1e-9);
    EXPECT_NEAR(relativeLuminance(Qt::black), 0.0, 1e-9);
    // (1.0 + 0.05) / (0.0 + 0.05) = 21; for pure red the luminance is 0.2126, so 1.05 / 0.2626 is
    // about 4.0.
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(QColor(255, 0, 0), Qt::white), 4.0, 0.01);
    const QColor grey(160, 160, 160);
    // The darkened grey must reach the readable ratio with its saturation kept; black, already
    // readable on white, comes back unchanged.
    const QColor darker = darkenedFor(grey, Qt::white);
    EXPECT_GE(contrastRatio(darker, Qt::white), kReadableContrast);
    EXPECT_EQ(darker.hslSaturation(), grey.hslSaturation());
    EXPECT_EQ(darkenedFor(Qt::black, Qt::white), QColor(Qt::black)) << "already readable: unchanged";
}

class WindowFeedback : public CommandFixture {
protected:
    // Focus moves to another widget with a mouse reason and the events are processed, so the
    // capcode box's focus-out handling runs before the test goes on.
    void leaveBox()
    {
        w().picTabBack->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }
    // Ctrl+S where the user is.
    void save()
    {
        // The shortcut goes to the focused widget, or to the window if nothing has focus, as a key
        // press by the user would.
        activateMainWindow();
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : &window(), Qt::Key_S, Qt::ControlModifier);
    }
};

TEST_F(WindowFeedback, TheStatusTextIsReadableConnectedAndDisconnected)
{
    startWithBoard();
    // Checked both ways: the status colour against the label's palette, and the pixels actually
    // drawn.
    EXPECT_GE(contrastRatio(statusColour(), w().lblMsg->palette().color(QPalette::Window)), kReadableContrast);
    EXPECT_GE(renderedContrast(w().lblMsg), kReadableContrast) << "connected";
    pullOut();
    // The disconnected status is asserted only after tick().
    tick();
    ASSERT_EQ(statusText(), kDisconnected);
    // Once disconnected, the colour is measured against white instead of the label's palette.
    EXPECT_GE(contrastRatio(statusColour(), QColor(Qt::white)), kReadableContrast);
    EXPECT_GE(renderedContrast(w().lblMsg), kReadableContrast) << "disconnected";
}

TEST_F(WindowFeedback, TheSelectedPageTabAndTheAboutLinesAreReadable)
{
    startProgrammer();
    for (QLabel* tab : {w().Label3, w().Label4, w().Label5})
        EXPECT_GE(contrastRatio(tab->palette().color(QPalette::WindowText), tab->palette().color(QPalette::Window)),
                  kReadableContrast)
            << tab->text().toStdString();
    EXPECT_GE(renderedContrast(w().Label3), kReadableContrast);

    frmAbout about(LinkKind::Usb);
    const QColor background = about.palette().color(QPalette::Window);
    for (QLabel* line : {about.lblTitle, about.lblVersion, about.lblDescription, about.Label1})
        EXPECT_GE(contrastRatio(line->palette().color(QPalette::WindowText), background), kReadableContrast)
            << line->objectName().toStdString();
    // Cyan is kept exactly, yet it must still pass the contrast check on the about background
    // above.
    EXPECT_EQ(about.lblDescription->palette().color(QPalette::WindowText), QColor(0, 255, 255)) << "cyan stays cyan";
}

TEST_F(WindowFeedback, TheSelectedModeIsTheOneWithTheWhiteMark)
{
    startProgrammer();
    // The radio indicator's fill is read from the Base colour: white marks the selected mode, teal
    // (0, 128, 128) the other.
    const auto mark = [](QRadioButton* mode) { return mode->palette().color(QPalette::Base); };
    EXPECT_EQ(mark(w().ModifyOpt), QColor(Qt::white));
    EXPECT_EQ(mark(w().WriteOpt), QColor(0, 128, 128)) << "an empty ring on the teal";
    selectWriteMode();
    EXPECT_EQ(mark(w().ModifyOpt), QColor(0, 128, 128));
    EXPECT_EQ(mark(w().WriteOpt), QColor(Qt::white));
}

TEST_F(WindowFeedback, TheSecondFieldShowsTheBoardsPortWhileConnected)
{
    startWithBoard();
    StatusField& field = window().statusField();
    EXPECT_EQ(field.shown().toStdString(), "Port: " + boardPath());
    EXPECT_EQ(statusText(), kConnected) << "the status text itself stays as it is";
    pullOut();
    tick();
    EXPECT_EQ(field.shown(), QString());
}

TEST_F(WindowFeedback, PagerKeysWithoutABoardSaySoInTheStatusLine)
{
    startProgrammer();
    user.clear();
    ASSERT_FALSE(pagerMenuEnabled());
    for (Qt::Key key : {Qt::Key_F3, Qt::Key_F4, Qt::Key_F9}) {
        // Cleared before each key, so each check sees only what that key put there.
        window().statusField().note({});
        press(key);
        EXPECT_EQ(window().statusField().shown(), "No programming board is connected.") << key;
    }
    EXPECT_TRUE(user.shown().empty()) << "no message box, no progress window";
    EXPECT_EQ(progress.windowsShown(), 0);
}

TEST_F(WindowFeedback, SaveSaysWhereItSavedAndTheFileHeadsTheRecentFiles)
{
    startProgrammer();
    QTemporaryDir dir;
    const std::string path = dir.filePath("saved.tbl").toStdString();
    // With the current path set, Ctrl+S saves straight to it; no answer is scripted for a file
    // dialog.
    state().currentTablePath = path;
    save();
    ASSERT_TRUE(QFile::exists(QString::fromStdString(path)));
    EXPECT_EQ(window().statusField().shown().toStdString(), "Saved to " + path);

    // Emitting aboutToShow builds the menu items as opening the menu would; each item is numbered
    // with a mnemonic, "&1 " for the first.
    emit w().mnuRecent->aboutToShow();
    const QList<QAction*> items = w().mnuRecent->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->text().toStdString(), "&1 " + path);
}

TEST_F(WindowFeedback, ARecentFileOpensAndAMissingOneIsDroppedWithANote)
{
    startProgrammer();
    user.clear();
    QTemporaryDir dir;
    const QString kept = dir.filePath("kept.tbl");
    const QString gone = dir.filePath("gone.tbl");
    state().currentTablePath = gone.toStdString();
    // gone.tbl is saved first and kept.tbl second, with capcode 777; then gone.tbl is deleted and
    // capcode 5 is typed without saving.
    save();
    typeCapcode(0, "777");
    leaveBox();
    state().currentTablePath = kept.toStdString();
    save();
    ASSERT_TRUE(QFile::remove(gone));
    typeCapcode(0, "5");
    leaveBox();

    emit w().mnuRecent->aboutToShow();
    EXPECT_EQ(window().statusField().shown().toStdString(),
              gone.toStdString() + " no longer exists: removed from the recent files.");
    const QList<QAction*> items = w().mnuRecent->actions();
    ASSERT_EQ(items.size(), 1);
    // The edit since the save is not kept: the open asks first, as File > Open does.
    user.answerNext(Answer::No);
    items[0]->trigger();
    // Answering No lets the unsaved 5 go, so the value comes from kept.tbl.
    EXPECT_EQ(capcodeValue(image(), 0), 777u);
    EXPECT_EQ(state().currentTablePath, kept.toStdString());
    ASSERT_EQ(user.shown().size(), 1u);
    EXPECT_EQ(user.shown()[0].kind, ScriptedUser::Shown::YesNoCancel);
}

TEST_F(WindowFeedback, ADroppedTableFileOpensAsFileOpenDoes)
{
    startProgrammer();
    user.clear();
    QTemporaryDir dir;
    // The upper-case extension checks that the table file is recognised regardless of case.
    const QString file = dir.filePath("dropped.TBL");
    typeCapcode(0, "4321");
    leaveBox();
    state().currentTablePath = file.toStdString();
    save();
    typeCapcode(0, "1");
    leaveBox();

    QMimeData data;
    // The non-table file comes first: the drag is still accepted because one of the URLs is a
    // table file.
    data.setUrls({QUrl::fromLocalFile(dir.filePath("notes.txt")), QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    user.answerNext(Answer::No); // the edit since the save is let go
    QApplication::sendEvent(&window(), &drop);
    // Gives the window time to carry out the open before the image is checked.
    QTest::qWait(20);
    EXPECT_EQ(capcodeValue(image(), 0), 4321u);

    QMimeData other;
    other.setUrls({QUrl::fromLocalFile(dir.filePath("notes.txt"))});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    // A new event starts out accepted, so it is reset here; otherwise the check below could not
    // show that the window refused it.
    refused.setAccepted(false);
    QApplication::sendEvent(&window(), &refused);
    EXPECT_FALSE(refused.isAccepted()) << "only table files are taken";
}

TEST_F(WindowFeedback, TheSeriesWindowShowsTheNextCapcodesItsOutcomeAndTallyBesideTheCapcodeBoxes)
{
    startWithBoard();
    w().optAuto1->click();
    typeCapcode(0, "300");
    selectWriteMode();
    user.clear();

    // Union, in screen coordinates, of the first and fourth capcode boxes: the series window must
    // not overlap it.
    QRect boxes;
    for (QWidget* box : {static_cast<QWidget*>(w().txtAddr[0]), static_cast<QWidget*>(w().txtAddr[3])})
        boxes |= QRect(box->mapToGlobal(QPoint(0, 0)), box->size());
    std::string before;
    std::string tallyBefore;
    bool clearOfBoxes = false;
    bool insideScreen = false;
    bool writeIsDefault = false;
    std::vector<std::string> statuses;
    std::vector<std::string> tallies;
    std::deque<ProgressWindowWatcher::Action> steps;
    // The first step only inspects the window before any press; the two steps after it each press
    // Enter once, and pressExit closes it.
    steps.push_back([&](Form2& form2) {
        before = form2.lblAuto1->text().toStdString();
        tallyBefore = form2.lblTally->text().toStdString();
        clearOfBoxes = !form2.frameGeometry().intersects(boxes);
        insideScreen = form2.screen()->availableGeometry().contains(form2.frameGeometry());
        writeIsDefault = form2.cmdWrite->isDefault();
    });
    for (int i = 0; i < 2; ++i)
        steps.push_back([&, i](Form2& form2) {
            // On the second press only, a byte of the board's memory is flipped once the verify
            // starts, so that write fails its check.
            if (i == 1)
                progress.onStatus(kStatusVerifying, [&](Form2&) {
                    Memory changed = board->memory();
                    changed[255] = static_cast<Byte>(changed[255] ^ 0xFF);
                    changePager(changed);
                });
            QTest::keyClick(&form2, Qt::Key_Return); // Enter presses the default button
            statuses.push_back(form2.Label1->text().toStdString());
            tallies.push_back(form2.lblTally->text().toStdString());
        });
    steps.push_back(pressExit);
    // Queued before F4, because F4 opens the series window and the steps run inside it.
    progress.driveSeries(std::move(steps));
    press(Qt::Key_F4);

    EXPECT_EQ(before, " 1st capcode : 0000300") << "the capcode the first press writes";
    EXPECT_EQ(tallyBefore, "Written: 0   Failed: 0");
    EXPECT_TRUE(clearOfBoxes);
    EXPECT_TRUE(insideScreen);
    EXPECT_TRUE(writeIsDefault);
    EXPECT_EQ(statuses, (std::vector<std::string>{Form2::kPressWritten, Form2::kPressFailed}));
    // After the failed write the tally counts one failure and Next stays at 301, the capcode after
    // the successful write of 300.
    EXPECT_EQ(tallies, (std::vector<std::string>{"Written: 1   Failed: 0\nNext: 301",
                                                 "Written: 1   Failed: 1\nNext: 301"}));
}

// A gap of 8 pixels is kept: right of the boxes is 100 + 500 + 8 = 608; left of them is 1000 - 8 -
// 340 = 652; below them is 200 + 150 + 8 = 358; above them is 700 - 8 - 260 = 432; and at 900 the
// window would end at 1160, so it is clamped to 1000 - 260 = 740.
TEST(PlaceBesideTest, GoesRightThenLeftThenBelowAndStaysOnTheScreen)
{
    const QRect screen(0, 0, 1600, 1000);
    const QSize size(340, 260);
    const struct {
        const char* name;
        QRect keepClear;
        QPoint expected;
    } cases[] = {
        {"RoomOnTheRight", {100, 200, 500, 150}, {608, 200}},
        {"RoomOnTheLeftOnly", {1000, 200, 560, 150}, {652, 200}},
        {"WideBoxesGoBelow", {20, 200, 1560, 150}, {20, 358}},
        {"LowWideBoxesGoAbove", {20, 700, 1560, 150}, {20, 432}},
        {"NearTheBottomStaysInside", {100, 900, 500, 60}, {608, 740}},
    };
    for (const auto& c : cases) {
        const QPoint place = placeBeside(QRect(QPoint(), size), c.keepClear, screen);
        EXPECT_EQ(place, c.expected) << c.name;
        EXPECT_TRUE(screen.contains(QRect(place, size))) << c.name;
    }
}

TEST(DetailsBoxTest, FitsItsLongestLineResizesAndClosesOnEnter)
{
    QString details;
    // Twelve lines of the same width, then one longer last line: the box must be wide enough for
    // that line without scrolling sideways.
    for (int i = 0; i < 12; ++i)
        details += QStringLiteral("Capcode 1 (txtAddr(0))   image: 1234567   pager: 7654321   line %1\n").arg(i);
    details += QStringLiteral("Frequency Of Pager (txtFreq)   image: 15300000   pager: 15312500   the longest line here");
    DetailsBox box(QStringLiteral("TQM07 Pager Programmer"), QStringLiteral("Verify Error!"), details);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_EQ(box.message->text(), "Verify Error!");
    EXPECT_EQ(box.details->toPlainText(), details);
    EXPECT_FALSE(box.details->horizontalScrollBar()->isVisible()) << "the longest line fits";
    EXPECT_NE(box.minimumSize(), box.maximumSize()) << "resizable";
    EXPECT_TRUE(box.ok->isDefault());
    // Return presses the default OK button, which closes the box with Accepted.
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

} // namespace
