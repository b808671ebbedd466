// Failed commands through the real window, the real serial port and a
// simulated board: the message, what the board received, the image and the
// editors afterwards, the status line and the Pager menu, and that the next
// command works without restarting the program.
#include "CommandFixture.h"

#include "platform/QSerialPortAdapter.h"
#include "support/ImageChecks.h"

#include <fstream>
#include <unistd.h>

using namespace pager;
using namespace pager::testing;
using Shown = ScriptedUser::Shown;
using std::chrono::milliseconds;

namespace {

enum class Start {
    Read,             // F3
    Write,            // F4 in Write Mode
    Verify,           // F9
    ScannedSerial,    // twelve characters and Enter in Write Mode
    ScannedNoBoard,   // the same after the board was pulled out and the monitor saw it
};

// What undoes the fault before the next command.
enum class Recovery {
    LateReplyIn,      // the late reply has come in; the board answers in time again
    GoodSums,         // the board's sums are right again
    Tqm07Pager,       // a TQM07 pager is put on the board
    Replugged,        // the board is plugged in again and the monitor finds it
    None,
};

// What a failed command may have changed in the image.
enum class ImageAfter {
    Unchanged,
    WritePreparation, // 62, 63, 110, 111 and the serial-number area, as a write prepares them
};

struct FailureCase {
    const char* name;
    Memory pager;
    Adjust fault;
    Start start;
    Shown message;
    std::vector<SimRequest> requests;
    ImageAfter imageAfter;
    bool boardLost;
    Recovery recovery;
    bool backUp = true; // Pager > Back Up Before Writing
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// The editors a read would change.
struct EditorTexts {
    QString band, frequency, mutl, capcode1, serial;
    friend bool operator==(const EditorTexts&, const EditorTexts&) = default;
};

class FailedCommand : public CommandFixture, public ::testing::WithParamInterface<FailureCase> {
protected:
    EditorTexts editors()
    {
        return {w().cboDefault->currentText(), w().txtFreq->text(), w().lblMUTL->text(), w().txtAddr[0]->text(),
                w().textSN->text()};
    }

    void start(Start how)
    {
        switch (how) {
        case Start::Read: press(Qt::Key_F3); break;
        case Start::Write: press(Qt::Key_F4); break;
        case Start::Verify: press(Qt::Key_F9); break;
        case Start::ScannedNoBoard:
            pullOut();
            tick();
            ASSERT_EQ(statusText(), kDisconnected);
            [[fallthrough]];
        case Start::ScannedSerial:
            w().picTabBack->setFocus(Qt::MouseFocusReason);
            scan("ZK2024000021");
            break;
        }
    }

    void recover(Recovery recovery)
    {
        switch (recovery) {
        case Recovery::LateReplyIn:
            letLateRepliesArrive();
            board->setReplyDelay(milliseconds(0));
            break;
        case Recovery::GoodSums: board->setBadSum(false); break;
        case Recovery::Tqm07Pager: changePager(tqm07Pager()); break;
        case Recovery::Replugged: replug(tqm07Pager()); break;
        case Recovery::None: break;
        }
    }
};

TEST_P(FailedCommand, IsReportedAndTheNextCommandWorks)
{
    const FailureCase& c = GetParam();
    startWithBoard(tqm07Pager());
    changePager(c.pager, c.fault); // the faulty pager or board takes the found board's place
    markRequests();
    if (c.start == Start::Write || c.start == Start::ScannedSerial || c.start == Start::ScannedNoBoard)
        selectWriteMode();
    w().mnuBackUp->setChecked(c.backUp);
    const EepromImage imageBefore = image();
    const EditorTexts editorsBefore = editors();

    start(c.start);

    EXPECT_EQ(user.shown(), std::vector<Shown>{c.message});
    EXPECT_EQ(requestsSinceMark(), c.requests);
    EXPECT_EQ(progress.current(), nullptr);
    EXPECT_TRUE(monitorRunning());
    if (c.imageAfter == ImageAfter::Unchanged) {
        EXPECT_EQ(image(), imageBefore) << "a failed read never changes the image";
        EXPECT_EQ(editors(), editorsBefore);
    } else {
        EXPECT_TRUE(onlyCellsChanged(imageBefore, image(), [](int a) {
            return a == 62 || a == 63 || a == 110 || a == 111 || (a >= 120 && a <= 133);
        }));
    }
    if (c.boardLost) {
        EXPECT_EQ(statusText(), kDisconnected);
        EXPECT_EQ(statusColour(), QColor(192, 0, 0)); // red, darkened to read on white
        EXPECT_FALSE(pagerMenuEnabled());
        user.clear();
        press(Qt::Key_F3);
        EXPECT_EQ(progress.windowsShown(), 1) << "the Pager menu's keys do nothing while it is disabled";
    } else {
        EXPECT_EQ(statusText(), kConnected);
        EXPECT_TRUE(pagerMenuEnabled());
    }

    recover(c.recovery);
    user.clear();
    markRequests();
    press(Qt::Key_F3);
    EXPECT_EQ(user.texts(), std::vector<std::string>{kReadSuccess}) << "the next command works";
    EXPECT_EQ(requestsSinceMark(), kReadRequests);
    EXPECT_EQ(image().bytes(), board->memory());
    EXPECT_EQ(statusText(), kConnected);
}

void late(BoardSimSettings& s) { s.replyDelay = milliseconds(2500); }
void badSum(BoardSimSettings& s) { s.badSum = true; }
void pulledOutAfterTwoFrames(BoardSimSettings& s) { s.unplugAfter = 2; }
void pulledOutAfterThreeFrames(BoardSimSettings& s) { s.unplugAfter = 3; }

const Shown kReadTimeOut{Shown::Information, "Read Time Out!"};
const Shown kReadError{Shown::Information, "Read error!"};
const Shown kWriteError{Shown::Information, "Write error!"};

INSTANTIATE_TEST_SUITE_P(Cases, FailedCommand, ::testing::Values(
    FailureCase{"ReadReplyLate", tqm07Pager(), late, Start::Read, kReadTimeOut, {readOf(96, 10)},
                ImageAfter::Unchanged, false, Recovery::LateReplyIn},
    FailureCase{"ReadReplyWithBadSum", tqm07Pager(), badSum, Start::Read, kReadError, {readOf(96, 10)},
                ImageAfter::Unchanged, false, Recovery::GoodSums},
    FailureCase{"ReadOfAnotherModel", otherModelPager(), {}, Start::Read, {Shown::Warning, "This pager is not TQM07 !"},
                {readOf(96, 10)}, ImageAfter::Unchanged, false, Recovery::Tqm07Pager},
    FailureCase{"BoardPulledOutDuringRead", tqm07Pager(), pulledOutAfterTwoFrames, Start::Read, kReadError,
                {readOf(96, 10), readOf(0, 128)}, ImageAfter::Unchanged, true, Recovery::Replugged},
    // The verify is skipped: nothing is read back after the failed block.
    // After the backup's two blocks, the board goes during the first written block.
    FailureCase{"BoardPulledOutDuringWrite", tqm07Pager(), pulledOutAfterThreeFrames, Start::Write, kWriteError,
                {readOf(0, 128), readOf(128, 128), writeOf(0, 128)}, ImageAfter::WritePreparation, true,
                Recovery::Replugged},
    FailureCase{"BoardPulledOutDuringTheBackup", tqm07Pager(), pulledOutAfterTwoFrames, Start::Write, kReadError,
                {readOf(0, 128), readOf(128, 128)}, ImageAfter::WritePreparation, true, Recovery::Replugged},
    // Every write starts with a read, so a board that answers late or with a
    // bad sum fails there, before anything is written: the backup's first
    // block, or without the backup the model name and serial-number area. (A
    // late or bad write acknowledgement is tested on the transfer itself.)
    FailureCase{"BackupReplyLate", tqm07Pager(), late, Start::ScannedSerial, kReadTimeOut, {readOf(0, 128)},
                ImageAfter::WritePreparation, false, Recovery::LateReplyIn},
    FailureCase{"LateReplyBeforeAWriteWithoutBackup", tqm07Pager(), late, Start::ScannedSerial, kReadTimeOut, {readOf(96, 38)},
                ImageAfter::WritePreparation, false, Recovery::LateReplyIn, false},
    FailureCase{"BadSumBeforeAWriteWithoutBackup", tqm07Pager(), badSum, Start::ScannedSerial, kReadError, {readOf(96, 38)},
                ImageAfter::WritePreparation, false, Recovery::GoodSums, false},
    FailureCase{"VerifyFindsADifference", tqm07Pager(), {}, Start::Verify, {Shown::Information, "Verify Error!"},
                kVerifyRequests, ImageAfter::Unchanged, false, Recovery::None},
    FailureCase{"SerialScannedWithoutBoard", tqm07Pager(), {}, Start::ScannedNoBoard, kReadError, {},
                ImageAfter::WritePreparation, true, Recovery::Replugged}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

} // namespace

namespace {

// Another program has the board's device open under another name: the
// command says the port is in use and by whom, the board stays connected, and
// the next command works once the port is free, without unplugging.
class BusyPortCommand : public CommandFixture {
protected:
    // This test program's own name, as the system tells it.
    static std::string otherProgramName()
    {
        std::ifstream comm("/proc/self/comm");
        std::string name;
        std::getline(comm, name);
        return name;
    }
};

TEST_F(BusyPortCommand, IsInUseWithItsHolderAndTheBoardStaysConnected)
{
    startWithBoard(tqm07Pager());
    QSerialPortAdapter otherProgram;
    ASSERT_TRUE(otherProgram.open(board->devicePath()));
    markRequests();

    press(Qt::Key_F3);

    EXPECT_EQ(user.shown(), std::vector<Shown>{kReadError});
    ASSERT_EQ(user.details().size(), 1U);
    EXPECT_EQ(user.details().front(), "The port is in use by process " + std::to_string(::getpid()) + " ("
                                          + otherProgramName() + ").");
    EXPECT_TRUE(requestsSinceMark().empty());
    EXPECT_EQ(statusText(), kConnected);
    EXPECT_TRUE(pagerMenuEnabled());
    tick();
    EXPECT_EQ(statusText(), kConnected);

    ASSERT_TRUE(otherProgram.close());
    user.clear();
    markRequests();
    press(Qt::Key_F3);
    EXPECT_EQ(user.texts(), std::vector<std::string>{kReadSuccess});
    EXPECT_EQ(requestsSinceMark(), kReadRequests);
    EXPECT_EQ(statusText(), kConnected);
}

} // namespace
