// The real program against simulated programming boards on pseudo-terminals:
// the start-up search, the status line and the Pager menu as the presence
// monitor sees the board come and go.
#include "board_sim/BoardSimulator.h"
#include "support/ScriptedUser.h"
#include "support/TestProgrammerOptions.h"
#include "ui/Form1.h"
#include "app/Programmer.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace pager;
using pager::testing::ScriptedUser;

namespace {

constexpr char kConnected[] = "  The Programmed Board Connect !";
constexpr char kDisconnected[] = "  The Programmed Board Disconnect !";

class Form1BoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_linkPath = m_dir.filePath("board").toStdString();
    }

    void plugBoardIn()
    {
        BoardSimSettings settings = BoardSimSettings::defaults(m_linkPath);
        settings.pacing = false;
        m_board = std::make_unique<BoardSimulator>(settings);
        m_board->start();
    }

    void startProgrammer()
    {
        const QString ports = m_dir.filePath("other") + ":" + m_dir.filePath("board");
        m_programmer = std::make_unique<Programmer>(LinkKind::Usb, &m_user, pager::testing::testProgrammerOptions(ports.toStdString()));
        m_programmer->start();
    }

    // Runs one tick of the presence monitor, as Timer1 does every two seconds.
    void tick()
    {
        QMetaObject::invokeMethod(&window().timer1(), "timeout");
        QApplication::processEvents();
    }

    Form1& window() { return m_programmer->window(); }
    QLabel* statusLine() { return window().widgets().lblMsg; }
    bool pagerMenuEnabled() { return window().widgets().mnuPager->menuAction()->isEnabled(); }
    QColor statusColour() { return statusLine()->palette().color(QPalette::WindowText); }

    QTemporaryDir m_dir;
    std::string m_linkPath;
    ScriptedUser m_user;
    std::unique_ptr<BoardSimulator> m_board;
    std::unique_ptr<Programmer> m_programmer;
};

} // namespace

TEST_F(Form1BoardTest, FindsTheBoardOnTheSecondPortAtStartUp)
{
    BoardSimSettings silentSettings = BoardSimSettings::defaults(m_dir.filePath("other").toStdString());
    silentSettings.silent = true;
    BoardSimulator silentDevice(silentSettings); // another serial device that never answers
    silentDevice.start();
    plugBoardIn();
    startProgrammer();
    EXPECT_TRUE(m_user.shown().empty());
    EXPECT_EQ(m_programmer->boardPort(), m_linkPath);
    EXPECT_EQ(statusLine()->text(), "Message:") << "the first tick shows the state";
    tick();
    EXPECT_EQ(statusLine()->text(), kConnected);
    EXPECT_EQ(statusColour(), QColor(0, 0, 0));
    EXPECT_TRUE(pagerMenuEnabled());
    EXPECT_TRUE(window().timer1().isActive());
}

TEST_F(Form1BoardTest, PullingTheBoardOutAndBackIsSeenByTheMonitor)
{
    plugBoardIn();
    startProgrammer();
    tick();
    ASSERT_EQ(statusLine()->text(), kConnected);

    m_board->unplug();
    tick();
    EXPECT_EQ(statusLine()->text(), kDisconnected);
    EXPECT_EQ(statusColour(), QColor(192, 0, 0)); // red, darkened to read on white
    EXPECT_FALSE(pagerMenuEnabled());
    EXPECT_FALSE(window().widgets().mnuRead->isEnabled()) << "its shortcut must not run either";

    plugBoardIn();
    tick();
    EXPECT_EQ(statusLine()->text(), kConnected);
    EXPECT_TRUE(pagerMenuEnabled());
    EXPECT_TRUE(m_user.shown().empty()) << "the monitor never shows a message box";
}

TEST_F(Form1BoardTest, NoBoardAtStartUpWarnsOnceThenShowsDisconnected)
{
    startProgrammer();
    EXPECT_EQ(m_user.texts(), std::vector<std::string>{"The Programmed Board is not responding!"});
    tick();
    EXPECT_EQ(statusLine()->text(), kDisconnected);
    EXPECT_FALSE(pagerMenuEnabled());

    plugBoardIn(); // a port shows up: the next tick searches, silently
    tick();
    EXPECT_EQ(statusLine()->text(), kConnected);
    EXPECT_EQ(m_user.shown().size(), 1u);
}
