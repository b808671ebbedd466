// A write series from a production list through the real window and a
// simulated board: Pager > Write Series From List... with its list chosen,
// the series window's list, next row and tally, one row per press of
// "Write", a failed pager keeping its row, continuing after the rows the
// history knows, serial numbers scanned into the series window, lists
// refused before anything is written, and the History window's list report.
#include "CommandFixture.h"

#include "files/FileTestSupport.h"
#include "history/HistoryStore.h"
#include "operations/PagerCommands.h"
#include "ui/HistoryWindow.h"

#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <fstream>

using namespace pager;
using namespace pager::testing;
using Shown = ScriptedUser::Shown;
using Action = ProgressWindowWatcher::Action;

namespace {

// listWrites keeps only records carrying this list name, so every list file in these tests is
// written under it.
constexpr char kListName[] = "batch.csv";
// Two pagers, each with its capcode and serial number.
// The second serial number holds a space, as some labels do.
constexpr char kTwoRows[] = "capcode1,serial\n"
                            "2000001,AB0000000001\n"
                            "2000002,AB 000000002\n";
// Shown as the row text once no row is left. The scan test compares it too.
constexpr char kEveryRowWritten[] = "Every row of the list is written";

// What the series window shows.
struct Shows {
    // The list label, the next row's text, the tally line and whether Write is enabled, as read
    // from Form2.
    std::string list;
    std::string row;
    std::string tally;
    bool writeEnabled;
    // The defaulted equality compares all four fields, so one expected Shows checks the whole
    // window at once.
    friend bool operator==(const Shows&, const Shows&) = default;
};

// Lets gtest print a Shows readably when a comparison fails.
void PrintTo(const Shows& s, std::ostream* os)
{
    *os << '"' << s.list << "\" \"" << s.row << "\" \"" << s.tally << "\" Write " << (s.writeEnabled ? "on" : "off");
}

Shows shownIn(const Form2& form2)
{
    return {form2.lblList->text().toStdString(), form2.lblRow->text().toStdString(),
            form2.lblTally->text().toStdString(), form2.cmdWrite->isEnabled()};
}

// The first words of a row's text: "row 2: 1st capcode 2000002".
std::string rowStart(const Form2& form2)
{
    // Cuts the row text at its first comma. A text without a comma, such as kEveryRowWritten,
    // comes back whole.
    const std::string row = form2.lblRow->text().toStdString();
    const auto comma = row.find(',');
    return comma == std::string::npos ? row : row.substr(0, comma);
}

class ListSeriesWindow : public CommandFixture {
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        // Set right after the base setup, before any test starts the program, so the history lands
        // in this test's folder and listWrites can reopen it.
        journalPath = folder.path("journal.sqlite");
    }

    std::string listFile(const std::string& text, const std::string& name = kListName)
    {
        const std::string path = folder.path(name);
        // Binary mode writes "\n" unchanged on every platform. An existing file of the same name
        // is overwritten, which the resume test relies on by reusing the same path.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Pager > Write Series From List... with `list` chosen; `steps` run in
    // the series window, one each time it waits for "Write".
    void writeFromList(const std::string& list, std::deque<Action> steps)
    {
        // The file answer and the series steps must be queued before the menu is triggered.
        // Trigger runs the whole series before returning, so each step runs inside it.
        files.choose(list);
        progress.driveSeries(std::move(steps));
        w().mnuWriteList->trigger();
    }

    // The rows of the list's write records in the history, oldest first,
    // with whether each verified.
    std::vector<std::pair<int, bool>> listWrites()
    {
        // Opens the journal again from disk, so it sees only what the program stored. A failed
        // open is reported and yields no rows.
        auto opened = HistoryStore::open(journalPath);
        EXPECT_TRUE(opened.store) << opened.error;
        if (!opened.store)
            return {};
        std::vector<HistoryRecord> records = opened.store->list({});
        // The list comes back newest first and is reversed to oldest first, so the pairs follow
        // the order of the presses.
        std::reverse(records.begin(), records.end());
        std::vector<std::pair<int, bool>> rows;
        // Only Write records of this list with a row number count. Outcome Ok is taken as
        // verified, anything else as failed.
        for (const HistoryRecord& record : records)
            if (record.command == HistoryCommand::Write && record.listName == kListName && record.listRow)
                rows.emplace_back(*record.listRow, record.outcome == HistoryOutcome::Ok);
        return rows;
    }

    std::vector<Shown> warnings() const
    {
        std::vector<Shown> shown;
        // Keeps only warnings, so the yes/no/cancel questions do not disturb the per-step refusal
        // checks.
        for (const Shown& s : user.shown())
            if (s.kind == Shown::Warning)
                shown.push_back(s);
        return shown;
    }

    // What a pager on the board now holds.
    std::pair<std::uint32_t, std::string> onBoard() const
    {
        // The first capcode and the serial bytes now in the simulated board's memory, read after
        // each press.
        return {capcodeValue(EepromImage(board->memory()), 0), serialBytes(board->memory())};
    }

    TempFolder folder;
};

TEST_F(ListSeriesWindow, EachPressWritesTheNextRowAndTheLastLeavesOnlyExit)
{
    startWithBoard(tqm07Pager());
    selectWriteMode();
    std::vector<Shows> shows;
    std::vector<std::pair<std::uint32_t, std::string>> written;
    bool exitOn = false;
    writeFromList(listFile(kTwoRows),
                  {[&](Form2& form2) {
                       // Snapshots before the first press and after each press, which gives three
                       // Shows for two rows.
                       shows.push_back(shownIn(form2));
                       EXPECT_TRUE(requestsSinceMark().empty()) << "nothing is written before the first press";
                       EXPECT_TRUE(form2.cmdWrite->isDefault()) << "Enter writes";
                       pressWrite(form2);
                       written.push_back(onBoard());
                       shows.push_back(shownIn(form2));
                   },
                   [&](Form2& form2) {
                       // Swaps in a second pager before the second press, as a line operator
                       // would.
                       changePager(secondTqm07Pager());
                       pressWrite(form2);
                       written.push_back(onBoard());
                       shows.push_back(shownIn(form2));
                       exitOn = form2.cmdExit->isEnabled();
                       pressExit(form2);
                   }});

    ASSERT_EQ(shows.size(), 3u);
    EXPECT_EQ(shows[0].list, " List : batch.csv");
    EXPECT_EQ(shows[0].row.rfind("row 1: 1st capcode 2000001", 0), 0u) << shows[0].row;
    // "Left" counts rows not yet written: 2 before any press, 1 after row 1, 0 after row 2.
    EXPECT_EQ(shows[0].tally, "Written: 0   Failed: 0   Left: 2");
    EXPECT_EQ(shows[1].row.rfind("row 2: 1st capcode 2000002", 0), 0u) << shows[1].row;
    EXPECT_EQ(shows[1].tally, "Written: 1   Failed: 0   Left: 1");
    // After the last row Write turns off and the row text becomes kEveryRowWritten.
    EXPECT_EQ(shows[2], (Shows{" List : batch.csv", kEveryRowWritten, "Written: 2   Failed: 0   Left: 0", false}));
    EXPECT_TRUE(exitOn) << "the finished series can still be closed";
    EXPECT_EQ(written, (std::vector<std::pair<std::uint32_t, std::string>>{{2000001, "AB0000000001"},
                                                                        {2000002, "AB 000000002"}}));
    EXPECT_EQ(listWrites(), (std::vector<std::pair<int, bool>>{{1, true}, {2, true}}));
    EXPECT_EQ(capcodeValue(image(), 0), 1234567u) << "the editors' image is left as it was";
    EXPECT_EQ(w().txtAddr[0]->text(), "1234567");
    EXPECT_TRUE(warnings().empty());
    // Both rows go through the one series window, opened once.
    EXPECT_EQ(progress.windowsShown(), 1);
    EXPECT_TRUE(monitorRunning());
}

TEST_F(ListSeriesWindow, AFailedVerifyKeepsTheRowForTheNextPager)
{
    startWithBoard(tqm07Pager());
    selectWriteMode();
    std::vector<std::string> rows;
    std::vector<std::string> tallies;
    std::vector<std::string> statuses; // the press's outcome, not the verify's last status
    writeFromList(listFile(kTwoRows),
                  {[&](Form2& form2) {
                       // While the board verifies, the last memory byte is flipped, so the
                       // read-back differs from what was written and the press fails.
                       progress.onStatus(kStatusVerifying, [&](Form2&) {
                           Memory changed = board->memory();
                           changed[255] = static_cast<Byte>(changed[255] ^ 0xFF);
                           changePager(changed);
                       });
                       pressWrite(form2);
                       // Read after each press: the failed press leaves row 1 offered, and the
                       // next pager then writes row 1.
                       rows.push_back(rowStart(form2));
                       tallies.push_back(form2.lblTally->text().toStdString());
                       statuses.push_back(form2.Label1->text().toStdString());
                   },
                   [&](Form2& form2) {
                       changePager(secondTqm07Pager());
                       pressWrite(form2);
                       rows.push_back(rowStart(form2));
                       tallies.push_back(form2.lblTally->text().toStdString());
                       statuses.push_back(form2.Label1->text().toStdString());
                       EXPECT_EQ(onBoard(), (std::pair<std::uint32_t, std::string>{2000001, "AB0000000001"}))
                           << "the next pager gets the failed row's values";
                   },
                   pressExit});

    EXPECT_EQ(rows, (std::vector<std::string>{"row 1: 1st capcode 2000001", "row 2: 1st capcode 2000002"}));
    // The failure counts in Failed without lowering Left. Row 1 stays at 2 left until a pager
    // holds it.
    EXPECT_EQ(tallies,
              (std::vector<std::string>{"Written: 0   Failed: 1   Left: 2", "Written: 1   Failed: 1   Left: 1"}));
    EXPECT_EQ(statuses, (std::vector<std::string>{Form2::kPressFailed, Form2::kPressWritten}));
    // Both attempts at row 1 are recorded: first failed, then verified.
    EXPECT_EQ(listWrites(), (std::vector<std::pair<int, bool>>{{1, false}, {1, true}}));
}

struct ResumeCase {
    const char* name;
    Answer answer;
    // nullptr means Cancel opens no series window, so no row is ever offered.
    const char* firstRow; // what the series window offers first; nullptr: no window
};

void PrintTo(const ResumeCase& c, std::ostream* os) { *os << c.name; }

class ListResume : public ListSeriesWindow, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ListResume, AStartedListAsksWhetherToContinueAfterItsRowsDone)
{
    const ResumeCase& c = GetParam();
    startWithBoard(tqm07Pager());
    selectWriteMode();
    const std::string list = listFile(kTwoRows);
    // A first run writes only row 1 and exits, leaving the list half done in the history.
    writeFromList(list, {pressWrite, pressExit});
    ASSERT_EQ(listWrites(), (std::vector<std::pair<int, bool>>{{1, true}}));
    user.clear();

    // The answer is queued before the second run so the resume question gets it.
    user.answerNext(c.answer);
    std::string firstRow;
    writeFromList(list, {[&](Form2& form2) {
                      firstRow = rowStart(form2);
                      pressExit(form2);
                  }});

    EXPECT_EQ(user.shown(),
              (std::vector<Shown>{{Shown::YesNoCancel, "batch.csv: 1 of 2 rows done, continuing at row 2. Continue? "
                                                       "(No starts again from the first row)"}}));
    // The first run's window counts as one. Yes and No open a second window; Cancel opens none and
    // firstRow stays empty.
    EXPECT_EQ(progress.windowsShown(), c.firstRow ? 2 : 1);
    EXPECT_EQ(firstRow, c.firstRow ? c.firstRow : "");
}

INSTANTIATE_TEST_SUITE_P(Answers, ListResume, ::testing::Values(
    ResumeCase{"YesContinues", Answer::Yes, "row 2: 1st capcode 2000002"},
    ResumeCase{"NoStartsAgain", Answer::No, "row 1: 1st capcode 2000001"},
    ResumeCase{"CancelWritesNothing", Answer::Cancel, nullptr}),
    [](const auto& param) { return std::string(param.param.name); });

// Serial numbers scanned into the series window, one after another.
struct ScanStep {
    // A scanned value is typed and ended with Enter. An empty value sends Enter alone to the
    // focused widget.
    const char* typed;         // then Enter; empty: Enter alone
    int rowWritten;            // the row the pager on the board now holds; 0: nothing written
    const char* refusal;       // the warning, or nullptr
};

TEST_F(ListSeriesWindow, AScannedSerialNumberWritesItsRowAtOnce)
{
    startWithBoard(tqm07Pager());
    selectWriteMode();
    // Scanning row 2's serial writes row 2 out of turn. Scanning it again is refused, and an
    // unknown serial is refused. Enter alone then writes row 1, the only row left.
    const std::vector<ScanStep> steps{
        {"AB 000000002", 2, nullptr},
        {"AB 000000002", 0, "Serial number AB 000000002 of batch.csv row 2 is already written"},
        {"ZZ0000000009", 0, "Serial number ZZ0000000009 is not in batch.csv"},
        // Enter alone is the "Write" button's: the next row.
        {"", 1, nullptr},
    };
    // Indexed by rowWritten, so entry 0 is only a placeholder and rows 1 and 2 match the list's
    // rows.
    const std::pair<std::uint32_t, std::string> rows[] = {{0, ""}, {2000001, "AB0000000001"},
                                                          {2000002, "AB 000000002"}};
    bool activeWhileScanning = false;
    writeFromList(listFile(kTwoRows), {[&](Form2& form2) {
                      // On a desktop the window manager activates the window a moment after it shows.
                      activeWhileScanning = QTest::qWaitForWindowActive(&form2);
                      for (const ScanStep& step : steps) {
                          SCOPED_TRACE(step.typed);
                          user.clear();
                          // Each step starts from a fresh pager with marked requests and cleared
                          // messages. onBoard, requestsSinceMark and warnings therefore reflect
                          // only this step.
                          changePager(tqm07Pager());
                          markRequests();
                          emptyKeyBuffer(); // a second after the last scan
                          if (*step.typed)
                              scan(step.typed);
                          else
                              QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                          if (step.rowWritten)
                              EXPECT_EQ(onBoard(), rows[step.rowWritten]);
                          else
                              EXPECT_TRUE(requestsSinceMark().empty()) << "nothing is written";
                          // A refusal must be the one warning of its step, with exactly this text.
                          // Otherwise the step shows no warning at all.
                          const std::vector<Shown> refused{{Shown::Warning, step.refusal ? step.refusal : ""}};
                          EXPECT_EQ(warnings(), step.refusal ? refused : std::vector<Shown>());
                          EXPECT_TRUE(form2.isVisible()) << "the series window stays open";
                      }
                      EXPECT_EQ(form2.lblRow->text().toStdString(), kEveryRowWritten);
                      EXPECT_EQ(form2.lblTally->text().toStdString(), "Written: 2   Failed: 0   Left: 0");
                      pressExit(form2);
                  }});
    EXPECT_TRUE(activeWhileScanning);
    // History order follows the presses: row 2 by scan first, then row 1.
    EXPECT_EQ(listWrites(), (std::vector<std::pair<int, bool>>{{2, true}, {1, true}}));
    EXPECT_EQ(progress.windowsShown(), 1);
}

// Refused before any list is read or any pager written.
struct RefusedCase {
    const char* name;
    bool modifyMode;
    const char* list;
    const char* warning; // its start
    // Whether the list file dialog opened before the refusal; modify mode refuses before asking
    // for a file.
    bool dialogShown;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class ListRefused : public ListSeriesWindow, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ListRefused, ShowsWhyAndWritesNothing)
{
    const RefusedCase& c = GetParam();
    startWithBoard(tqm07Pager());
    if (c.modifyMode)
        selectModifyMode();
    else
        selectWriteMode();
    // Requests are marked and messages cleared after the mode is set, so only the refused command
    // is checked.
    markRequests();
    user.clear();
    files.choose(listFile(c.list));
    w().mnuWriteList->trigger();

    ASSERT_EQ(user.shown().size(), 1u);
    EXPECT_EQ(user.shown()[0].kind, Shown::Warning);
    // Only the warning's start is fixed, checked as a prefix with rfind at position 0.
    EXPECT_EQ(user.shown()[0].text.rfind(c.warning, 0), 0u) << user.shown()[0].text;
    EXPECT_EQ(files.shown().size(), c.dialogShown ? 1u : 0u);
    EXPECT_EQ(progress.windowsShown(), 0);
    EXPECT_TRUE(requestsSinceMark().empty());
    // The presence monitor keeps running after a refusal.
    EXPECT_TRUE(monitorRunning());
}

INSTANTIATE_TEST_SUITE_P(Cases, ListRefused, ::testing::Values(
    RefusedCase{"ModifyMode", true, kTwoRows, kModifyModeCannotWrite, false},
    RefusedCase{"CapcodeTheEditorRefuses", false, "capcode1\n2000001\n5\n", "batch.csv: row 2, column capcode1", true},
    RefusedCase{"DuplicateSerial", false, "capcode1,serial\n2000001,AB0000000001\n2000002,AB0000000001\n",
                "batch.csv: row 2, column serial", true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ListSeriesWindow, TheHistoryExportsTheListReport)
{
    startWithBoard(tqm07Pager());
    selectWriteMode();
    const std::string list = listFile(kTwoRows);
    // Writes row 1 only, so the report has one written row and one not done.
    writeFromList(list, {pressWrite, pressExit});
    user.clear();

    // The report, then a report into a folder that is not there.
    const std::string report = folder.path("report");
    const std::string nowhere = folder.path("missing/report.csv");
    // The first target has no extension and receives ".csv". The second lies in a folder that does
    // not exist, so its export fails.
    for (const std::string& target : {report, nowhere}) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* history = qobject_cast<HistoryWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(history, nullptr);
            history->setFileChooser([&](HistoryWindow::FileKind kind) -> std::optional<std::string> {
                // The List dialog is answered with the source list and the report dialog with the
                // current target.
                return kind == HistoryWindow::FileKind::List ? list : target;
            });
            history->findChild<QPushButton*>("cmdExportList")->click();
            ran = true;
            history->reject();
        });
        w().mnuHistory->trigger();
        EXPECT_TRUE(ran);
    }

    const auto bytes = readBytes(report + ".csv");
    const std::string csv(bytes.begin(), bytes.end());
    const auto lineStart = [&](int n) {
        std::size_t at = 0;
        for (int i = 0; i < n; ++i)
            at = csv.find("\r\n", at) + 2;
        return csv.substr(at, csv.find("\r\n", at) - at);
    };
    // Three line ends: a header and one line per list row.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3) << csv;
    EXPECT_EQ(lineStart(1).rfind("1,2000001,,AB0000000001,written,1,", 0), 0u) << csv;
    EXPECT_NE(lineStart(1).find(",ok,AB0000000001,"), std::string::npos) << csv;
    // The unwritten row keeps its list values, and its remaining fields stay empty.
    EXPECT_EQ(lineStart(2), "2,2000002,,AB 000000002,not done,0,,,,") << csv;
    // The only message is the failed export's warning, which names the missing path.
    ASSERT_EQ(user.shown().size(), 1u);
    EXPECT_EQ(user.shown()[0].kind, Shown::Warning);
    EXPECT_NE(user.shown()[0].text.find(nowhere), std::string::npos) << user.shown()[0].text;
}

} // namespace
