// What the pager commands keep in the history and read before writing: the
// record of each command (kept before its message shows), the backup, the
// model check, on fakes.
#include "codecs/Identity.h"
#include "core/DefaultImage.h"
#include "core/PagerModel.h"
#include "operations/PagerCommands.h"
#include "support/FakeBoardDriver.h"
#include "support/PagerMemory.h"
#include "support/ScriptedUser.h"
#include "support/StartState.h"

#include <gmock/gmock.h>

#include <string_view>

namespace pager {
namespace {

using namespace pager::testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// A journal in memory; each record notes how many messages were up when it was kept.
class MemoryJournal : public PagerJournal {
public:
    // The journal holds a reference to the ScriptedUser, so the user must outlive it; in the
    // fixture the user is declared before the journal.
    explicit MemoryJournal(const ScriptedUser& user) : m_user(user) {}
    // An empty reason means available; tests set a reason to make the journal refuse records.
    bool available() const override { return reason.empty(); }
    std::string unavailableReason() const override { return reason; }
    // Returns the reason and stores nothing when unavailable; otherwise copies the record and
    // notes how many messages the user had already been shown, which lets tests prove the record
    // was kept before the command's own message.
    std::optional<std::string> keep(HistoryRecord& record) override
    {
        if (!available())
            return reason;
        records.push_back(record);
        shownWhenKept.push_back(m_user.shown().size());
        return std::nullopt;
    }

    std::string reason;
    std::vector<HistoryRecord> records;
    std::vector<std::size_t> shownWhenKept;

private:
    const ScriptedUser& m_user;
};

// A timer that does nothing, since these tests do not look at the monitor.
class NoMonitorTimerForTests : public MonitorTimer {
public:
    void start() override {}
    void stop() override {}
};

class NullProgressWindow : public ProgressWindow {
public:
    void setStatusText(const std::string&) override {}
    void setMaximum(int) override {}
    void setPosition(int) override {}
    void setFillColour(ProgressColour) override {}
    void showSeriesControls(bool, bool) override {}
    void setSeriesCaptions(const std::string&, const std::string&) override {}
    void setSeriesButtonsEnabled(bool) override {}
};

class QuietFrontEnd : public CommandFrontEnd {
public:
    void commitEdits() override {}
    bool inModifyMode() const override { return false; }
    // Runs only the activated callback, once, and ignores the write-pressed callback, so no series
    // press ever happens in these tests.
    void runProgressWindow(const std::function<bool(ProgressWindow&)>& activated,
                           const std::function<void(ProgressWindow&)>&) override
    {
        NullProgressWindow window;
        activated(window);
    }
    void selectBand(int) override {}
    void showFrequencyModification() override {}
    void refreshEditors() override {}
    void showSerialNumber(const std::string&) override {}
    std::string capcodeText(int) const override { return "1234567"; }
    void showCapcode(int, const std::string&) override {}
    void showComparison(const EepromImage&, const EepromImage&) override {}
    // Counts each question and answers with mayReplace.
    bool confirmReplaceImage() override
    {
        ++replaceQuestions;
        return mayReplace;
    }
    // A kept image has no unsaved edits, so changed is cleared; kept counts how often the commands
    // report that the image was kept.
    void imageKept() override
    {
        ++kept;
        changed = false;
    }
    bool imageChanged() const override { return changed; }

    bool changed = false; // the user changed the image since it was last kept
    bool mayReplace = true;
    int replaceQuestions = 0;
    int kept = 0;
};

class PagerCommandRecords : public ::testing::Test {
protected:
    // The default pager memory carries the model named in the model check's question; a derived
    // fixture may pass other memory.
    explicit PagerCommandRecords(EepromImage::Bytes pager = pagerMemory("TQM07")) : driver(pager)
    {
        // Every record's port comes from this function.
        commands.attachJournal(journal, [] { return std::string("/dev/ttyUSB7"); });
        // Backup is on for the fixture, so a Write first reads the whole pager.
        commands.setBackUpBeforeWriting(true);
    }

    AppState state = startState();
    FakeBoardDriver driver;
    ScriptedUser user;
    NoMonitorTimerForTests timer;
    QuietFrontEnd frontEnd;
    PagerTransfer transfer{driver, user};
    // The commands take references to the members declared above them, which are constructed first
    // in declaration order.
    PagerCommands commands{state, transfer, user, timer, frontEnd};
    // Declared last, but the constructor body that attaches it runs only after every member has
    // been constructed.
    MemoryJournal journal{user};
};

// Each command keeps one record, before its message shows.
TEST_F(PagerCommandRecords, EachCommandKeepsOneRecordBeforeItsMessage)
{
    // Snapshot of the pager before any command, compared later with the Read record and the Write
    // backup.
    const EepromImage::Bytes pagerBefore = driver.memory;
    commands.run(PagerCommand::Read);
    commands.run(PagerCommand::Verify);
    commands.compare();
    // Editing byte 0 and marking the image changed gives the Write something new to put on the
    // pager.
    state.image.setCell(0, 0x17);
    frontEnd.changed = true;
    commands.run(PagerCommand::Write);

    // Four records for four commands, including Compare, which shows no message.
    ASSERT_EQ(journal.records.size(), 4U);
    // Compare says nothing when its read succeeds: the comparison is its result.
    EXPECT_THAT(user.texts(), ElementsAre("Read success!", "Verify Success!", "Verify Success!"));
    // Each record is kept before its own message shows; Compare shows none, so the Write's record
    // also sees two messages.
    EXPECT_THAT(journal.shownWhenKept, ElementsAre(0U, 1U, 2U, 2U));
    const std::string messages[] = {"Read success!", "Verify Success!", "", "Verify Success!"};
    const HistoryCommand commandsKept[] = {HistoryCommand::Read, HistoryCommand::Verify, HistoryCommand::Compare,
                                           HistoryCommand::Write};
    for (std::size_t i = 0; i < 4; ++i) {
        const HistoryRecord& record = journal.records[i];
        EXPECT_EQ(record.command, commandsKept[i]);
        EXPECT_EQ(record.outcome, HistoryOutcome::Ok);
        EXPECT_EQ(record.port, "/dev/ttyUSB7");
        // Serial and model come from the pager memory built by pagerMemory.
        EXPECT_EQ(record.serial, "PGR000004711");
        EXPECT_EQ(record.model, "TQM07");
        EXPECT_EQ(record.message, messages[i]);
    }
    // The Read record holds the pager as it was before any write.
    EXPECT_EQ(journal.records[0].read, pagerBefore);
    const HistoryRecord& write = journal.records[3];
    // before is the backup read ahead of writing, written is the image sent, and read is the pager
    // read back after the write.
    EXPECT_EQ(write.before, pagerBefore);
    EXPECT_EQ(write.written, state.image.bytes());
    EXPECT_EQ(write.read, driver.memory);
    // Verify and Compare do not report the image as kept.
    EXPECT_EQ(frontEnd.kept, 2); // the Read and the Write
}

struct WriteCase {
    const char* name;
    bool backUp;
    bool keyedSerial;
    std::vector<std::string> calls;
};

// The record fixture reused with parameters; each case overrides the backup setting.
class WriteSequence : public PagerCommandRecords, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteSequence, ReadsWhatTheWriteNeedsOnce)
{
    const WriteCase& c = GetParam();
    commands.setBackUpBeforeWriting(c.backUp);
    if (c.keyedSerial)
        commands.writeWithSerialNumber("NEW000000042");
    else
        commands.run(PagerCommand::Write);

    // With backup the check read covers 0..255, otherwise only 96..133; a keyed serial writes
    // 0..255 without keeping 120..133.
    EXPECT_THAT(driver.calls, ElementsAreArray(c.calls));
    ASSERT_EQ(journal.records.size(), 1U);
    // The record holds a backup exactly when backup was switched on.
    EXPECT_EQ(journal.records[0].before.has_value(), c.backUp);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteSequence, ::testing::Values(
    WriteCase{"BackUp", true, false,
              {"read 0..255 check", "open", "write 0..255 keeping 120..133", "read 0..255 compare", "release"}},
    WriteCase{"BackUpKeyedSerial", true, true,
              {"read 0..255 check", "open", "write 0..255", "read 0..255 compare", "release"}},
    WriteCase{"NoBackUp", false, false,
              {"read 96..133 check", "open", "write 0..255 keeping 120..133", "read 0..255 compare", "release"}},
    WriteCase{"NoBackUpKeyedSerial", false, true,
              {"read 96..133 check", "open", "write 0..255", "read 0..255 compare", "release"}}),
    [](const ::testing::TestParamInfo<WriteCase>& param) { return std::string(param.param.name); });

struct ModelCase {
    const char* name;
    // Placed in pager memory by pagerMemory, where the model check reads it.
    std::string model; // bytes 96..100
    bool asked;
};

class ModelCheck : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ModelCheck, AsksOnlyForAnotherNamedModelAndNoWritesNothing)
{
    const ModelCase& c = GetParam();
    // Each case is run with and without backup; SCOPED_TRACE labels any failure with which run it
    // came from.
    for (const bool backUp : {true, false}) {
        SCOPED_TRACE(backUp ? "with backup" : "without backup");
        // A fresh set of fakes on each pass, so the two runs share no state; the journal gets an
        // empty port function.
        AppState state = startState();
        FakeBoardDriver driver(pagerMemory(c.model));
        const EepromImage::Bytes pagerBefore = driver.memory;
        ScriptedUser user;
        NoMonitorTimerForTests timer;
        QuietFrontEnd frontEnd;
        PagerTransfer transfer{driver, user};
        PagerCommands commands{state, transfer, user, timer, frontEnd};
        MemoryJournal journal{user};
        commands.attachJournal(journal, {});
        commands.setBackUpBeforeWriting(backUp);
        // Any question is answered no.
        user.answerNext(false);

        commands.run(PagerCommand::Write);

        ASSERT_EQ(journal.records.size(), 1U);
        // Only a readable model name that differs is questioned; declining leaves the pager
        // unchanged and records Cancelled with the question as message, nothing written, and a
        // backup only when backup was on.
        if (c.asked) {
            const std::string question = "This pager is not TQM07 !\n" + c.model + "\nWrite anyway?";
            EXPECT_EQ(user.shown(), (std::vector<ScriptedUser::Shown>{{ScriptedUser::Shown::WarningYesNo, question}}));
            EXPECT_EQ(driver.memory, pagerBefore);
            EXPECT_EQ(journal.records[0].outcome, HistoryOutcome::Cancelled);
            EXPECT_EQ(journal.records[0].message, question);
            EXPECT_FALSE(journal.records[0].written);
            EXPECT_EQ(journal.records[0].before.has_value(), backUp);
        } else {
            EXPECT_THAT(user.texts(), ElementsAre("Verify Success!"));
            EXPECT_EQ(journal.records[0].outcome, HistoryOutcome::Ok);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Names, ModelCheck, ::testing::Values(
    ModelCase{"ThisModel", "TQM07", false},
    ModelCase{"AnotherModel", "XPG22", true},
    ModelCase{"ErasedPager", std::string(5, '\xFF'), false},
    ModelCase{"ZeroedPager", std::string(5, '\0'), false},
    ModelCase{"NotText", "TQ\x01\x80" "7", false},
    ModelCase{"Blank", "     ", false}),
    [](const ::testing::TestParamInfo<ModelCase>& param) { return std::string(param.param.name); });

TEST_F(PagerCommandRecords, YesToAnotherModelWritesIt)
{
    // The memory is replaced before the run so the model check sees another model, and the user
    // answers yes.
    driver.memory = pagerMemory("XPG22");
    user.answerNext(true);
    commands.run(PagerCommand::Write);
    EXPECT_EQ(journal.records.at(0).outcome, HistoryOutcome::Ok);
    // Byte 0 of the pager now matches the image, so the write did happen.
    EXPECT_EQ(driver.memory[0], state.image.cell(0));
}

TEST_F(PagerCommandRecords, ABoardPulledOutDuringTheWriteLeavesAFailedRecordWithItsBackup)
{
    const EepromImage::Bytes pagerBefore = driver.memory;
    driver.failAt = 3; // the backup read, the opening, then the write itself
    driver.failure = {LinkStatus::LinkLost, "device unplugged", false};
    frontEnd.changed = true; // an edit that the failed write must leave unsaved

    commands.run(PagerCommand::Write);

    ASSERT_EQ(journal.records.size(), 1U);
    const HistoryRecord& record = journal.records[0];
    EXPECT_EQ(record.command, HistoryCommand::Write);
    EXPECT_EQ(record.outcome, HistoryOutcome::Failed);
    EXPECT_EQ(record.message, "Write error!");
    // The backup is kept in the record even though the write failed.
    EXPECT_EQ(record.before, pagerBefore);
    // The record was kept before the "Write error!" message showed.
    EXPECT_EQ(journal.shownWhenKept, std::vector<std::size_t>{0U});
    // A failed write does not report the image as kept, so the edit stays unsaved.
    EXPECT_EQ(frontEnd.kept, 0);
}

TEST_F(PagerCommandRecords, WithoutAJournalTheBackUpIsAskedForAndNoWritesNothing)
{
    // A reason makes the journal unavailable; the Write then asks a default-no question built from
    // that reason.
    journal.reason = "the history file /x/journal.sqlite cannot be opened";
    // Both answers are tried, with calls and shown messages cleared between the runs.
    for (const bool answer : {false, true}) {
        driver.calls.clear();
        user.clear();
        user.answerNext(answer);
        commands.run(PagerCommand::Write);
        ASSERT_FALSE(user.shown().empty());
        EXPECT_EQ(user.shown()[0].kind, ScriptedUser::Shown::YesNoDefaultNo);
        EXPECT_EQ(user.shown()[0].text, writeWithoutBackupQuestion(journal.reason));
        // Yes goes on without a backup, so the first call is the short check read; no leaves only
        // the release.
        if (answer)
            EXPECT_EQ(driver.calls.front(), "read 96..133 check");
        else
            EXPECT_THAT(driver.calls, ElementsAre("release"));
    }
}

TEST_F(PagerCommandRecords, AReadTheFrontEndDeclinesReadsNothing)
{
    // Declining the replacement drops the Read before any transfer: only the release is called and
    // no record is kept.
    frontEnd.mayReplace = false;
    commands.run(PagerCommand::Read);
    EXPECT_EQ(frontEnd.replaceQuestions, 1);
    EXPECT_THAT(driver.calls, ElementsAre("release"));
    EXPECT_THAT(journal.records, IsEmpty());

    frontEnd.mayReplace = true;
    commands.run(PagerCommand::Write);
    // The count is still 1, so the Write never asked.
    EXPECT_EQ(frontEnd.replaceQuestions, 1); // a write replaces nothing of the image
}

} // namespace
} // namespace pager
