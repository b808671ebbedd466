// Read, Write and Verify through the real window, the real serial port and a
// simulated board on a pseudo-terminal: what the board receives, what the
// progress window and the editors show, commands dropped after a frequency
// error or refused in Modify Mode, and commands that arrive while one runs.
#include "CommandFixture.h"

#include "operations/PagerCommands.h"

#include <QPalette>

#include <map>

using namespace pager;
using namespace pager::testing;

namespace {

const QColor kPurple(128, 0, 128);

QColor highlightColour() { return QApplication::palette().color(QPalette::Highlight); }

// --- A command from its menu item or its key ----------------------------------

enum class Start { MenuItem, Key };

struct CommandCase {
    const char* name;
    PagerCommand command;
    Start start;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class CommandRun : public CommandFixture, public ::testing::WithParamInterface<CommandCase> {
protected:
    void choose(PagerCommand command, Start start)
    {
        static const std::map<PagerCommand, Qt::Key> keys{
            {PagerCommand::Read, Qt::Key_F3}, {PagerCommand::Write, Qt::Key_F4}, {PagerCommand::Verify, Qt::Key_F9}};
        QAction* items[] = {w().mnuRead, w().mnuWrite, w().mnuVerify};
        if (start == Start::Key)
            press(keys.at(command));
        else
            items[static_cast<int>(command)]->trigger();
    }
};

TEST_P(CommandRun, SendsItsRequestsAndShowsItsResult)
{
    const CommandCase& c = GetParam();
    startWithBoard(tqm07Pager());
    if (c.command == PagerCommand::Write)
        selectWriteMode(); // Read and Verify run in Modify Mode, as they may
    if (c.command == PagerCommand::Verify) {
        changePager(image().bytes()); // a pager that holds what the window shows
        markRequests();
    }
    bool monitorRanDuringCommand = true;
    progress.onStatus(c.command == PagerCommand::Read ? kStatusReading : kStatusVerifying,
                      [&](Form2&) { monitorRanDuringCommand = monitorRunning(); });

    choose(c.command, c.start);

    const std::map<PagerCommand, std::vector<SimRequest>> requests{
        {PagerCommand::Read, kReadRequests}, {PagerCommand::Write, kWriteRequests},
        {PagerCommand::Verify, kVerifyRequests}};
    EXPECT_EQ(requestsSinceMark(), requests.at(c.command));
    EXPECT_EQ(user.texts(),
              std::vector<std::string>{c.command == PagerCommand::Read ? kReadSuccess : kVerifySuccess});
    EXPECT_EQ(progress.windowsShown(), 1);
    EXPECT_EQ(progress.current(), nullptr) << "the progress window closes when the command is over";
    EXPECT_FALSE(monitorRanDuringCommand) << "the presence monitor is stopped during a command";
    EXPECT_TRUE(monitorRunning()) << "and runs again after it";
    EXPECT_EQ(statusText(), kConnected);
    EXPECT_EQ(board->memory(), image().bytes()) << "the pager and the window hold the same memory";
    if (c.command == PagerCommand::Read) {
        EXPECT_EQ(w().cboDefault->currentText(), "860-872MHz");
        EXPECT_EQ(w().lblMUTL->text(), "5");
        EXPECT_EQ(w().txtFreq->text(), "86825000");
        EXPECT_EQ(w().txtAddr[0]->text(), "1000001");
        EXPECT_EQ(w().textSN->text(), "ZK2024000017");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandRun, ::testing::Values(
    CommandCase{"ReadFromTheMenu", PagerCommand::Read, Start::MenuItem},
    CommandCase{"ReadByF3", PagerCommand::Read, Start::Key},
    CommandCase{"WriteFromTheMenu", PagerCommand::Write, Start::MenuItem},
    CommandCase{"WriteByF4", PagerCommand::Write, Start::Key},
    CommandCase{"VerifyFromTheMenu", PagerCommand::Verify, Start::MenuItem},
    CommandCase{"VerifyByF9", PagerCommand::Verify, Start::Key}),
    [](const ::testing::TestParamInfo<CommandCase>& param) { return std::string(param.param.name); });

// --- The progress window ---------------------------------------------------------

// One stage of a command as the progress window shows it.
struct Stage {
    const char* status;
    int maximum;
    ProgressColour fill;
};

struct ProgressCase {
    const char* name;
    Qt::Key key;
    std::vector<Stage> stages;
};

void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

class ProgressWindowView : public CommandFixture, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressWindowView, ShowsEachStageAndClampsTheBar)
{
    const ProgressCase& c = GetParam();
    startWithBoard(tqm07Pager());
    selectWriteMode();
    if (c.key == Qt::Key_F9)
        changePager(image().bytes());

    press(c.key);

    // Form2 opens with an empty status line, maximum 256 and a purple bar.
    std::vector<ProgressSnapshot> expected{{"", 256, 0, 0, kPurple}};
    for (const Stage& stage : c.stages)
        expected.push_back({stage.status, stage.maximum, 0, 0,
                            stage.fill == ProgressColour::Purple ? kPurple : highlightColour()});
    EXPECT_EQ(progress.stages(), expected);
    for (const ProgressSnapshot& s : progress.snapshots())
        EXPECT_EQ(s.value, std::min(s.requested, s.maximum)) << "a position past the maximum shows a full bar";
    ASSERT_FALSE(progress.snapshots().empty());
    const ProgressSnapshot& last = progress.snapshots().back();
    EXPECT_EQ(last.status, c.stages.back().status);
    EXPECT_EQ(last.requested, 256);
    EXPECT_EQ(last.value, c.stages.back().maximum);
    EXPECT_EQ(progress.current(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressWindowView, ::testing::Values(
    ProgressCase{"Read", Qt::Key_F3, {{kStatusReading, 247, ProgressColour::Purple}}},
    ProgressCase{"Write", Qt::Key_F4,
                 {{kStatusWriting, 239, ProgressColour::Highlight}, {kStatusVerifying, 239, ProgressColour::Purple}}},
    ProgressCase{"Verify", Qt::Key_F9, {{kStatusVerifying, 239, ProgressColour::Purple}}}),
    [](const ::testing::TestParamInfo<ProgressCase>& param) { return std::string(param.param.name); });

// --- The band a read recognises ------------------------------------------------

struct BandCase {
    const char* name;
    std::function<Memory()> pager;
    const char* band; // the band list afterwards
    const char* mutl;
};

void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

class ReadBand : public CommandFixture, public ::testing::WithParamInterface<BandCase> {};

TEST_P(ReadBand, IsShownWithItsMultiplier)
{
    const BandCase& c = GetParam();
    startWithBoard(c.pager());
    press(Qt::Key_F3);
    ASSERT_EQ(user.texts(), std::vector<std::string>{kReadSuccess});
    EXPECT_EQ(w().cboDefault->currentText(), c.band);
    EXPECT_EQ(w().lblMUTL->text(), c.mutl);
    EXPECT_EQ(image().bytes(), board->memory());
    EXPECT_FALSE(state().refreshGuard);
    EXPECT_FALSE(state().imageJustLoaded);
}

Memory pagerInBand(int band, std::int32_t frequency, float spacingKHz, std::uint8_t multiplier)
{
    EepromImage image(tqm07Pager());
    EXPECT_TRUE(SetFreqPLL(image, band, frequency, spacingKHz, multiplier));
    return image.bytes();
}

Memory pagerWithByte48Of3()
{
    Memory memory = tqm07Pager();
    memory[48] = 3;
    return memory;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadBand, ::testing::Values(
    BandCase{"Byte48Is8", [] { return tqm07Pager(); }, "860-872MHz", "5"},
    BandCase{"Byte48Is4", [] { return pagerInBand(2, 45400000, 12.5f, 3); }, "400-499MHz", "3"},
    BandCase{"Byte48Is9", [] { return pagerInBand(0, 93101250, 12.5f, 5); }, "929-932MHz", "5"},
    BandCase{"GpLayoutWhateverByte48", [] { return pagerInBand(5, 15300000, 5.0f, 1); }, "130-180MHz-GP(RoHS)", "1"},
    BandCase{"Byte48Is3LeavesTheBand", pagerWithByte48Of3, "137-175MHz", "1"}),
    [](const ::testing::TestParamInfo<BandCase>& param) { return std::string(param.param.name); });

// --- Commands that do not reach the board --------------------------------------

TEST_F(CommandFixture, WriteInModifyModeIsRefusedWithoutTransfer)
{
    startWithBoard(tqm07Pager());
    const EepromImage before = image();
    press(Qt::Key_F4);
    EXPECT_EQ(user.shown(), (std::vector<ScriptedUser::Shown>{
                                {ScriptedUser::Shown::Warning, "Modify Mode can not write! Please check!"}}));
    EXPECT_TRUE(requestsSinceMark().empty());
    EXPECT_EQ(image(), before);
    EXPECT_EQ(progress.current(), nullptr);
    EXPECT_TRUE(monitorRunning());
}

// A Read would replace a changed image: it asks first; Cancel reads nothing,
// No reads and the image counts as kept.
TEST_F(CommandFixture, ReadAfterAnEditAsksBeforeReplacingTheImage)
{
    startWithBoard();
    press(Qt::Key_F3);
    user.clear();
    EepromImage edited = image();
    edited.setCell(0, static_cast<Byte>(edited.cell(0) ^ 0x01));
    state().image = edited;
    markRequests();

    user.answerNext(Answer::Cancel);
    press(Qt::Key_F3);
    EXPECT_EQ(user.shown(), (std::vector<ScriptedUser::Shown>{
                                {ScriptedUser::Shown::YesNoCancel, "The settings have changed. Save them?"}}));
    EXPECT_TRUE(requestsSinceMark().empty());
    EXPECT_EQ(image(), edited);

    user.clear();
    user.answerNext(Answer::No);
    press(Qt::Key_F3);
    EXPECT_EQ(user.texts(), (std::vector<std::string>{"The settings have changed. Save them?", kReadSuccess}));
    EXPECT_EQ(requestsSinceMark(), kReadRequests);

    user.clear();
    press(Qt::Key_F3);
    EXPECT_EQ(user.texts(), std::vector<std::string>{kReadSuccess}) << "the read image counts as kept";
}

class FrequencyErrorDrop : public CommandFixture, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(FrequencyErrorDrop, DropsTheCommandOnceAndTheNextOneRuns)
{
    const Qt::Key key = GetParam();
    startWithBoard(tqm07Pager()); // Modify Mode: Write Mode locks the frequency box
    changePager(image().bytes());
    markRequests();
    w().txtFreq->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(w().txtFreq, "20000000"); // above the band 137-175MHz

    press(key);
    EXPECT_EQ(user.texts(), std::vector<std::string>{"Frequency setting error(13700000 < = Frequency < =17500000 )"});
    EXPECT_EQ(progress.windowsShown(), 0) << "no progress window";
    EXPECT_TRUE(requestsSinceMark().empty());
    EXPECT_TRUE(monitorRunning());

    user.clear();
    press(key);
    EXPECT_EQ(progress.windowsShown(), 1);
    const std::map<Qt::Key, std::string> results{{Qt::Key_F3, kReadSuccess},
                                                 {Qt::Key_F4, "Modify Mode can not write! Please check!"},
                                                 {Qt::Key_F9, kVerifySuccess}};
    EXPECT_EQ(user.texts(), std::vector<std::string>{results.at(key)});
}

INSTANTIATE_TEST_SUITE_P(Keys, FrequencyErrorDrop, ::testing::Values(Qt::Key_F3, Qt::Key_F4, Qt::Key_F9),
                         [](const ::testing::TestParamInfo<Qt::Key>& param) {
                             return std::string(param.param == Qt::Key_F3 ? "Read"
                                                : param.param == Qt::Key_F4 ? "Write" : "Verify");
                         });

// --- A second command while one runs ------------------------------------------------

struct IntruderCase {
    const char* name;
    std::function<void(CommandFixture&, Form2&)> arrive;
};

void PrintTo(const IntruderCase& c, std::ostream* os) { *os << c.name; }

class SecondCommand : public CommandFixture, public ::testing::WithParamInterface<IntruderCase> {
public:
    Form1Widgets& widgets() { return w(); }
    Form1& mainWindow() { return window(); }
};

TEST_P(SecondCommand, IsRefusedWhileAReadWaitsForTheBoard)
{
    const IntruderCase& c = GetParam();
    startWithBoard(tqm07Pager());
    selectWriteMode(); // a write that slipped in would reach the board
    bool stillOpen = false;
    progress.onStatus(kStatusReading, [&](Form2& form2) {
        c.arrive(*this, form2);
        QApplication::processEvents();
        stillOpen = form2.isVisible();
    });

    press(Qt::Key_F3);

    EXPECT_TRUE(stillOpen) << "the progress window stays while the transfer runs";
    EXPECT_EQ(requestsSinceMark(), kReadRequests);
    EXPECT_EQ(user.texts(), std::vector<std::string>{kReadSuccess});
    EXPECT_EQ(progress.windowsShown(), 1);
    EXPECT_EQ(progress.mostOpenAtOnce(), 1);
    EXPECT_EQ(serialBytes(image().bytes()), "ZK2024000017");
    EXPECT_EQ(w().textSN->text(), "ZK2024000017");
    EXPECT_TRUE(monitorRunning());

    user.clear();
    markRequests();
    press(Qt::Key_F9);
    EXPECT_EQ(user.texts(), std::vector<std::string>{kVerifySuccess}) << "the next command runs";
    EXPECT_EQ(requestsSinceMark(), kVerifyRequests);
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondCommand, ::testing::Values(
    IntruderCase{"WriteMenuItem", [](CommandFixture& f, Form2&) {
        static_cast<SecondCommand&>(f).widgets().mnuWrite->trigger(); }},
    IntruderCase{"ReadMenuItem", [](CommandFixture& f, Form2&) {
        static_cast<SecondCommand&>(f).widgets().mnuRead->trigger(); }},
    IntruderCase{"F4OnTheProgressWindow", [](CommandFixture&, Form2& form2) {
        QTest::keyClick(&form2, Qt::Key_F4); }},
    IntruderCase{"F9OnTheMainWindow", [](CommandFixture& f, Form2&) {
        QTest::keyClick(&static_cast<SecondCommand&>(f).mainWindow(), Qt::Key_F9); }},
    IntruderCase{"SerialNumberScannedIntoTheProgressWindow", [](CommandFixture&, Form2& form2) {
        QTest::keyClicks(&form2, "ZK2024000099");
        QTest::keyClick(&form2, Qt::Key_Return); }},
    // A desktop keeps keys from a window behind a modal one; the program does not rely on it.
    IntruderCase{"SerialNumberScannedIntoTheMainWindow", [](CommandFixture& f, Form2&) {
        QWidget* background = static_cast<SecondCommand&>(f).widgets().picTabBack;
        QTest::keyClicks(background, "ZK2024000099");
        QTest::keyClick(background, Qt::Key_Return); }},
    IntruderCase{"CloseBox", [](CommandFixture&, Form2& form2) { form2.close(); }},
    IntruderCase{"Escape", [](CommandFixture&, Form2& form2) { QTest::keyClick(&form2, Qt::Key_Escape); }}),
    [](const ::testing::TestParamInfo<IntruderCase>& param) { return std::string(param.param.name); });

} // namespace
