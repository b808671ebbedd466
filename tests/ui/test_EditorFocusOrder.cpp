// Editor boxes when message boxes take the activation as on a real desktop:
// while a box is up another window is active, and the main window gets the
// activation (and its focus back) only after the handler that showed the box
// has gone on. Offscreen, activation follows at once; these tests play the
// desktop's order by hand.
#include "app/Programmer.h"
#include "support/ScriptedUser.h"
#include "support/TestProgrammerOptions.h"
#include "ui/Form1.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace pager;
using pager::testing::ScriptedUser;

namespace {

// Answers as the scripted user does, but first lets another window (the
// message box) take the activation, and keeps it until giveBack().
class DesktopUser : public UserPrompts {
public:
    void warning(const std::string& text) override { takeActivation(); script.warning(text); }
    void information(const std::string& text) override { takeActivation(); script.information(text); }
    bool okCancel(const std::string& text) override { takeActivation(); return script.okCancel(text); }
    bool yesNo(const std::string& text) override { takeActivation(); return script.yesNo(text); }

    // The message box is gone; the window manager activates the main window.
    void giveBack(QWidget* window)
    {
        m_box.hide();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QApplication::processEvents();
    }
    QWidget& messageBox() { return m_box; }

    ScriptedUser script;

private:
    void takeActivation()
    {
        m_box.show();
        m_box.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_box));
    }

    QWidget m_box;
};

class EditorFocusOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_programmer = std::make_unique<Programmer>(LinkKind::Usb, &m_user, pager::testing::testProgrammerOptions());
        m_programmer->start();
        m_user.giveBack(&window());
        m_user.script.clear();
    }

    Form1& window() { return m_programmer->window(); }
    Form1Widgets& w() { return window().widgets(); }

    void typeInto(QLineEdit* box, const QString& keys)
    {
        box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(box, keys);
    }

    DesktopUser m_user;
    std::unique_ptr<Programmer> m_programmer;
};

} // namespace

TEST_F(EditorFocusOrderTest, ARefusedFrequencyEmptiesTheBoxWhenTheWindowComesBack)
{
    const EepromImage before = m_programmer->state().image;
    typeInto(w().txtFreq, "17612500");
    QTest::keyClick(w().txtFreq, Qt::Key_Return);
    ASSERT_EQ(m_user.script.texts(),
              std::vector<std::string>{"Frequency setting error(13700000 < = Frequency < =17500000 )"});
    m_user.giveBack(&window());

    EXPECT_TRUE(w().txtFreq->hasFocus());
    EXPECT_EQ(w().txtFreq->text(), "") << "the box must be empty for the value to be typed anew";
    EXPECT_EQ(m_programmer->state().image, before);
    EXPECT_TRUE(m_programmer->state().frequencyErrorPending);

    // Enter on the empty box shows the stored frequency again, without a warning.
    QTest::keyClick(w().txtFreq, Qt::Key_Return);
    EXPECT_EQ(m_user.script.texts().size(), 1u);
    EXPECT_EQ(w().txtFreq->text(), "15300000");
}

class MessageClosingKeyTest : public EditorFocusOrderTest, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(MessageClosingKeyTest, TheKeyThatClosesAMessageDoesNotBringItBack)
{
    QLineEdit* length = w().txtMusicLen.at(4);
    typeInto(length, "255");
    ASSERT_EQ(m_user.script.texts(),
              std::vector<std::string>{"Please disable the Reminder Tone Option,otherwise the music can not continue."});

    // The key is pressed in the message box, which closes on the press; its
    // release reaches the length box once the main window is back.
    QTest::keyPress(&m_user.messageBox(), GetParam());
    m_user.giveBack(&window());
    QTest::keyRelease(length, GetParam());
    QApplication::processEvents();

    EXPECT_EQ(m_user.script.texts().size(), 1u) << "the note came back";
    EXPECT_EQ(m_programmer->state().image.cell(81), 255);
}

INSTANTIATE_TEST_SUITE_P(Keys, MessageClosingKeyTest, ::testing::Values(Qt::Key_Return, Qt::Key_Escape),
                         [](const auto& tested) { return tested.param == Qt::Key_Return ? "Enter" : "Esc"; });

TEST_F(EditorFocusOrderTest, ANotNumericFrequencyKeyWarnsOnceWhateverKeyClosesTheWarning)
{
    typeInto(w().txtFreq, "1x");
    ASSERT_EQ(m_user.script.texts(), std::vector<std::string>{"Please insert a decimal numeric!"});
    QTest::keyPress(&m_user.messageBox(), Qt::Key_Return);
    m_user.giveBack(&window());
    QTest::keyRelease(w().txtFreq, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(m_user.script.texts().size(), 1u);
}
