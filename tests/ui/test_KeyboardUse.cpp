// The window by keyboard: Tab reaches what the user sees and nothing else,
// the menus open from their access keys and F10.
#include "Form1Fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include <map>

using namespace pager;

namespace {

class KeyboardUse : public pager::testing::Form1Fixture {
protected:
    // True when a visible sibling stacked above `widget` covers its middle.
    static bool covered(const QWidget* widget)
    {
        for (const QWidget* w = widget; w->parentWidget(); w = w->parentWidget()) {
            const QObjectList& siblings = w->parentWidget()->children();
            const QPoint middle = w->geometry().center();
            for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
                const auto* above = qobject_cast<const QWidget*>(siblings.at(i));
                if (above && above->isVisible() && !above->isWindow() && above->geometry().contains(middle))
                    return true;
            }
        }
        return false;
    }

    // The controls Tab visits, once round from the page background.
    std::vector<QWidget*> tabRound()
    {
        leaveBox();
        std::vector<QWidget*> visited;
        for (int i = 0; i < 300; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            if (!focused || focused == w().picTabBack || (!visited.empty() && focused == visited.front()))
                break;
            visited.push_back(focused);
        }
        return visited;
    }

    // The editors of `page` the user can see and use.
    static std::vector<QWidget*> visibleEditors(QWidget* page)
    {
        std::vector<QWidget*> editors;
        for (QWidget* child : page->findChildren<QWidget*>())
            if ((qobject_cast<QLineEdit*>(child) || qobject_cast<QComboBox*>(child) || qobject_cast<QCheckBox*>(child)
                 || qobject_cast<QRadioButton*>(child))
                && child->isVisible() && child->isEnabled() && child->focusPolicy() & Qt::TabFocus
                && !qobject_cast<QLineEdit*>(child->parentWidget()) && !qobject_cast<QComboBox*>(child->parentWidget()))
                editors.push_back(child);
        return editors;
    }

    // Esc until no menu is open and the menu bar has let go of the keys.
    void closeMenus()
    {
        for (int i = 0; i < 3 && QApplication::activePopupWidget(); ++i)
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        if (QApplication::focusWidget() == window().menuBar())
            QTest::keyClick(window().menuBar(), Qt::Key_Escape);
        QApplication::processEvents();
        window().activateWindow();
    }

    void expectTabReachesEachVisibleEditorOnce(QWidget* page, const char* what)
    {
        SCOPED_TRACE(what);
        const std::vector<QWidget*> round = tabRound();
        std::map<QWidget*, int> times;
        for (QWidget* focused : round) {
            ++times[focused];
            EXPECT_TRUE(focused->isVisible()) << focused->objectName().toStdString() << " is hidden";
            EXPECT_FALSE(covered(focused)) << focused->objectName().toStdString() << " lies under another control";
        }
        for (QWidget* editor : visibleEditors(page))
            EXPECT_EQ(times[editor], 1) << editor->objectName().toStdString();
    }
};

TEST_F(KeyboardUse, TabReachesEveryVisibleEditorOfEachPageOnceAndNothingUnseen)
{
    expectTabReachesEachVisibleEditorOnce(w().picSet1, "Code and Features, 137-175MHz");
    w().EMoptStatus->click();
    expectTabReachesEachVisibleEditorOnce(w().picSet2, "Alert and Phase");
    w().EMoptPhrase->click();
    expectTabReachesEachVisibleEditorOnce(w().picSet3, "Music and Tone");
    w().EMoptCode->click();
    w().cboDefault->setCurrentIndex(5); // "130-180MHz-GP(RoHS)": its own channel list
    expectTabReachesEachVisibleEditorOnce(w().picSet1, "Code and Features, RoHS band");
    w().cboDefault->setCurrentIndex(0); // a band without a channel list
    expectTabReachesEachVisibleEditorOnce(w().picSet1, "Code and Features, 929-932MHz");
}

// The RoHS band's list lay under the visible one: two Down presses after
// Tab set it to "Auto" and cleared Frequency Modification Enable unseen.
TEST_F(KeyboardUse, TheHiddenChannelListTakesNoKeys)
{
    ASSERT_EQ(w().cboDefault->currentText(), "137-175MHz");
    const EepromImage before = image();
    for (QWidget* focused : tabRound())
        EXPECT_NE(focused, w().Combo1);
    EXPECT_FALSE(w().Combo1->isVisible());
    w().cboChannel->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w().cboChannel, Qt::Key_Down);
    QTest::keyClick(w().cboChannel, Qt::Key_Down);
    EXPECT_EQ(w().Combo1->currentIndex(), 0);
    EXPECT_EQ(image().GetField(32, 6, 1), before.GetField(32, 6, 1));
}

TEST_F(KeyboardUse, EveryMenuAndItemHasItsOwnAccessKey)
{
    for (QMenu* menu : {w().mnuFile, w().mnuPager, w().mnuHelp}) {
        SCOPED_TRACE(menu->objectName().toStdString());
        std::vector<QChar> keys;
        for (QAction* item : menu->actions()) {
            if (item->isSeparator())
                continue;
            const qsizetype amp = item->text().indexOf('&');
            ASSERT_GE(amp, 0) << item->objectName().toStdString();
            keys.push_back(item->text().at(amp + 1).toLower());
        }
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end()) << "two items share a key";
    }
}

TEST_F(KeyboardUse, AltLettersAndF10OpenTheMenus)
{
    // The Pager menu opens only while a board is connected.
    w().mnuPager->menuAction()->setEnabled(true);
    const std::pair<Qt::Key, QMenu*> keys[] = {{Qt::Key_F, w().mnuFile}, {Qt::Key_P, w().mnuPager},
                                              {Qt::Key_H, w().mnuHelp}};
    for (auto [key, menu] : keys) {
        leaveBox();
        QTest::keyClick(&window(), key, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([menu = menu] { return menu->isVisible(); }, 2000))
            << menu->objectName().toStdString();
        closeMenus();
    }
    w().txtAddr[0]->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QTest::keyClick(w().txtAddr[0], Qt::Key_F10);
    EXPECT_TRUE(QTest::qWaitFor([this] { return w().mnuFile->isVisible(); }, 2000)) << "F10";
    closeMenus();
}

} // namespace
