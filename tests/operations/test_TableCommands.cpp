// File ▸ Open, Save and Save As below the window: real table files in a
// temporary folder, scripted file dialogs, a scripted user and a front end
// that records what the window is asked to do.
#include "operations/TableCommands.h"

#include "core/DefaultImage.h"
#include "files/FileTestSupport.h"
#include "operations/BandSettings.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedUser.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace pager {
namespace {

using namespace pager::testing;

// The window title before any table file is named. Once a file is current, the title becomes this
// text plus " - [path]".
constexpr char kBaseTitle[] = "Zelk Ombrix USB TQM07 V5.13";

// The window as the commands see it; every request goes into the log. A band
// selection takes the refresh guard as the band list's handler does, and
// `onFocusBackground` plays a field that commits when it loses the focus.
class RecordingFrontEnd : public TableFrontEnd {
public:
    // Keeps references only, so the state and the log must outlive the front end.
    RecordingFrontEnd(AppState& state, std::vector<std::string>& log) : m_state(state), m_log(log) {}

    void focusBackground() override
    {
        m_log.push_back("focus background");
        if (onFocusBackground)
            onFocusBackground();
    }
    void letEventsRun() override { m_log.push_back("let events run"); }
    // Logs whether the refresh guard was set when the band was chosen, then clears it as the band
    // list's handler does. A second selection in one open therefore logs "under guard" only if the
    // commands set the guard again.
    void selectBand(int band) override
    {
        m_log.push_back("band " + std::to_string(band) + (m_state.refreshGuard ? " under guard" : " unguarded"));
        m_state.refreshGuard = false;
    }
    void showFrequencyModification() override { m_log.push_back("show frequency modification"); }
    // Logs "refresh just loaded" while the state marks a fresh load. It then clears the refresh
    // guard and any pending frequency error, as the window's refresh does.
    void refreshEditors() override
    {
        m_log.push_back(m_state.imageJustLoaded ? "refresh just loaded" : "refresh");
        m_state.refreshGuard = false;
        m_state.frequencyErrorPending = false;
    }
    std::string title() const override { return windowTitle; }
    void setTitle(const std::string& title) override { windowTitle = title; }

    std::string windowTitle = kBaseTitle;
    std::function<void()> onFocusBackground;

private:
    AppState& m_state;
    std::vector<std::string>& m_log;
};

// The start image: the default image tuned to band 4, 153 MHz.
EepromImage startImage()
{
    AppState state(LinkKind::Usb);
    state.image = DefaultImage();
    SpacingDisplay display;
    applyBandPreset(state, 4, 0, display);
    return state.image;
}

// The bytes of a table file: every image byte, then the band byte and the multiplier byte when
// given. Leaving either out builds a short file; with both, a file is 258 bytes, as the Save As
// test expects.
std::vector<Byte> tableBytes(const EepromImage& image, std::optional<Byte> band, std::optional<Byte> multiplier)
{
    std::vector<Byte> bytes(image.bytes().begin(), image.bytes().end());
    if (band)
        bytes.push_back(*band);
    if (multiplier)
        bytes.push_back(*multiplier);
    return bytes;
}

// A save whose write stops half-way, whose flush fails or whose rename is
// refused, as a full disk, a failing disk or a changed folder would make it.
class FailingSaveCalls : public SystemSaveCalls {
public:
    enum class Step { Write, Flush, Rename };
    FailingSaveCalls(Step step, int error) : m_step(step), m_error(error) {}

    // In the Write step, the first call passes only the first half of the bytes to the real write,
    // 129 of 258, and every later call returns m_error. The save thus stops part-way with a file
    // already partly written; in other steps the real call runs.
    int write(int fd, std::span<const Byte> bytes, std::size_t& written) override
    {
        if (m_step != Step::Write)
            return SystemSaveCalls::write(fd, bytes, written);
        if (m_halfWritten)
            return m_error;
        m_halfWritten = true;
        return SystemSaveCalls::write(fd, bytes.first(bytes.size() / 2), written);
    }
    int flush(int fd) override { return m_step == Step::Flush ? m_error : SystemSaveCalls::flush(fd); }
    int rename(const std::string& from, const std::string& to) override
    {
        return m_step == Step::Rename ? m_error : SystemSaveCalls::rename(from, to);
    }

private:
    Step m_step;
    int m_error;
    bool m_halfWritten = false;
};

class TableCommandsTest : public ::testing::Test {
protected:
    // The current table file, default.tbl, is not written here, and the app folder is the
    // temporary folder the dialogs log as "open in" or "save in".
    void SetUp() override
    {
        state.image = startImage();
        state.band = 4;
        state.pllMultiplier = 1;
        state.appFolder = folder.folder().string();
        state.currentTablePath = folder.path("default.tbl");
    }

    // The title once `path` is the current table file.
    static std::string titleFor(const std::string& path) { return std::string(kBaseTitle) + " - [" + path + "]"; }

    // Members are built in this order, and frontEnd, dialogs and commands take references to the
    // members above them, so the order must stay.
    TempFolder folder;
    AppState state{LinkKind::Usb};
    std::vector<std::string> log;
    RecordingFrontEnd frontEnd{state, log};
    // The dialogs log into the same vector as the front end, so the order of window requests and
    // dialogs can be checked as one sequence.
    ScriptedFileDialogs dialogs{&log};
    ScriptedUser user;
    TableCommands commands{state, frontEnd, dialogs, user};
};

// The first path is appended as " - [path]". Later paths replace everything after the first "[",
// so a path that itself holds "[2]" is replaced whole the next time.
TEST(TableTitleTest, AppendsTheFirstPathAndReplacesItAfterwards)
{
    EXPECT_EQ(titleWithTablePath("Zelk Ombrix USB TQM07 V5.13", "/t/a.tbl"), "Zelk Ombrix USB TQM07 V5.13 - [/t/a.tbl]");
    EXPECT_EQ(titleWithTablePath("Zelk Ombrix USB TQM07 V5.13 - [/t/a.tbl]", "/t/b [2].tbl"),
              "Zelk Ombrix USB TQM07 V5.13 - [/t/b [2].tbl]");
    EXPECT_EQ(titleWithTablePath("Zelk Ombrix USB TQM07 V5.13 - [/t/b [2].tbl]", "/t/c.tbl"),
              "Zelk Ombrix USB TQM07 V5.13 - [/t/c.tbl]")
        << "everything after the first \"[\" is the path";
}

TEST_F(TableCommandsTest, SaveAsWritesThe258BytesAndOpenGivesThemBack)
{
    // A changed cell makes the saved image differ from the start image.
    state.image.setCell(20, 0x5A);
    const EepromImage saved = state.image;
    const std::string path = folder.path("saved.tbl");
    dialogs.choose(path);
    commands.saveAs();

    EXPECT_EQ(readBytes(path), tableBytes(saved, 4, 1));
    EXPECT_EQ(state.currentTablePath, path);
    EXPECT_EQ(frontEnd.windowTitle, titleFor(path));
    EXPECT_TRUE(user.shown().empty());

    // A second state with its own front end and dialogs shares only the file and the user, so the
    // open can rely only on what was written.
    AppState other(LinkKind::Usb);
    other.appFolder = state.appFolder;
    std::vector<std::string> otherLog;
    RecordingFrontEnd otherFrontEnd(other, otherLog);
    ScriptedFileDialogs otherDialogs;
    otherDialogs.choose(path);
    TableCommands(other, otherFrontEnd, otherDialogs, user).open();
    EXPECT_EQ(other.image, saved);
    EXPECT_EQ(other.band, 4);
    EXPECT_EQ(other.pllMultiplier, 1);
    EXPECT_EQ(other.currentTablePath, path);
}

// Save As moves the focus first so the box being edited commits, then lets events run so the
// commit is handled, and only then shows the dialog.
TEST_F(TableCommandsTest, SaveAsWaitsForTheOpenEditToCommitBeforeTheDialog)
{
    dialogs.choose(folder.path("a.tbl"));
    commands.saveAs();
    EXPECT_EQ(log, (std::vector<std::string>{"focus background", "let events run", "save in " + state.appFolder}));
}

// Open lets events run before it moves the focus, the reverse of Save As.
TEST_F(TableCommandsTest, OpenLetsEventsRunThenLeavesTheEditAndShowsTheDialogInTheAppFolder)
{
    commands.open(); // cancelled
    EXPECT_EQ(log, (std::vector<std::string>{"let events run", "focus background", "open in " + state.appFolder}));
}

// The current file starts as 258 bytes of 0x11, so any byte left unwritten would show.
TEST_F(TableCommandsTest, PlainSaveWritesTheCurrentFileWithoutDialogFocusOrQuestion)
{
    writeBytes(state.currentTablePath, std::vector<Byte>(258, 0x11));
    commands.save();
    EXPECT_EQ(readBytes(state.currentTablePath), tableBytes(state.image, 4, 1));
    EXPECT_TRUE(log.empty()) << "the box being typed in keeps the focus";
    EXPECT_TRUE(user.shown().empty());
    EXPECT_EQ(frontEnd.windowTitle, titleFor(state.currentTablePath));
}

// TablePath::Current reads the current table file directly, without a dialog.
TEST_F(TableCommandsTest, TheStartUpOpenReadsTheCurrentFileWithoutADialog)
{
    EepromImage stored = startImage();
    stored.setCell(20, 0x77);
    writeBytes(state.currentTablePath, tableBytes(stored, 4, 1));
    commands.open(TablePath::Current);
    EXPECT_EQ(state.image, stored);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(frontEnd.windowTitle, titleFor(state.currentTablePath));
}

// What an accepted file does to the band list and the multiplier.
struct OpenCase {
    const char* name;
    std::function<void(EepromImage&)> shapeImage;
    std::optional<Byte> fileBand;
    std::optional<Byte> fileMultiplier;
    // The steps logged between the dialog and the final refresh.
    std::vector<std::string> windowSteps; // what the window is asked, in order
    int band;
    int multiplier;
};

// Makes gtest print a case by its name.
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class TableOpenBandTest : public TableCommandsTest, public ::testing::WithParamInterface<OpenCase> {};

// The log must read: events run, focus moved, the dialog, then the case's band steps, then one
// refresh of a fresh load. After it, the load mark and the guard are both cleared.
TEST_P(TableOpenBandTest, SelectsTheFileBandThenTheImagesOwnUnderTheGuard)
{
    const OpenCase& c = GetParam();
    EepromImage stored = startImage();
    c.shapeImage(stored);
    const std::string path = folder.path("open.tbl");
    writeBytes(path, tableBytes(stored, c.fileBand, c.fileMultiplier));
    dialogs.choose(path);
    log.clear();

    commands.open();

    std::vector<std::string> expected{"let events run", "focus background", "open in " + state.appFolder};
    expected.insert(expected.end(), c.windowSteps.begin(), c.windowSteps.end());
    expected.push_back("refresh just loaded");
    EXPECT_EQ(log, expected);
    EXPECT_EQ(state.image, stored);
    EXPECT_EQ(state.band, c.band);
    EXPECT_EQ(state.pllMultiplier, c.multiplier);
    EXPECT_FALSE(state.imageJustLoaded);
    EXPECT_FALSE(state.refreshGuard);
    EXPECT_EQ(state.currentTablePath, path);
    EXPECT_EQ(frontEnd.windowTitle, titleFor(path));
    EXPECT_TRUE(user.shown().empty());
}

// The case names say what the image words mean. A file band that disagrees with the image is
// selected first and then replaced by the image's band, and both selections are under the guard.
// "show frequency modification" appears in the cases with cell 48 set and not in the one with cell
// 55 set. In the last case, band 6 is never selected, so the state keeps band 4 while the
// multiplier, 3, comes from the file.
INSTANTIATE_TEST_SUITE_P(
    Bands, TableOpenBandTest,
    ::testing::Values(
        OpenCase{"band2_in_the_file_but_929MHz_words", [](EepromImage& i) { i.setCell(48, 9); }, 2, 3,
                 {"band 2 under guard", "show frequency modification", "band 0 under guard"}, 0, 5},
        OpenCase{"unknown_words_keep_the_file_band_and_multiplier", [](EepromImage& i) { i.setCell(48, 3); }, 1, 5,
                 {"band 1 under guard", "show frequency modification"}, 1, 5},
        OpenCase{"130_180MHz_words", [](EepromImage& i) { i.setCell(55, 0); }, 4, 3,
                 {"band 4 under guard", "band 5 under guard"}, 5, 1},
        OpenCase{"band_byte_out_of_range_is_not_selected", [](EepromImage& i) { i.setCell(48, 3); }, 6, 3,
                 {"show frequency modification"}, 4, 3}),
    caseName<OpenCase>);

// A 150-byte file has no band or multiplier byte. Cells from 150 on become zero, and the image's
// own words choose band 1 and multiplier 5, replacing the 3 set here.
TEST_F(TableCommandsTest, AShort150ByteFileIsAcceptedWithZerosAndTheImagesBand)
{
    EepromImage stored = startImage();
    stored.setCell(48, 8); // 860-872MHz words
    std::vector<Byte> bytes(stored.bytes().begin(), stored.bytes().begin() + 150);
    const std::string path = folder.path("short.tbl");
    writeBytes(path, bytes);
    state.pllMultiplier = 3;
    dialogs.choose(path);

    commands.open();

    for (int a = 0; a < 150; ++a)
        EXPECT_EQ(state.image.cell(a), stored.cell(a)) << a;
    for (int a = 150; a < EepromImage::kSize; ++a)
        EXPECT_EQ(state.image.cell(a), 0) << a;
    EXPECT_EQ(state.band, 1);
    EXPECT_EQ(state.pllMultiplier, 5);
    EXPECT_EQ(log.back(), "refresh just loaded");
    // With no band byte in the file, band 1 is selected only once, by the image.
    EXPECT_EQ(std::count(log.begin(), log.end(), "band 1 under guard"), 1) << "only the image chose a band";
}

// A file of another model is refused with a message. The image, band, multiplier, current path and
// title stay as they were, and there is no refresh. A later plain Save still writes the earlier
// file and never the refused one.
TEST_F(TableCommandsTest, AFileOfAnotherModelIsRefusedAndPlainSaveKeepsToThePreviousFile)
{
    const std::string previous = folder.path("previous.tbl");
    writeBytes(previous, tableBytes(startImage(), 4, 1));
    dialogs.choose(previous);
    commands.open();
    ASSERT_EQ(state.currentTablePath, previous);

    EepromImage other = startImage();
    // The second cell change makes the refused image differ in content as well as in model.
    other.setCell(100, '8'); // "TQM08"
    other.setCell(20, 0x33);
    const std::string refused = folder.path("other model.tbl");
    const std::vector<Byte> refusedBytes = tableBytes(other, 0, 5);
    writeBytes(refused, refusedBytes);
    const EepromImage before = state.image;
    dialogs.choose(refused);
    log.clear();

    commands.open();

    EXPECT_EQ(user.shown(), (std::vector<ScriptedUser::Shown>{
                                {ScriptedUser::Shown::Information,
                                 "The [" + refused + "] is not correct format, the file will discard !"}}));
    EXPECT_EQ(state.image, before);
    EXPECT_EQ(state.band, 4);
    EXPECT_EQ(state.pllMultiplier, 1);
    EXPECT_EQ(state.currentTablePath, previous);
    EXPECT_EQ(frontEnd.windowTitle, titleFor(previous));
    EXPECT_EQ(std::count(log.begin(), log.end(), "refresh just loaded"), 0);

    state.image.setCell(21, 0x44);
    commands.save();
    EXPECT_EQ(readBytes(previous), tableBytes(state.image, 4, 1));
    EXPECT_EQ(readBytes(refused), refusedBytes) << "the refused file is never written";
}

// Each missing path brings a warning and the dialog again; the third choice exists, so three
// dialogs are shown in all.
TEST_F(TableCommandsTest, OpenAsksAgainWhileTheChosenFileIsNotThere)
{
    const std::string there = folder.path("there.tbl");
    writeBytes(there, tableBytes(startImage(), 4, 1));
    dialogs.choose(folder.path("missing.tbl"));
    dialogs.choose(folder.path("also missing"));
    dialogs.choose(there);

    commands.open();

    EXPECT_EQ(user.texts(), (std::vector<std::string>{"This file is not exit!", "This file is not exit!"}));
    EXPECT_EQ(user.shown()[0].kind, ScriptedUser::Shown::Warning);
    EXPECT_EQ(dialogs.shown().size(), 3u);
    EXPECT_EQ(state.currentTablePath, there);
}

// Cancel in a dialog, and a path that is there but cannot be read as a file,
// end the command without a word.
struct SilentOpenCase {
    const char* name;
    std::function<std::optional<std::string>(const TempFolder&)> prepare; // the chosen path, or Cancel
};

void PrintTo(const SilentOpenCase& c, std::ostream* os) { *os << c.name; }

class SilentOpenTest : public TableCommandsTest, public ::testing::WithParamInterface<SilentOpenCase> {};

// Cancel, or a path that cannot be read as a file, shows no message and exactly one dialog.
// Nothing changes, the title is never set, and there is no refresh.
TEST_P(SilentOpenTest, EndsTheCommandWithNothingChanged)
{
    const EepromImage before = state.image;
    const std::string pathBefore = state.currentTablePath;
    if (const auto chosen = GetParam().prepare(folder))
        dialogs.choose(*chosen);
    else
        dialogs.cancel();

    commands.open();

    EXPECT_TRUE(user.shown().empty());
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(state.image, before);
    EXPECT_EQ(state.band, 4);
    EXPECT_EQ(state.currentTablePath, pathBefore);
    EXPECT_EQ(frontEnd.windowTitle, kBaseTitle);
    EXPECT_EQ(std::count(log.begin(), log.end(), "refresh just loaded"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, SilentOpenTest,
    ::testing::Values(SilentOpenCase{"cancel", [](const TempFolder&) { return std::optional<std::string>(); }},
                      SilentOpenCase{"a_folder", [](const TempFolder& f) {
                                         // A folder with a table file's name exists, but it cannot
                                         // be read as a file.
                                         std::filesystem::create_directory(f.path("folder.tbl"));
                                         return std::optional<std::string>(f.path("folder.tbl"));
                                     }}),
    caseName<SilentOpenCase>);

// The file has no permission bits, so reading it fails; the open ends with no message, and the
// band and current path stay.
TEST_F(TableCommandsTest, AFileThatMayNotBeReadEndsTheOpenSilently)
{
    if (runningAsRoot())
        GTEST_SKIP() << "permission bits do not stop the superuser";
    const std::string path = folder.path("locked.tbl");
    writeBytes(path, tableBytes(startImage(), 0, 5));
    std::filesystem::permissions(path, std::filesystem::perms::none);
    dialogs.choose(path);
    commands.open();
    EXPECT_TRUE(user.shown().empty());
    EXPECT_EQ(state.band, 4);
    EXPECT_EQ(state.currentTablePath, folder.path("default.tbl"));
}

// Answering no to the overwrite question shows the dialog again; cancelling that one writes
// nothing. The old bytes, the current path and the title are all kept.
TEST_F(TableCommandsTest, OverwriteAnsweredNoShowsTheDialogAgainAndCancelThenWritesNothing)
{
    const std::string existing = folder.path("existing.tbl");
    const std::vector<Byte> old(258, 0x11);
    writeBytes(existing, old);
    dialogs.choose(existing);
    dialogs.cancel();
    user.answerNext(false);

    commands.saveAs();

    EXPECT_EQ(user.shown(), (std::vector<ScriptedUser::Shown>{
                                {ScriptedUser::Shown::YesNoDefaultNo,
                                 "This file is arealy exist ! \nAre you sure overwrite this file?"}}));
    EXPECT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(readBytes(existing), old);
    EXPECT_EQ(state.currentTablePath, folder.path("default.tbl"));
    EXPECT_EQ(frontEnd.windowTitle, kBaseTitle);
}

TEST_F(TableCommandsTest, OverwriteAnsweredYesReplacesTheFile)
{
    const std::string existing = folder.path("existing.tbl");
    // 300 bytes, longer than a table file, so a replacement that only overwrote the start would
    // leave bytes behind.
    writeBytes(existing, std::vector<Byte>(300, 0x11));
    dialogs.choose(existing);
    user.answerNext(true);

    commands.saveAs();

    EXPECT_EQ(readBytes(existing), tableBytes(state.image, 4, 1)) << "a longer file is cut to 258 bytes";
    EXPECT_EQ(state.currentTablePath, existing);
}

// After two Save As, a plain Save writes only the second file, leaves the first as it was and
// shows no dialog.
TEST_F(TableCommandsTest, TwoSaveAsThenPlainSaveWritesTheSecondFile)
{
    const std::string first = folder.path("first.tbl");
    const std::string second = folder.path("second.tbl");
    dialogs.choose(first);
    commands.saveAs();
    const std::vector<Byte> firstBytes = readBytes(first);
    dialogs.choose(second);
    commands.saveAs();
    EXPECT_EQ(frontEnd.windowTitle, titleFor(second));

    state.image.setCell(20, 0x66);
    commands.save();

    EXPECT_EQ(readBytes(second), tableBytes(state.image, 4, 1));
    EXPECT_EQ(readBytes(first), firstBytes);
    EXPECT_EQ(dialogs.shown().size(), 2u);
}

// A frequency error just reported drops the next Open, Save As or Save.
struct DroppedCase {
    const char* name;
    // Each case calls one of the three commands through this pointer.
    bool (TableCommands::*command)();
    std::vector<std::string> windowSteps;
};

void PrintTo(const DroppedCase& c, std::ostream* os) { *os << c.name; }

class DroppedAfterFrequencyErrorTest : public TableCommandsTest, public ::testing::WithParamInterface<DroppedCase> {};

// While a frequency error is pending, the command only clears the flag. Open has already let
// events run, while Save As and Save log nothing. No dialog or message is shown and no file or
// band changes, and the same command called again runs normally.
TEST_P(DroppedAfterFrequencyErrorTest, ClearsTheFlagAndDoesNothingElse)
{
    const std::string existing = folder.path("existing.tbl");
    writeBytes(existing, tableBytes(startImage(), 0, 5));
    dialogs.choose(existing);
    // The current file is filled with 0x11 so a save that did run would show.
    writeBytes(state.currentTablePath, std::vector<Byte>(258, 0x11));
    state.frequencyErrorPending = true;

    (commands.*GetParam().command)();

    EXPECT_FALSE(state.frequencyErrorPending);
    EXPECT_EQ(log, GetParam().windowSteps);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(user.shown().empty());
    EXPECT_EQ(readBytes(state.currentTablePath), std::vector<Byte>(258, 0x11));
    EXPECT_EQ(state.band, 4);

    (commands.*GetParam().command)();
    // The repeated command runs and names a table file in the title.
    EXPECT_NE(frontEnd.windowTitle, kBaseTitle) << "the next command runs";
}

INSTANTIATE_TEST_SUITE_P(Commands, DroppedAfterFrequencyErrorTest,
                         ::testing::Values(DroppedCase{"open", &TableCommands::open, {"let events run"}},
                                           DroppedCase{"save_as", &TableCommands::saveAs, {}},
                                           DroppedCase{"save", &TableCommands::save, {}}),
                         caseName<DroppedCase>);

// A save that fails says why, leaves the file that was there as it was, and
// keeps the current file and the title.
struct FailedSaveCase {
    const char* name;
    // An empty step means the real system calls, with the failure coming from the target path
    // itself.
    std::optional<FailingSaveCalls::Step> step; // injected, or the real calls
    int error;
    std::function<std::string(const TempFolder&)> target; // the path saved to
    std::string reason;
};

void PrintTo(const FailedSaveCase& c, std::ostream* os) { *os << c.name; }

class FailedSaveTest : public TableCommandsTest, public ::testing::WithParamInterface<FailedSaveCase> {};

// A target that already holds 258 bytes of 0x11, so a failed save can be checked for leaving them.
std::string existingTarget(const TempFolder& f)
{
    const std::string path = f.path("target.tbl");
    writeBytes(path, std::vector<Byte>(258, 0x11));
    return path;
}

TEST_P(FailedSaveTest, WarnsAndKeepsTheOldFileThePathAndTheTitle)
{
    const FailedSaveCase& c = GetParam();
    const std::string target = c.target(folder);
    const bool existed = std::filesystem::is_regular_file(target);
    const std::vector<Byte> before = existed ? readBytes(target) : std::vector<Byte>{};
    // Only failingCommands uses the injected calls; the fixture's commands keep the real ones for
    // the plain Save at the end.
    std::optional<FailingSaveCalls> failing;
    if (c.step)
        failing.emplace(*c.step, c.error);
    SaveCalls& calls = failing ? static_cast<SaveCalls&>(*failing) : systemSaveCalls();
    TableCommands failingCommands(state, frontEnd, dialogs, user, calls);
    dialogs.choose(target);
    // Answers yes to the overwrite question for an existing target, so the save goes on until the
    // injected step fails.
    user.answerNext(true); // replace it, if asked

    failingCommands.saveAs();

    ASSERT_FALSE(user.shown().empty());
    // The last message is a warning naming the target and the reason for its errno or path.
    EXPECT_EQ(user.shown().back(),
              (ScriptedUser::Shown{ScriptedUser::Shown::Warning, target + " could not be saved: " + c.reason}));
    if (existed) {
        EXPECT_EQ(readBytes(target), before);
    }
    EXPECT_EQ(state.currentTablePath, folder.path("default.tbl"));
    EXPECT_EQ(frontEnd.windowTitle, kBaseTitle);

    // A plain Save afterwards still goes to the file that was current.
    commands.save();
    EXPECT_EQ(readBytes(folder.path("default.tbl")), tableBytes(state.image, 4, 1));
}

// ENOSPC, EIO and EACCES are injected at the write, flush and rename steps. The last two cases
// need no injection: a folder at the target path, and a target inside a folder that does not
// exist.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailedSaveTest,
    ::testing::Values(
        FailedSaveCase{"disk_full_half_way", FailingSaveCalls::Step::Write, ENOSPC, existingTarget,
                       "the disk is full"},
        FailedSaveCase{"flush_fails", FailingSaveCalls::Step::Flush, EIO, existingTarget,
                       "input/output error (the disk or the device failed)"},
        FailedSaveCase{"rename_refused", FailingSaveCalls::Step::Rename, EACCES, existingTarget,
                       "permission denied (no right to write in its folder)"},
        FailedSaveCase{"a_folder_in_the_way", std::nullopt, 0,
                       [](const TempFolder& f) {
                           std::filesystem::create_directory(f.path("folder.tbl"));
                           return f.path("folder.tbl");
                       },
                       "it is a folder, not a file"},
        FailedSaveCase{"missing_folder", std::nullopt, 0,
                       [](const TempFolder& f) { return f.path("no such folder/a.tbl"); },
                       "its folder does not exist"}),
    caseName<FailedSaveCase>);

// The current file is made owner-read-only. The save warns that it is write-protected and leaves
// the bytes and the title as they were.
TEST_F(TableCommandsTest, ASaveWithoutWriteRightWarns)
{
    if (runningAsRoot())
        GTEST_SKIP() << "permission bits do not stop the superuser";
    writeBytes(state.currentTablePath, std::vector<Byte>(258, 0x11));
    std::filesystem::permissions(state.currentTablePath, std::filesystem::perms::owner_read);
    commands.save();
    EXPECT_EQ(user.texts(),
              std::vector<std::string>{state.currentTablePath + " could not be saved: the file is write-protected"});
    EXPECT_EQ(readBytes(state.currentTablePath), std::vector<Byte>(258, 0x11));
    EXPECT_EQ(frontEnd.windowTitle, kBaseTitle);
}

} // namespace
} // namespace pager
