// Every fault of the board against every moment the program talks to it,
// through the real window, the real serial port and a simulated board:
//
//   faults:  a late reply, a wrong sum, silence, a pager of another model,
//            garbage before every reply, the board pulled out;
//   moments: the start-up search, a monitor tick, Read, Write, Verify, a press
//            of "Write" in a write series.
//
// Each row states the message (or none), what the image holds afterwards, the
// status line, and that the next command works once the fault is gone. No
// row may hang or crash the program.
#include "CommandFixture.h"

#include "support/ImageChecks.h"

#include <QPushButton>

#include <optional>

using namespace pager;
using namespace pager::testing;
using Shown = ScriptedUser::Shown;
using std::chrono::milliseconds;

namespace {

enum class Fault { LateReply, BadSum, Silence, AnotherModel, GarbageFirst, PulledOut };
enum class Stage { StartupSearch, MonitorTick, Read, Write, Verify, SeriesPress };

enum class ImageAfter {
    Unchanged,
    WritePrepared,      // only 62, 63, 110, 111 and the serial-number area moved
};

// What a row shows the user, in order: nothing, one message, or a question
// and what follows it.
struct Messages {
    Messages(std::nullopt_t) {}
    Messages(Shown one) : shown{std::move(one)} {}
    Messages(std::initializer_list<Shown> all) : shown(all) {}
    std::vector<Shown> shown;
};

struct MatrixRow {
    Fault fault;
    Stage stage;
    Messages messages;
    ImageAfter image;
    bool connected; // status line afterwards
    const char* note = "";
};

std::string nameOf(Fault f)
{
    const char* names[] = {"LateReply", "BadSum", "Silence", "AnotherModel", "GarbageFirst", "PulledOut"};
    return names[static_cast<int>(f)];
}

std::string nameOf(Stage s)
{
    const char* names[] = {"StartupSearch", "MonitorTick", "Read", "Write", "Verify", "SeriesPress"};
    return names[static_cast<int>(s)];
}

void PrintTo(const MatrixRow& r, std::ostream* os) { *os << nameOf(r.fault) << " at " << nameOf(r.stage); }

Memory pagerWith(Fault fault) { return fault == Fault::AnotherModel ? otherModelPager() : tqm07Pager(); }

// Frames a board answers before it drops off the bus, for each moment: the
// second frame of a read (the first block after the model), the third of a
// write (its first block, after the two blocks of the backup), the first of a
// verify, the search's query.
int framesBeforePullOut(Stage stage)
{
    switch (stage) {
    case Stage::Read: return 2;
    case Stage::Write:
    case Stage::SeriesPress: return 3;
    default: return 1;
    }
}

Adjust faultOf(Fault fault, Stage stage)
{
    return [fault, stage](BoardSimSettings& s) {
        switch (fault) {
        case Fault::LateReply: s.replyDelay = milliseconds(2500); break;
        case Fault::BadSum: s.badSum = true; break;
        case Fault::Silence: s.silent = true; break;
        case Fault::AnotherModel: break;
        case Fault::GarbageFirst: s.strayBytes = {0x00, 0xFF, 0x55, 0xAA}; break;
        case Fault::PulledOut: s.unplugAfter = framesBeforePullOut(stage); break;
        }
    };
}

class FaultMatrix : public CommandFixture, public ::testing::WithParamInterface<MatrixRow> {
protected:
    // Brings the program to the moment and lets the faulty board meet it there.
    void meet(const MatrixRow& r)
    {
        switch (r.stage) {
        case Stage::StartupSearch:
            plugIn(pagerWith(r.fault), faultOf(r.fault, r.stage));
            launchProgrammer();
            if (r.fault == Fault::PulledOut) {
                ASSERT_TRUE(QTest::qWaitFor([this] { return board->unplugged(); }, 5000));
            }
            tick(); // the monitor's first tick shows the state
            m_before = image();
            return;
        case Stage::MonitorTick:
            startProgrammer(); // no board yet: the monitor searches once a port shows up
            user.clear();
            m_before = image();
            if (r.fault == Fault::PulledOut) {
                plugIn(tqm07Pager());
                tick();
                ASSERT_EQ(statusText(), kConnected);
                pullOut(); // between two ticks: the monitor finds the port gone
            } else {
                plugIn(pagerWith(r.fault), faultOf(r.fault, r.stage));
            }
            tick();
            return;
        default: break;
        }

        startWithBoard(tqm07Pager());
        if (r.stage == Stage::Verify) {
            press(Qt::Key_F3); // the window holds the pager, so that only the fault can fail the verify
            ASSERT_EQ(user.texts(), std::vector<std::string>{kReadSuccess});
            user.clear();
        }
        if (r.stage == Stage::SeriesPress)
            w().optAuto1->click();
        if (r.stage == Stage::Write || r.stage == Stage::SeriesPress)
            selectWriteMode();
        m_before = image();
        m_capcodeBefore = w().txtAddr[0]->text();
        changePager(pagerWith(r.fault), faultOf(r.fault, r.stage));
        if (r.fault == Fault::AnotherModel)
            user.answerNext(false); // "Write anyway?": No, the default button

        switch (r.stage) {
        case Stage::Read: press(Qt::Key_F3); break;
        case Stage::Write: press(Qt::Key_F4); break;
        case Stage::Verify: press(Qt::Key_F9); break;
        case Stage::SeriesPress:
            progress.driveSeries({pressWrite, pressExit});
            press(Qt::Key_F4);
            break;
        default: break;
        }
    }

    // Takes the fault away, as the user would: waits for the board, replaces
    // the pager or the board, or plugs the board in again.
    void recover(const MatrixRow& r)
    {
        if (!r.connected) {
            replug(tqm07Pager());
            return;
        }
        switch (r.fault) {
        case Fault::LateReply:
            letLateRepliesArrive();
            board->setReplyDelay(milliseconds(0));
            break;
        case Fault::BadSum: board->setBadSum(false); break;
        case Fault::Silence: board->setSilent(false); break;
        default: changePager(tqm07Pager()); break;
        }
    }

    EepromImage m_before;
    QString m_capcodeBefore;
};

TEST_P(FaultMatrix, IsReportedAndTheNextCommandWorks)
{
    const MatrixRow& r = GetParam();
    SCOPED_TRACE(r.note);
    meet(r);

    EXPECT_EQ(user.shown(), r.messages.shown);
    EXPECT_EQ(statusText(), r.connected ? kConnected : kDisconnected);
    EXPECT_EQ(pagerMenuEnabled(), r.connected);
    EXPECT_EQ(progress.current(), nullptr);
    EXPECT_TRUE(monitorRunning());
    switch (r.image) {
    case ImageAfter::Unchanged: EXPECT_EQ(image(), m_before); break;
    case ImageAfter::WritePrepared:
        EXPECT_TRUE(onlyCellsChanged(m_before, image(), [&](int a) {
            return a == 62 || a == 63 || a == 110 || a == 111 || (a >= 120 && a <= 133);
        }));
        break;
    }
    if (r.stage == Stage::SeriesPress) {
        EXPECT_EQ(w().txtAddr[0]->text(), m_capcodeBefore) << "the capcode rises only after a verified pager";
    }

    recover(r);
    user.clear();
    markRequests();
    press(Qt::Key_F3);
    EXPECT_EQ(user.texts(), std::vector<std::string>{kReadSuccess}) << "the next command works";
    EXPECT_EQ(requestsSinceMark(), kReadRequests);
    EXPECT_EQ(image().bytes(), board->memory());
    EXPECT_EQ(statusText(), kConnected);
}

const Shown kNotResponding{Shown::Warning, "The Programmed Board is not responding!"};
const Shown kWrongModel{Shown::Warning, "This pager is not TQM07 !"};
const Shown kReadTimeOut{Shown::Information, "Read Time Out!"};
const Shown kReadError{Shown::Information, "Read error!"};
const Shown kWriteError{Shown::Information, "Write error!"};
const Shown kVerifyError{Shown::Information, "Verify Error!"};
const Shown kWriteAnyway{Shown::WarningYesNo, "This pager is not TQM07 !\nTQM09\nWrite anyway?"};
constexpr auto kNone = std::nullopt;
constexpr bool kUp = true;    // "  The Programmed Board Connect !", Pager menu enabled
constexpr bool kDown = false; // "  The Programmed Board Disconnect !" in red, Pager menu disabled

using F = Fault;
using S = Stage;
using I = ImageAfter;

INSTANTIATE_TEST_SUITE_P(Rows, FaultMatrix, ::testing::Values(
    // The start-up search: only a board that answers its query in time, with
    // a right sum, counts; the first tick searches once more and shows the state.
    MatrixRow{F::LateReply, S::StartupSearch, kNotResponding, I::Unchanged, kDown},
    MatrixRow{F::BadSum, S::StartupSearch, kNotResponding, I::Unchanged, kDown},
    MatrixRow{F::Silence, S::StartupSearch, kNotResponding, I::Unchanged, kDown},
    MatrixRow{F::AnotherModel, S::StartupSearch, kNone, I::Unchanged, kUp,
              "the search never asks for the model: the board is found"},
    MatrixRow{F::GarbageFirst, S::StartupSearch, kNone, I::Unchanged, kUp,
              "bytes before the reply's first Z are skipped"},
    MatrixRow{F::PulledOut, S::StartupSearch, kNone, I::Unchanged, kDown,
              "found, then gone from the port list at the first tick"},

    // A monitor tick searches silently when a port shows up and no board is known.
    MatrixRow{F::LateReply, S::MonitorTick, kNone, I::Unchanged, kDown},
    MatrixRow{F::BadSum, S::MonitorTick, kNone, I::Unchanged, kDown},
    MatrixRow{F::Silence, S::MonitorTick, kNone, I::Unchanged, kDown},
    MatrixRow{F::AnotherModel, S::MonitorTick, kNone, I::Unchanged, kUp,
              "does not apply: the monitor never asks for the model, the board is found"},
    MatrixRow{F::GarbageFirst, S::MonitorTick, kNone, I::Unchanged, kUp,
              "bytes before the reply's first Z are skipped"},
    MatrixRow{F::PulledOut, S::MonitorTick, kNone, I::Unchanged, kDown,
              "the monitor has no transfer to cut: it sees the port gone"},

    // Read: a failed read never changes the image.
    MatrixRow{F::LateReply, S::Read, kReadTimeOut, I::Unchanged, kUp},
    MatrixRow{F::BadSum, S::Read, kReadError, I::Unchanged, kUp},
    MatrixRow{F::Silence, S::Read, kReadTimeOut, I::Unchanged, kUp},
    MatrixRow{F::AnotherModel, S::Read, kWrongModel, I::Unchanged, kUp},
    MatrixRow{F::GarbageFirst, S::Read, kReadError, I::Unchanged, kUp,
              "the reply is taken from the first byte waiting, so its sum is wrong"},
    MatrixRow{F::PulledOut, S::Read, kReadError, I::Unchanged, kDown},

    // Write from the menu: the whole pager is read first as the backup, so a
    // board that fails every reply fails that read, before anything is written.
    MatrixRow{F::LateReply, S::Write, kReadTimeOut, I::WritePrepared, kUp},
    MatrixRow{F::BadSum, S::Write, kReadError, I::WritePrepared, kUp},
    MatrixRow{F::Silence, S::Write, kReadTimeOut, I::WritePrepared, kUp},
    MatrixRow{F::AnotherModel, S::Write, kWriteAnyway, I::WritePrepared, kUp,
              "the backup names another model: the user keeps the default No, nothing is written"},
    MatrixRow{F::GarbageFirst, S::Write, kReadError, I::WritePrepared, kUp},
    MatrixRow{F::PulledOut, S::Write, kWriteError, I::WritePrepared, kDown, "the verify is skipped"},

    // Verify: never changes the image.
    MatrixRow{F::LateReply, S::Verify, kReadTimeOut, I::Unchanged, kUp},
    MatrixRow{F::BadSum, S::Verify, kReadError, I::Unchanged, kUp},
    MatrixRow{F::Silence, S::Verify, kReadTimeOut, I::Unchanged, kUp},
    MatrixRow{F::AnotherModel, S::Verify, kVerifyError, I::Unchanged, kUp,
              "the model name differs from the image"},
    MatrixRow{F::GarbageFirst, S::Verify, kReadError, I::Unchanged, kUp},
    MatrixRow{F::PulledOut, S::Verify, kReadError, I::Unchanged, kDown},

    // A press in a write series: as Write, and the capcode rises only after
    // a verified pager, which none of these is.
    MatrixRow{F::LateReply, S::SeriesPress, kReadTimeOut, I::WritePrepared, kUp},
    MatrixRow{F::BadSum, S::SeriesPress, kReadError, I::WritePrepared, kUp},
    MatrixRow{F::Silence, S::SeriesPress, kReadTimeOut, I::WritePrepared, kUp},
    MatrixRow{F::AnotherModel, S::SeriesPress, kWriteAnyway, I::WritePrepared, kUp,
              "as Write: No writes nothing, and the capcode stays"},
    MatrixRow{F::GarbageFirst, S::SeriesPress, kReadError, I::WritePrepared, kUp},
    MatrixRow{F::PulledOut, S::SeriesPress, kWriteError, I::WritePrepared, kDown}),
    [](const ::testing::TestParamInfo<MatrixRow>& param) {
        return nameOf(param.param.fault) + "_" + nameOf(param.param.stage);
    });

} // namespace
