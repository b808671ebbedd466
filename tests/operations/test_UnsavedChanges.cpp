// The question before an Exit, an Open or a Read replaces a changed image:
// real table files in a temporary folder, scripted dialogs and answers.
#include "operations/UnsavedChanges.h"

#include "core/DefaultImage.h"
#include "files/FileTestSupport.h"
#include "operations/TableCommands.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedUser.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace pager {
namespace {

using namespace pager::testing;

constexpr char kBaseTitle[] = "Zelk Ombrix USB TQM07 V5.13";

class TitleFrontEnd : public TableFrontEnd {
public:
    void focusBackground() override {}
    void letEventsRun() override {}
    void selectBand(int) override {}
    void showFrequencyModification() override {}
    void refreshEditors() override {}
    std::string title() const override { return windowTitle; }
    void setTitle(const std::string& title) override { windowTitle = title; }
    std::string windowTitle = kBaseTitle;
};

TEST(ChangeMarkTest, FollowsTheFilePartAndIsNeverDoubled)
{
    const std::string named = std::string(kBaseTitle) + " - [/t/a.tbl]";
    EXPECT_EQ(titleWithChangeMark(named, true), named + "*");
    EXPECT_EQ(titleWithChangeMark(named + "*", true), named + "*");
    EXPECT_EQ(titleWithChangeMark(named + "*", false), named);
    EXPECT_EQ(titleWithChangeMark(kBaseTitle, true), std::string(kBaseTitle) + "*");
    EXPECT_EQ(titleWithTablePath(named + "*", "/t/b.tbl"), std::string(kBaseTitle) + " - [/t/b.tbl]");
}

// The command that would replace the image.
enum class Replacing { Exit, Open, Read };
// How the user answers, and how the save that Yes starts ends.
enum class Reply { Yes, No, Cancel, YesButSaveFails, YesButSaveAsCancelled };

struct MatrixCase {
    Replacing command;
    Reply reply;
    bool goesOn;        // the command runs
    bool fileSaved;     // the edited image is in the current file afterwards
};

class UnsavedChangesMatrix : public ::testing::TestWithParam<MatrixCase> {
protected:
    void SetUp() override
    {
        state.image = DefaultImage();
        state.band = 4;
        state.appFolder = folder.folder().string();
        state.currentTablePath = folder.path("current.tbl");
        other.setCell(200, 0x42);
        for (int addr = 96; addr < 101; ++addr)
            other.setCell(addr, state.image.cell(addr));
        writeBytes(folder.path("other.tbl"), std::vector<Byte>(other.bytes().begin(), other.bytes().end()));
    }

    // Makes the current file's title and one edit, as after Open and a key press.
    void editNamedFile()
    {
        ASSERT_TRUE(changes.save()); // plain Save names current.tbl and counts as kept
        frontEnd.windowTitle = titleWithTablePath(kBaseTitle, folder.path("current.tbl"));
        ASSERT_FALSE(changes.changed());
        state.image.setCell(10, state.image.cell(10) ^ 0x01);
        ASSERT_TRUE(changes.changed());
        edited = state.image;
    }

    TempFolder folder;
    AppState state{LinkKind::Usb};
    EepromImage other;
    EepromImage edited;
    TitleFrontEnd frontEnd;
    ScriptedFileDialogs dialogs;
    ScriptedUser user;
    TableCommands tables{state, frontEnd, dialogs, user};
    UnsavedChanges changes{state, tables, user};
};

TEST_P(UnsavedChangesMatrix, AsksOnceAndGoesOnOnlyWhenNothingIsLost)
{
    const MatrixCase& c = GetParam();
    editNamedFile();
    switch (c.reply) {
    case Reply::Yes: user.answerNext(Answer::Yes); break;
    case Reply::No: user.answerNext(Answer::No); break;
    case Reply::Cancel: user.answerNext(Answer::Cancel); break;
    case Reply::YesButSaveFails:
        user.answerNext(Answer::Yes);
        std::filesystem::remove(folder.path("current.tbl"));
        std::filesystem::create_directory(folder.path("current.tbl")); // cannot be replaced by a file
        break;
    case Reply::YesButSaveAsCancelled:
        user.answerNext(Answer::Yes);
        frontEnd.windowTitle = kBaseTitle; // no file named yet: Save As, and its dialog is cancelled
        dialogs.cancel();
        break;
    }

    bool wentOn = false;
    switch (c.command) {
    case Replacing::Exit:
    case Replacing::Read:
        wentOn = changes.mayReplaceImage();
        break;
    case Replacing::Open:
        dialogs.choose(folder.path("other.tbl"));
        wentOn = changes.open();
        break;
    }

    ASSERT_FALSE(user.shown().empty());
    EXPECT_EQ(user.shown().front(),
              (ScriptedUser::Shown{ScriptedUser::Shown::YesNoCancel, "The settings have changed. Save them?"}));
    EXPECT_EQ(wentOn, c.goesOn);
    if (c.command == Replacing::Open) {
        EXPECT_EQ(state.image, c.goesOn ? other : edited) << "the open replaces the image only when it goes on";
    } else {
        EXPECT_EQ(state.image, edited);
    }
    if (c.fileSaved) {
        const auto saved = readBytes(folder.path("current.tbl"));
        EXPECT_TRUE(std::equal(edited.bytes().begin(), edited.bytes().end(), saved.begin()));
    }
    if (c.reply == Reply::YesButSaveFails) {
        EXPECT_EQ(user.shown().back().kind, ScriptedUser::Shown::Warning) << "the failed save says why";
    }
    // Whatever happened, asking again still asks while the edit is unsaved.
    EXPECT_EQ(changes.changed(), !(c.fileSaved || (c.command == Replacing::Open && c.goesOn)));
}

std::vector<MatrixCase> matrixCases()
{
    std::vector<MatrixCase> cases;
    for (const Replacing command : {Replacing::Exit, Replacing::Open, Replacing::Read}) {
        cases.push_back({command, Reply::Yes, true, true});
        cases.push_back({command, Reply::No, true, false});
        cases.push_back({command, Reply::Cancel, false, false});
        cases.push_back({command, Reply::YesButSaveFails, false, false});
        cases.push_back({command, Reply::YesButSaveAsCancelled, false, false});
    }
    return cases;
}

std::string matrixCaseName(const ::testing::TestParamInfo<MatrixCase>& info)
{
    static const char* const commandNames[] = {"Exit", "Open", "Read"};
    static const char* const replyNames[] = {"Yes", "No", "Cancel", "YesSaveFails", "YesSaveAsCancelled"};
    return std::string(commandNames[static_cast<int>(info.param.command)])
        + replyNames[static_cast<int>(info.param.reply)];
}

INSTANTIATE_TEST_SUITE_P(Commands, UnsavedChangesMatrix, ::testing::ValuesIn(matrixCases()), matrixCaseName);

TEST_F(UnsavedChangesMatrix, NothingIsAskedWhileTheImageIsAsKept)
{
    changes.markClean(); // as at the end of start-up
    EXPECT_TRUE(changes.mayReplaceImage());
    state.image.setCell(10, state.image.cell(10) ^ 0x01);
    state.image.setCell(10, state.image.cell(10) ^ 0x01); // changed back by hand
    EXPECT_TRUE(changes.mayReplaceImage());
    state.band = 2; // a band is saved with the image: a change too
    EXPECT_TRUE(changes.changed());
    changes.markClean(); // as after a read or a successful write
    EXPECT_TRUE(changes.mayReplaceImage());
    EXPECT_TRUE(user.shown().empty());
}

TEST_F(UnsavedChangesMatrix, SaveAsAddsTheSuffixAndCountsAsKept)
{
    state.image.setCell(10, 0x33);
    dialogs.choose(folder.path("batch1"));
    ASSERT_TRUE(changes.saveAs());
    EXPECT_TRUE(std::filesystem::exists(folder.path("batch1.tbl")));
    EXPECT_FALSE(std::filesystem::exists(folder.path("batch1")));
    EXPECT_EQ(state.currentTablePath, folder.path("batch1.tbl"));
    EXPECT_FALSE(changes.changed());
    EXPECT_EQ(withTableSuffix("/a/b.c/name"), "/a/b.c/name.tbl");
    EXPECT_EQ(withTableSuffix("/a/name.TBL"), "/a/name.TBL");
    EXPECT_EQ(withTableSuffix("/a/name.txt"), "/a/name.txt");
}

} // namespace
} // namespace pager
