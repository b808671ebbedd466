// Help > Check Ports in the real program against a simulated board: the
// dialog shows the port check's text while the presence monitor rests.
#include "Form1Fixture.h"

#include "board_sim/BoardSimulator.h"
#include "ui/CheckPortsDialog.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>

using namespace pager;

namespace {

using CheckPortsTest = pager::testing::Form1Fixture;

TEST_F(CheckPortsTest, TheHelpMenuOffersItAfterAdmin)
{
    const QList<QAction*> items = w().mnuHelp->actions();
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items.at(items.indexOf(w().mnuAdv) + 1), w().mnuCheckPorts);
    EXPECT_EQ(w().mnuCheckPorts->text(), "Check &Ports");
}

TEST_F(CheckPortsTest, ShowsEachPortWithTheMonitorStoppedAndRestartsItAfterwards)
{
    QTemporaryDir dir;
    // The program searches these two ports; at its start neither is there.
    restart((dir.filePath("gone") + ":" + dir.filePath("board")).toStdString());
    BoardSimSettings settings = BoardSimSettings::defaults(dir.filePath("board").toStdString());
    settings.pacing = false;
    BoardSimulator board(settings);
    board.start();
    ASSERT_TRUE(window().timer1().isActive());

    QString shown;
    bool monitorRanDuringCheck = true;
    bool closeWasEnabledBeforeTheCheck = true;
    std::function<void()> readDialog = [&] {
        auto* dialog = qobject_cast<CheckPortsDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(20, readDialog);
            return;
        }
        if (!dialog->checked()) {
            closeWasEnabledBeforeTheCheck = dialog->closeButton()->isEnabled();
            QTimer::singleShot(20, readDialog);
            return;
        }
        monitorRanDuringCheck = window().timer1().isActive();
        shown = dialog->text()->toPlainText();
        EXPECT_TRUE(dialog->text()->isReadOnly());
        EXPECT_EQ(dialog->text()->lineWrapMode(), QPlainTextEdit::WidgetWidth) << "long advice wraps";
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    };
    QTimer::singleShot(0, readDialog);

    w().mnuCheckPorts->trigger();

    EXPECT_FALSE(closeWasEnabledBeforeTheCheck);
    EXPECT_FALSE(monitorRanDuringCheck);
    EXPECT_TRUE(shown.contains(dir.filePath("gone") + " - no description\n  Vanished"));
    EXPECT_TRUE(shown.contains("The programming board is on " + dir.filePath("board") + "."));
    EXPECT_TRUE(window().timer1().isActive());
}

} // namespace
