// The on-screen questions that must not lose anything by a quick Enter or
// Escape: the overwrite question (No the default, no icon) and the
// changed-settings question (Yes, No and Cancel).
#include "ui/QtUserPrompts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace pager {
namespace {

// Runs `look` on the message box once it is up, then presses `key` in it.
void onMessageBox(const std::function<void(QMessageBox&)>& look, Qt::Key key)
{
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        look(*box);
        QTest::keyClick(box, key);
    });
}

TEST(QtUserPromptsTest, TheOverwriteQuestionHasNoIconAndEnterAnswersNo)
{
    QtUserPrompts prompts("Title");
    onMessageBox(
        [](QMessageBox& box) {
            EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
            EXPECT_EQ(box.text(), "This file is arealy exist ! \nAre you sure overwrite this file?");
            EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
            EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No);
        },
        Qt::Key_Return);
    EXPECT_FALSE(prompts.yesNoDefaultNo("This file is arealy exist ! \nAre you sure overwrite this file?"));
}

TEST(QtUserPromptsTest, TheChangedSettingsQuestionOffersYesNoCancelAndEscapeCancels)
{
    QtUserPrompts prompts("Title");
    onMessageBox(
        [](QMessageBox& box) {
            EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Yes));
        },
        Qt::Key_Escape);
    EXPECT_EQ(prompts.yesNoCancel("The settings have changed. Save them?"), Answer::Cancel);
    onMessageBox([](QMessageBox&) {}, Qt::Key_Return);
    EXPECT_EQ(prompts.yesNoCancel("The settings have changed. Save them?"), Answer::Yes);
}

// A short message under a long title: the box is wide enough for the title,
// and one shown before the window (the start-up warning) is centred on the screen.
TEST(QtUserPromptsTest, AWarningFitsItsTitleAndSitsInTheMiddleBeforeTheWindowShows)
{
    QWidget hiddenWindow;
    QtUserPrompts prompts("TQM07 Pager Programmer - [a long table file name.tbl]");
    prompts.setParent(&hiddenWindow);
    onMessageBox(
        [](QMessageBox& box) {
            const int title = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(box.windowTitle());
            EXPECT_GE(box.width(), title) << "the title is not cut";
            const QRect screen = QApplication::primaryScreen()->availableGeometry();
            EXPECT_LE((box.frameGeometry().center() - screen.center()).manhattanLength(), 4);
        },
        Qt::Key_Return);
    prompts.warning("OK");
}

} // namespace
} // namespace pager
