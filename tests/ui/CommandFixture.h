#pragma once

#include "ProgressWindowWatcher.h"

#include "app/Programmer.h"
#include "board_sim/BoardSimulator.h"
#include "codecs/Frequency.h"
#include "codecs/Identity.h"
#include "core/DefaultImage.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedUser.h"
#include "support/SimRequests.h"
#include "support/TestProgrammerOptions.h"
#include "ui/Form1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace pager::testing {

inline constexpr char kConnected[] = "  The Programmed Board Connect !";
inline constexpr char kDisconnected[] = "  The Programmed Board Disconnect !";
inline constexpr char kReadSuccess[] = "Read success!";
inline constexpr char kVerifySuccess[] = "Verify Success!";
inline constexpr char kStatusReading[] = "Reading Now.......";
inline constexpr char kStatusWriting[] = "Writing Now.......";
inline constexpr char kStatusVerifying[] = "Verifying Now.....";

inline void PrintTo(const ScriptedUser::Shown& s, std::ostream* os)
{
    *os << (s.kind == ScriptedUser::Shown::Warning ? "warning \"" : "message \"") << s.text << '"';
}

using Memory = EepromImage::Bytes;
using Adjust = std::function<void(BoardSimSettings&)>;

// What the board receives for each command on a healthy board.
inline const std::vector<SimRequest> kReadRequests{readOf(96, 10), readOf(0, 128), readOf(128, 128)};
inline const std::vector<SimRequest> kVerifyRequests{readOf(0, 128), readOf(128, 128)};
// A write first reads the whole pager as its backup (Pager > Back Up Before Writing).
inline const std::vector<SimRequest> kWriteRequests{readOf(0, 128),  readOf(128, 128), writeOf(0, 128),
                                                    writeOf(128, 128), readOf(0, 128), readOf(128, 128)};
// Without the backup, the model name and serial-number area in one read.
inline const std::vector<SimRequest> kWriteRequestsWithoutBackup{readOf(96, 38), writeOf(0, 128), writeOf(128, 128),
                                                                 readOf(0, 128), readOf(128, 128)};

// Puts `serial` (twelve characters) into 120 to 131 with matching check bytes.
inline void putSerial(EepromImage& image, std::string_view serial)
{
    for (std::size_t i = 0; i < serial.size(); ++i)
        image.setCell(kSerialAddress + static_cast<int>(i), static_cast<unsigned char>(serial[i]));
    stampSerialChecksum(image);
}

inline std::string serialBytes(const Memory& memory)
{
    return std::string(memory.begin() + kSerialAddress, memory.begin() + kSerialAddress + kSerialLength);
}

// A TQM07 pager as it comes to the board: tuned to 868.25 MHz in the band
// "860-872MHz" (byte 48 is 8), capcode 1 = 1000001, and the serial number
// "ZK2024000017" with its check bytes.
inline Memory tqm07Pager()
{
    EepromImage image = DefaultImage();
    SetFreqPLL(image, 1, 86825000, 12.5f, 5);
    setCapcodeValue(image, 0, 1000001);
    putSerial(image, "ZK2024000017");
    return image.bytes();
}

// The same pager with another capcode 1 and serial number: the next pager of a series.
inline Memory secondTqm07Pager()
{
    EepromImage image(tqm07Pager());
    setCapcodeValue(image, 0, 1500000);
    putSerial(image, "ZK2024000018");
    return image.bytes();
}

// A pager of another model: "TQM09" where a TQM07 keeps its model name.
inline Memory otherModelPager()
{
    Memory memory = tqm07Pager();
    memory[100] = '9';
    return memory;
}

// The real program, offscreen, with a scripted user, and a simulated board on
// a pseudo-terminal that the program finds as the only port it is given. The board runs without line pacing.
class CommandFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // A message box is a moment at which the progress window is looked at.
        user.onShown([this](const ScriptedUser::Shown& shown) {
            progress.sample();
            if (m_onMessage)
                m_onMessage(shown);
        });
    }

    void TearDown() override
    {
        m_programmer.reset();
        board.reset();
    }

    std::string boardPath() const { return m_dir.filePath("board").toStdString(); }

    // Plugs a board holding `memory` in; `adjust` makes it misbehave.
    BoardSimulator& plugIn(const Memory& memory = tqm07Pager(), const Adjust& adjust = {})
    {
        BoardSimSettings settings = BoardSimSettings::defaults(boardPath());
        settings.memory = memory;
        settings.pacing = false;
        settings.writeTime = std::chrono::milliseconds(0);
        if (adjust)
            adjust(settings);
        board = std::make_unique<BoardSimulator>(settings);
        board->start();
        return *board;
    }

    // The board drops off the bus.
    void pullOut()
    {
        if (board)
            board->stop();
        board.reset();
    }

    // Another pager on the board (or the same board freed of its fault): the
    // board at the same port with a new memory, without a monitor tick between.
    BoardSimulator& changePager(const Memory& memory, const Adjust& adjust = {})
    {
        pullOut();
        return plugIn(memory, adjust);
    }

    // Pulled out and plugged in again, then the monitor's tick finds it.
    void replug(const Memory& memory = tqm07Pager())
    {
        pullOut();
        tick();
        plugIn(memory);
        tick();
    }

    // Starts the program: one board search, the window shown and active.
    void launchProgrammer()
    {
        ProgrammerOptions options = testProgrammerOptions(boardPath());
        options.journalPath = journalPath;
        m_programmer = std::make_unique<Programmer>(LinkKind::Usb, &user, options);
        // No test here may wait on a real file dialog: one shown is cancelled
        // unless the test scripted an answer.
        window().attachFileDialogs(files);
        m_programmer->start();
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }

    // Starts the program and runs the monitor's first tick.
    void startProgrammer()
    {
        launchProgrammer();
        tick();
    }

    // A board holding `memory` and the program started with it.
    void startWithBoard(const Memory& memory = tqm07Pager(), const Adjust& adjust = {})
    {
        plugIn(memory, adjust);
        startProgrammer();
        ASSERT_EQ(statusText(), kConnected);
        user.clear();
        markRequests();
    }

    // One tick of the presence monitor, as Timer1 does every two seconds.
    void tick()
    {
        QMetaObject::invokeMethod(&window().timer1(), "timeout");
        QApplication::processEvents();
    }

    // Offscreen nothing gives the activation back to the main window when the
    // progress window has closed; on a desktop the window manager does.
    void activateMainWindow()
    {
        if (QApplication::activeModalWidget() || QApplication::activeWindow() == &window())
            return;
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }

    // A key pressed where the user is: the focused control, else the window.
    void press(Qt::Key key)
    {
        activateMainWindow();
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : &window(), key);
    }

    // Types characters (a barcode scanner) where the user is, then Enter,
    // with no event handled between: within one period of Timer2.
    void scan(const QString& characters)
    {
        activateMainWindow();
        QWidget* focused = QApplication::focusWidget();
        QWidget* target = focused ? focused : &window();
        QTest::keyClicks(target, characters);
        QTest::keyClick(target, Qt::Key_Return);
    }

    // Timer2's tick: the keys typed so far no longer count towards a scanned serial number.
    void emptyKeyBuffer() { QMetaObject::invokeMethod(&window().timer2(), "timeout"); }

    void selectWriteMode() { w().WriteOpt->click(); }
    void selectModifyMode() { w().ModifyOpt->click(); }

    // Types into a capcode box and leaves it, as the user does in Modify Mode.
    void typeCapcode(int n, const QString& text)
    {
        QLineEdit* box = w().txtAddr[static_cast<std::size_t>(n)];
        box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(box, text);
        w().picTabBack->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }

    // Runs `action` whenever a message box comes up, before it is answered.
    void whenMessageShown(std::function<void(const ScriptedUser::Shown&)> action) { m_onMessage = std::move(action); }

    // Requests the board received since the last mark.
    void markRequests() { m_requestMark = board ? board->requests().size() : 0; }
    std::vector<SimRequest> requestsSinceMark() const
    {
        if (!board)
            return {};
        const std::vector<SimRequest> all = board->requests();
        return std::vector<SimRequest>(all.begin() + static_cast<std::ptrdiff_t>(std::min(m_requestMark, all.size())),
                                       all.end());
    }

    // Waits until the board has sent every reply it owes (a late one still
    // comes after the program gave up on it), as a user reading the message
    // would before choosing the next command.
    void letLateRepliesArrive()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return board->repliesSent() >= board->framesReceived(); }, 10000));
    }

    Form1& window() { return m_programmer->window(); }
    Form1Widgets& w() { return window().widgets(); }
    AppState& state() { return m_programmer->state(); }
    EepromImage& image() { return state().image; }
    std::string statusText() { return w().lblMsg->text().toStdString(); }
    QColor statusColour() { return w().lblMsg->palette().color(QPalette::WindowText); }
    bool pagerMenuEnabled() { return w().mnuPager->menuAction()->isEnabled() && w().mnuRead->isEnabled(); }
    bool monitorRunning() { return window().timer1().isActive(); }

    // The history file; empty: the program's usual one (under XDG_DATA_HOME).
    std::string journalPath;
    ScriptedUser user;
    ScriptedFileDialogs files;
    ProgressWindowWatcher progress;
    std::unique_ptr<BoardSimulator> board;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Programmer> m_programmer;
    std::size_t m_requestMark = 0;
    std::function<void(const ScriptedUser::Shown&)> m_onMessage;
};

} // namespace pager::testing
